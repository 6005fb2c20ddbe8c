/*
 * Checks the SQLite-backed preferences store from first open to recovery. Sets and deletes change
 * memory at once and wait as pending changes until Flush, Close or the destructor writes them in
 * one transaction. The tests therefore end one store's scope and open the same path again to see
 * what really reached the disk. The later ones put a bad file, a lock, a refused row or a blocked
 * folder in the way, and expect the store to keep working from memory and to log an error naming
 * the path.
 */
#include "platform/Prefs.h"
#include "platform/Log.h"
#include "platform/PrefsFile.h"
#include "support/KilledChild.h"
#include "support/TempDir.h"

#include <algorithm>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::LogCapture;
using engine::LogLevel;
using engine::Prefs;
using namespace std::chrono;
namespace fs = std::filesystem;

namespace {

// 2024-03-05 14:07:09 UTC: the clock of every moved-aside name in these tests.
system_clock::time_point FixedNow() {
    return sys_days{year{2024} / 3 / 5} + hours{14} + minutes{7} + seconds{9};
}

// True when a single error line holds every one of the parts; parts spread over several lines do
// not count. With no parts, any error line will do.
bool HasErrorNaming(const LogCapture& capture, const std::vector<std::string>& parts) {
    for (const auto& line : capture.Lines()) {
        bool all = line.level == LogLevel::Error;
        for (const auto& part : parts) {
            all = all && line.text.find(part) != std::string::npos;
        }
        if (all) {
            return true;
        }
    }
    return false;
}

// Gives an empty string when the file cannot be opened, so a missing file and an empty one look
// alike here.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces the whole file and does not create its folder.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on the file through a connection of its own, as another process would.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// The order of the members matters: path is built from dir, so dir must come first. The data
// folder is left for the store to create, or for a test to block.
struct Fixture : ::testing::Test {
    testsupport::TempDir dir;
    std::string path = dir.File("data/prefs.db");
    LogCapture capture;
};

using PrefsStore = Fixture;

} // namespace

TEST_F(PrefsStore, EveryKindRoundTripsLiterallyThroughFlushAndReopen) {
    // The length is given because a plain literal would end at the zero byte and leave just "a".
    const std::string nul("a\0b", 3);
    struct IntCase {
        std::string key;
        int value;
    };
    // The empty text is a key like any other, and the last key has a zero byte inside, so keys
    // must be stored by length and not up to the first zero.
    const IntCase ints[] = {{"goldCnt", 42},
                            {"min", std::numeric_limits<int>::min()},
                            {"max", std::numeric_limits<int>::max()},
                            // Keys that would change the statement if they were ever pasted into SQL.
                            {"'; DROP TABLE prefs; --", 1},
                            {"a\"b'c", 2},
                            {"%_?1", 3},
                            {"", 4},
                            {"国家ID", 101},
                            {"x" + nul, 5}};
    const std::pair<std::string, float> floats[] = {{"SoundVolume", 0.1f},
                                                    {"neg", -3.75e-7f},
                                                    {"big", std::numeric_limits<float>::max()},
                                                    {"inf", std::numeric_limits<float>::infinity()}};
    const std::pair<std::string, std::string> strings[] = {{"GoogleMail", "player@example.com"},
                                                           {"empty", ""},
                                                           {"sql", "x'); DELETE FROM prefs; --"},
                                                           {"日本語キー", "こんにちは 🎱 ç"},
                                                           {"nul", nul}};
    // The defaults passed here differ from every value in the tables, so a lost key cannot pass
    // for a stored one. It runs once on the values in memory and once on those read from the file.
    auto check = [&](const Prefs& prefs) {
        for (const auto& c : ints) {
            EXPECT_EQ(prefs.GetInt(c.key, -1), c.value) << c.key;
        }
        for (const auto& [key, value] : floats) {
            EXPECT_EQ(prefs.GetFloat(key, -1.0f), value) << key;
        }
        for (const auto& [key, value] : strings) {
            EXPECT_EQ(prefs.GetString(key, "default"), value) << key;
        }
        // NaN is not equal to itself, so EXPECT_EQ could not check it; a lost key would read as 0
        // and fail.
        EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
    };

    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path)); // creates the data/ folder
        for (const auto& c : ints) {
            prefs.SetInt(c.key, c.value);
        }
        for (const auto& [key, value] : floats) {
            prefs.SetFloat(key, value);
        }
        for (const auto& [key, value] : strings) {
            prefs.SetString(key, value);
        }
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        check(prefs); // before any flush
        ASSERT_TRUE(prefs.Flush());
        EXPECT_FALSE(prefs.HasPendingChanges());
    }
    Prefs reopened;
    ASSERT_TRUE(reopened.Open(path));
    check(reopened);
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

