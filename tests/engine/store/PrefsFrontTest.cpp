// The store's own rules, whatever the backend, over a fake one: what a flush writes, a damaged file
// moved aside with the files that belong to it, a store that cannot be written read and written
// later, faults and their log lines. PrefsTest runs the same contract over the desktop's SQLite
// backend; the browser's flat file runs it in its check page.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "FakePrefsBackend.h"
#include "engine/Log.h"
#include "engine/store/Prefs.h"
#include "engine/store/PrefsFile.h"
#include "support/TempDir.h"

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using engine::PrefsFault;
using engine::PrefsValue;
using testsupport::FakePrefsBackend;
namespace fs = std::filesystem;
using namespace std::chrono;

namespace {

// A constant clock, so the name a test works out with PrefsFile::CorruptName matches the one the
// store picks.
system_clock::time_point FixedNow() {
    return sys_days{year{2024} / 3 / 5} + hours{14} + minutes{7} + seconds{9};
}

// The test and the backend share one Disk: a test sets up rows and faults on it, drives the store,
// then reads back what was written.
struct PrefsFrontTest : testing::Test {
    // Each store gets a backend of its own over the same disk, and both waits are zero.
    std::unique_ptr<Prefs> MakeStore() {
        return std::make_unique<Prefs>(FixedNow, Prefs::Waits{milliseconds{0}, milliseconds{0}},
                                       std::make_unique<FakePrefsBackend>(disk));
    }

    testsupport::TempDir dir;
    // Uses dir, so it must stay declared after it. The data folder does not exist yet at this
    // point.
    std::string path = dir.File("data/prefs.db");
    // Shared ownership keeps the rows readable after the store has closed or is gone.
    std::shared_ptr<FakePrefsBackend::Disk> disk = std::make_shared<FakePrefsBackend::Disk>();
    LogCapture capture;
};

TEST_F(PrefsFrontTest, AFlushWritesThePendingChangesInOneStepAndOnlyThem) {
    disk->rows = {{"kept", PrefsValue(1)}, {"gone", PrefsValue(2)}};
    auto store = MakeStore();
    ASSERT_TRUE(store->Open(path));
    // The fake backend never touches the file system, so it is the store itself that made the
    // folder.
    EXPECT_TRUE(fs::is_directory(dir.File("data")));
    EXPECT_EQ(store->GetInt("kept"), 1);

    store->SetString("name", "Ada");
    store->SetFloat("volume", 0.5f);
    store->DeleteKey("gone");
    // The setters and DeleteKey only gather changes; the backend hears of them at the flush.
    EXPECT_TRUE(disk->writes.empty());
    ASSERT_TRUE(store->Flush());
    ASSERT_EQ(disk->writes.size(), 1u);
    // first is the wipe flag and second holds the changes. A deleted key travels as an entry
    // without a value, which is why three changes are counted and not two.
    EXPECT_FALSE(disk->writes[0].first);
    EXPECT_EQ(disk->writes[0].second.size(), 3u);
    EXPECT_FALSE(disk->writes[0].second.at("gone").has_value());
    // Nothing pending: nothing written.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(disk->writes.size(), 1u);

    // The wipe and the later SetInt go out in one write. The backend clears the rows before it
    // applies the changes, so "after" survives while "kept", "name" and "volume" go.
    store->DeleteAll();
    store->SetInt("after", 3);
    // No Flush comes before this: Close writes what is pending.
    store->Close();
    ASSERT_EQ(disk->writes.size(), 2u);
    EXPECT_TRUE(disk->writes[1].first);
    EXPECT_EQ(disk->rows, (engine::PrefsRows{{"after", PrefsValue(3)}}));
}

TEST_F(PrefsFrontTest, ADamagedFileIsMovedAsideWithTheFilesThatBelongToItAndAnEmptyStoreOpens) {
    // The files are put in place before Open runs, so the test has to make the folder itself.
    fs::create_directories(dir.File("data"));
    std::ofstream(path) << "junk";
    // "-side" is the suffix the fake backend gives in CompanionSuffixes, so this file belongs to
    // the store and must move with it.
    std::ofstream(path + "-side") << "side";
    const std::string moved = engine::PrefsFile::CorruptName(path, FixedNow());
    // Taken by an earlier bad file within the same second.
    std::ofstream(moved) << "older";
    disk->damaged = true;
    disk->rows = {{"lost", PrefsValue(1)}};

    auto store = MakeStore();
    ASSERT_TRUE(store->Open(path));
    // The first open reports that the bytes are not a store and clears the flag; the second, after
    // the move, finds an empty one.
    EXPECT_EQ(disk->opens, 2);
    EXPECT_FALSE(store->HasKey("lost"));
    // Nothing takes the old file's place, because the fake keeps its rows in the Disk and writes
    // no file.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_FALSE(fs::exists(path + "-side"));
    // The plain name is taken, so the store goes on to "-2". The companion's suffix comes after
    // that number, which keeps the pair together.
    std::ifstream in(moved + "-2");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "junk");
    EXPECT_TRUE(fs::exists(moved + "-2-side"));
    EXPECT_TRUE(capture.Contains(LogLevel::Error,
                                 "Prefs: " + path + " is not a valid store (not a fake store); moved it to " +
                                     moved + "-2 and started an empty store"));
}