TEST_F(PrefsStore, AbsentKeyOrAnotherKindReadsAsTheDefault) {
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    prefs.SetInt("i", 7);
    prefs.SetFloat("f", 2.5f);
    prefs.SetString("s", "7");

    EXPECT_EQ(prefs.GetInt("missing"), 0);
    EXPECT_EQ(prefs.GetFloat("missing"), 0.0f);
    EXPECT_EQ(prefs.GetString("missing"), "");
    EXPECT_EQ(prefs.GetInt("f", -1), -1);
    // Kinds are not converted, even where the text would parse: "7" read as an int gives the
    // default -1, not 7.
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_TRUE(prefs.HasKey("f"));
    EXPECT_FALSE(prefs.HasKey("missing"));

    // A set changes the kind the key holds.
    prefs.SetString("i", "now a string");
    // The string replaces the int under the same key; the two kinds do not live side by side.
    EXPECT_EQ(prefs.GetInt("i", -1), -1);
    EXPECT_EQ(prefs.GetString("i"), "now a string");
}

TEST_F(PrefsStore, DeleteKeyAndDeleteAllReachTheDisk) {
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        prefs.SetInt("kept", 1);
        prefs.SetInt("deleted", 2);
        prefs.SetInt("wiped", 3);
        ASSERT_TRUE(prefs.Flush());
        // The key is already in the file by now, so this delete must remove a stored row and not
        // just drop a pending set.
        prefs.DeleteKey("deleted");
        EXPECT_FALSE(prefs.HasKey("deleted"));
        ASSERT_TRUE(prefs.Flush());
    }
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        EXPECT_EQ(prefs.GetInt("kept"), 1);
        EXPECT_FALSE(prefs.HasKey("deleted"));
        // The wipe shows in memory at once, before anything is flushed.
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("kept"));
        prefs.SetInt("afterWipe", 4); // a set after DeleteAll survives the same flush
        ASSERT_TRUE(prefs.Flush());
    }
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_FALSE(prefs.HasKey("kept"));
    // "wiped" was never deleted by name, so only DeleteAll can have removed it from the file.
    EXPECT_FALSE(prefs.HasKey("wiped"));
    EXPECT_EQ(prefs.GetInt("afterWipe"), 4);
}

TEST_F(PrefsStore, OrderlyCloseAndDestructionFlush) {
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        prefs.SetInt("closed", 1);
        // There is no Flush before this, so the value read after reopening can only have been
        // written by Close.
        prefs.Close();
        EXPECT_FALSE(prefs.HasKey("closed")); // a closed store is empty
        ASSERT_TRUE(prefs.Open(path));
        EXPECT_EQ(prefs.GetInt("closed"), 1);
        // Neither Flush nor Close follows; the destructor at the end of the scope has to write it.
        prefs.SetInt("destroyed", 2);
    }
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(prefs.GetInt("destroyed"), 2);
}

TEST_F(PrefsStore, KilledProcessKeepsFlushedValueAndLosesUnflushedOne) {
    {
        Prefs seed;
        ASSERT_TRUE(seed.Open(path));
        seed.SetInt("before", 1);
    }
    // The child only touches the store, reports, and waits to be killed.
    ASSERT_TRUE(testsupport::RunInChildThenKill([&](const testsupport::ChildReport& report) {
        Prefs prefs;
        if (!prefs.Open(path)) {
            return;
        }
        prefs.SetInt("flushed", 7);
        // "before" was stored as an int, so this also shows a change of kind surviving the kill.
        prefs.SetString("before", "changed");
        if (!prefs.Flush()) {
            return;
        }
        prefs.SetInt("unflushed", 8);
        report(true); // killed here, with "unflushed" only in memory
    }));

    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(prefs.GetInt("flushed"), 7);
    EXPECT_EQ(prefs.GetString("before"), "changed");
    EXPECT_FALSE(prefs.HasKey("unflushed"));
    EXPECT_EQ(capture.Count(LogLevel::Error), 0u);
}

namespace {

// One way a file can be unusable: make writes it at the given path, and name becomes part of the
// test's name.
struct BadFile {
    const char* name;
    void (*make)(const std::string& path);
};

// GoogleTest finds this by argument-dependent lookup and prints the name; without it a failure
// would show the raw bytes of the struct.
void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

// The content does not start with SQLite's file header. This is the one case that writes a "-wal"
// file itself, to see it moved along with its database.
void MakeGarbage(const std::string& path) {
    WriteBytes(path, std::string(3000, '\x5a') + "not a database");
    WriteBytes(path + "-wal", "stale log");
}

// A sound SQLite file that lacks the prefs table is treated as a bad file too, so another
// program's data is kept and not written into.
void MakeForeignDatabase(const std::string& path) {
    RunSql(path, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
}

// The table has the right name but not the expected columns, so finding the name alone must not be
// enough to accept the file.
void MakeOurTableWithOtherColumns(const std::string& path) {
    RunSql(path, "CREATE TABLE prefs (name TEXT, data BLOB);");
}

// A real store whose pages past the header were overwritten.
void MakeDamagedStore(const std::string& path) {
    {
        Prefs prefs;
        // A failed ASSERT only leaves this helper, as in RunSql.
        ASSERT_TRUE(prefs.Open(path));
        for (int i = 0; i < 200; ++i) {
            prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    std::string bytes = ReadBytes(path);
    // The 200 values alone take 20,000 bytes, so the main file should be well past two 4096-byte
    // blocks once the store is closed. If it were not, the overwrite below would damage little or
    // nothing.
    ASSERT_GT(bytes.size(), 8192u);
    // The first 4096 bytes stay as they were, so the file still looks like a database at its start
    // and the damage shows only when later pages are read.
    std::fill(bytes.begin() + 4096, bytes.end(), '\xff');
    WriteBytes(path, bytes);
}

class PrefsBadFile : public ::testing::TestWithParam<BadFile> {};

} // namespace

// For each kind of bad file: opening still succeeds, the old file is kept under a dated name, and
// the new store starts empty and holds its values over a reopen.
TEST_P(PrefsBadFile, IsMovedAsideAndAFreshStoreWorks) {
    testsupport::TempDir dir;
    const auto path = dir.File("prefs.db");
    GetParam().make(path);
    // Noted before Open, because Open moves these files and puts new ones in their place.
    const bool hadWal = fs::exists(path + "-wal");
    const std::string original = ReadBytes(path);
    // Starts after the bad file is made, so lines logged while building it are not counted below.
    LogCapture capture;

    const auto moved = engine::PrefsFile::CorruptName(path, FixedNow());
    // The clock's 2024-03-05 14:07:09 becomes 20240305-140709, in UTC whatever the machine's time
    // zone.
    EXPECT_EQ(moved, path + ".corrupt-20240305-140709");
    {
        Prefs prefs(FixedNow);
        ASSERT_TRUE(prefs.Open(path));
        // DamagedStore had a key0; nothing is carried over from a file that was moved aside.
        EXPECT_FALSE(prefs.HasKey("key0"));
        prefs.SetInt("goldCnt", 12);
        ASSERT_TRUE(prefs.Flush());
    }
    // Compared inside EXPECT_TRUE because EXPECT_EQ would print the binary content on a mismatch.
    EXPECT_TRUE(ReadBytes(moved) == original); // untouched, byte for byte
    // SQLite pairs a log with its database by name, so the old log must move with its file and not
    // stay beside the new store.
    EXPECT_EQ(fs::exists(moved + "-wal"), hadWal);
    EXPECT_TRUE(HasErrorNaming(capture, {path, moved})) << capture.Formatted().front();

    Prefs prefs(FixedNow);
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(prefs.GetInt("goldCnt"), 12);
    // Still one error: the second Open finds a good store and moves nothing.
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsBadFile,
                         ::testing::Values(BadFile{"Garbage", MakeGarbage},
                                           BadFile{"ForeignDatabase", MakeForeignDatabase},
                                           BadFile{"OurTableWithOtherColumns", MakeOurTableWithOtherColumns},
                                           BadFile{"DamagedStore", MakeDamagedStore}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStore, SecondBadFileInTheSameSecondDoesNotOverwriteTheFirst) {
    // WriteBytes does not make folders, and no store has been opened yet to make this one.
    fs::create_directories(fs::path(path).parent_path());
    const auto first = engine::PrefsFile::CorruptName(path, FixedNow());
    WriteBytes(path, std::string(2000, 'a'));
    {
        Prefs prefs(FixedNow);
        ASSERT_TRUE(prefs.Open(path));
    }
    // Clears away the fresh store and its log, so the second bad file stands alone at the path as
    // the first did.
    fs::remove(path);
    fs::remove(path + "-wal");
    WriteBytes(path, std::string(2000, 'b'));
    Prefs prefs(FixedNow);
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(ReadBytes(first), std::string(2000, 'a'));
    // The fixed clock gives both files the same dated name, so the second one gets "-2" after it.
    EXPECT_EQ(ReadBytes(first + "-2"), std::string(2000, 'b'));
}

namespace {

// The parameter picks the obstacle: "Locked" or "RowRefused".
class PrefsFailedWrite : public ::testing::TestWithParam<const char*> {};

} // namespace

TEST_P(PrefsFailedWrite, KeepsChangesInMemoryUntilALaterFlushWritesThem) {
    testsupport::TempDir dir;
    const auto path = dir.File("prefs.db");
    LogCapture capture;
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    prefs.SetInt("goldCnt", 1);
    ASSERT_TRUE(prefs.Flush());

    // Another connection either holds the write lock, or has a trigger that refuses one of the rows
    // in the middle of the transaction.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    const std::string mode = GetParam();
    // The lock keeps the flush from writing at all, while the trigger lets it begin and fails it
    // at key 'b'. Both must leave the file as it was.
    const char* block = mode == "Locked" ? "BEGIN EXCLUSIVE"
                                         : "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'b' "
                                           "BEGIN SELECT RAISE(ABORT, 'disk refused'); END";
    const char* unblock = mode == "Locked" ? "COMMIT" : "DROP TRIGGER refuse";
    ASSERT_EQ(sqlite3_exec(other, block, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);

    prefs.SetInt("goldCnt", 2);
    prefs.SetInt("b", 3);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(HasErrorNaming(capture, {path}));
    // The failed flush does not roll back memory: readers still see 2 while the file has 1.
    EXPECT_EQ(prefs.GetInt("goldCnt"), 2);
    EXPECT_TRUE(prefs.HasPendingChanges());
    {
        // The flush is one transaction: nothing of it reached the file.
        Prefs disk;
        // This works even while the other connection holds its lock, because with a write-ahead
        // log readers can go on beside a writer.
        ASSERT_TRUE(disk.Open(path));
        EXPECT_EQ(disk.GetInt("goldCnt"), 1);
        EXPECT_FALSE(disk.HasKey("b"));
    }
    EXPECT_FALSE(prefs.Flush()); // still refused, still kept

    // Must run on the same connection, since the open transaction belongs to it.
    ASSERT_EQ(sqlite3_exec(other, unblock, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // Nothing is set again before this, so the values written are the ones kept through two
    // refused flushes.
    EXPECT_TRUE(prefs.Flush());
    EXPECT_FALSE(prefs.HasPendingChanges());

    Prefs disk;
    ASSERT_TRUE(disk.Open(path));
    EXPECT_EQ(disk.GetInt("goldCnt"), 2);
    EXPECT_EQ(disk.GetInt("b"), 3);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsFailedWrite, ::testing::Values("Locked", "RowRefused"));

TEST_F(PrefsStore, FileThatCannotBeOpenedWorksInMemoryAndLaterFlushOpensIt) {
    // A plain file where the folder should be: neither the folder nor the store can be made.
    const auto folder = dir.File("data");
    WriteBytes(folder, "in the way");
    Prefs prefs;
    // False means that no file is behind the store, not that the store is unusable: the sets and
    // gets below still work.
    EXPECT_FALSE(prefs.Open(path));
    EXPECT_TRUE(HasErrorNaming(capture, {path}));
    prefs.SetInt("goldCnt", 5);
    EXPECT_EQ(prefs.GetInt("goldCnt"), 5);
    // Each Flush on an unopened store tries to open it again, which still fails while the plain
    // file blocks the folder.
    EXPECT_FALSE(prefs.Flush());

    fs::remove(folder);
    {
        // Meanwhile the file appears with values of its own; they join, the pending set wins.
        Prefs other;
        // other creates the folder and the file, and its destructor writes both values before
        // prefs flushes.
        ASSERT_TRUE(other.Open(path));
        other.SetInt("goldCnt", 1);
        other.SetInt("level", 9);
    }
    EXPECT_TRUE(prefs.Flush());
    EXPECT_TRUE(prefs.IsOpen());
    // level was never set on prefs, so it comes from the file that this flush opened and read.
    EXPECT_EQ(prefs.GetInt("level"), 9);
    // Closing and opening again makes the next read come from the file, where the pending 5 must
    // have replaced the 1 written by other.
    prefs.Close();
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(prefs.GetInt("goldCnt"), 5);
}

// A store that cannot be opened for writing (here its write-ahead log cannot be made, as on a full
// or read-only disk) is still read: the values are there, changes wait in memory, and once the file
// can be written again a flush keeps the stored values and adds the changes.
TEST(PrefsUnwritable, AStoreThatCannotBeWrittenIsReadAndWrittenLater) {
    testsupport::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        engine::Prefs seed;
        ASSERT_TRUE(seed.Open(path));
        seed.SetInt("goldCnt", 4321);
        seed.SetString("UserName", "Ann");
        ASSERT_TRUE(seed.Flush());
    }
    // A log file left by the first store would hold the name that the folder below needs. Removing
    // a file that does not exist is no error here.
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    std::filesystem::create_directory(path + "-wal"); // SQLite cannot make its log here
    {
        engine::LogCapture log;
        engine::Prefs prefs;
        // The result tells whether the store can be written, not whether it has values: it is
        // false here although both stored values were read.
        EXPECT_FALSE(prefs.Open(path));
        EXPECT_FALSE(prefs.IsOpen());
        EXPECT_EQ(prefs.GetInt("goldCnt"), 4321);
        EXPECT_EQ(prefs.GetString("UserName"), "Ann");
        const auto lines = log.Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
            // Both phrases must be in the same line; the 2 values are goldCnt and UserName.
            return l.text.find("for writing") != std::string::npos &&
                   l.text.find("read its 2 value(s)") != std::string::npos;
        }));
        // The new value builds on the one that was read: 4321 + 5 = 4326, the number expected at
        // the end.
        prefs.SetInt("goldCnt", prefs.GetInt("goldCnt") + 5);
        EXPECT_FALSE(prefs.Flush());

        std::filesystem::remove(path + "-wal"); // the disk is writable again
        EXPECT_TRUE(prefs.Flush());
    }
    engine::Prefs reread;
    ASSERT_TRUE(reread.Open(path));
    EXPECT_EQ(reread.GetInt("goldCnt"), 4326);
    // UserName was not changed after the seed, so it shows that the late flush added to the stored
    // values and did not replace them.
    EXPECT_EQ(reread.GetString("UserName"), "Ann");
}