TEST_F(PrefsFrontTest, AStoreThatCannotBeWrittenIsReadAndTheNextFlushThatCanWritesTheChanges) {
    disk->rows = {{"coins", PrefsValue(40)}};
    // With both set, Open fails but ReadOnly still hands over the rows, so the store has values to
    // show and a fault to report.
    disk->openFault = PrefsFault::Full;
    disk->readOnly = true;
    auto store = MakeStore();
    EXPECT_FALSE(store->Open(path));
    EXPECT_EQ(store->Fault(), PrefsFault::Full);
    EXPECT_EQ(store->GetInt("coins"), 40);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Prefs: cannot open " + path +
                                                      " for writing (the fake disk refuses); read its 1 "
                                                      "value(s), keeping changes in memory"));

    store->SetInt("coins", 41);
    // Flushing needs the store open for writing, which still fails, so the 41 stays pending.
    EXPECT_FALSE(store->Flush());
    EXPECT_TRUE(store->HasPendingChanges());

    disk->openFault = PrefsFault::None;
    // The flush opens the store again by itself. The row on disk still says 40, and the pending 41
    // must win over it.
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->Fault(), PrefsFault::None);
    EXPECT_EQ(std::get<int>(disk->rows.at("coins")), 41);
}

TEST_F(PrefsFrontTest, AFileThatCannotBeReadAtAllLeavesTheStoreInMemory) {
    // readOnly stays false, so the fallback read fails too and no rows arrive.
    disk->openFault = PrefsFault::Locked;
    auto store = MakeStore();
    EXPECT_FALSE(store->Open(path));
    EXPECT_EQ(store->Fault(), PrefsFault::Locked);
    EXPECT_FALSE(store->IsOpen());
    EXPECT_TRUE(
        capture.Contains(LogLevel::Error, "Prefs: cannot open " + path +
                                              " (the fake disk refuses); keeping the values in memory"));
    store->SetInt("a", 1);
    EXPECT_EQ(store->GetInt("a"), 1);
}

TEST_F(PrefsFrontTest, AFailedWriteKeepsTheChangesAndTellsTheFaultUntilAWriteSucceeds) {
    auto store = MakeStore();
    ASSERT_TRUE(store->Open(path));
    // Opening worked, so only writing fails. The fake returns before it touches the rows, so
    // nothing is half written.
    disk->writeFault = PrefsFault::Full;
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    EXPECT_FALSE(store->Flush());
    EXPECT_EQ(store->Fault(), PrefsFault::Full);
    EXPECT_TRUE(store->HasPendingChanges());
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Prefs: cannot write 2 change(s) to " + path +
                                                      " (the fake disk is full); they stay in memory and the "
                                                      "next flush tries again"));

    disk->writeFault = PrefsFault::None;
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->Fault(), PrefsFault::None);
    // Both changes arrive with the retry; neither had to be set again.
    EXPECT_EQ(disk->rows.size(), 2u);
}

} // namespace
