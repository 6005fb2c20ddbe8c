#include "engine/store/Prefs.h"
#include "engine/Log.h"
#include "engine/store/PrefsFile.h"
#include "engine/store/PrefsJournal.h"
#include "support/FullDisk.h"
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
#include <thread>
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

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Runs SQL on the file through a connection of its own, as another process would.
void RunSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

struct Fixture : ::testing::Test {
    testsupport::TempDir dir;
    std::string path = dir.File("data/prefs.db");
    LogCapture capture;
};

using PrefsStore = Fixture;

} // namespace

TEST_F(PrefsStore, EveryKindRoundTripsLiterallyThroughFlushAndReopen) {
    const std::string nul("a\0b", 3);
    struct IntCase {
        std::string key;
        int value;
    };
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
    EXPECT_EQ(prefs.GetInt("s", -1), -1);
    EXPECT_EQ(prefs.GetFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("i", "d"), "d");
    EXPECT_TRUE(prefs.HasKey("f"));
    EXPECT_FALSE(prefs.HasKey("missing"));

    // A set changes the kind the key holds.
    prefs.SetString("i", "now a string");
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
        prefs.DeleteKey("deleted");
        EXPECT_FALSE(prefs.HasKey("deleted"));
        ASSERT_TRUE(prefs.Flush());
    }
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        EXPECT_EQ(prefs.GetInt("kept"), 1);
        EXPECT_FALSE(prefs.HasKey("deleted"));
        prefs.DeleteAll();
        EXPECT_FALSE(prefs.HasKey("kept"));
        prefs.SetInt("afterWipe", 4); // a set after DeleteAll survives the same flush
        ASSERT_TRUE(prefs.Flush());
    }
    Prefs prefs;
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_FALSE(prefs.HasKey("kept"));
    EXPECT_FALSE(prefs.HasKey("wiped"));
    EXPECT_EQ(prefs.GetInt("afterWipe"), 4);
}

TEST_F(PrefsStore, OrderlyCloseAndDestructionFlush) {
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        prefs.SetInt("closed", 1);
        prefs.Close();
        EXPECT_FALSE(prefs.HasKey("closed")); // a closed store is empty
        ASSERT_TRUE(prefs.Open(path));
        EXPECT_EQ(prefs.GetInt("closed"), 1);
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

struct BadFile {
    const char* name;
    void (*make)(const std::string& path);
};

void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

void MakeGarbage(const std::string& path) {
    WriteBytes(path, std::string(3000, '\x5a') + "not a database");
    WriteBytes(path + "-wal", "stale log");
}

void MakeForeignDatabase(const std::string& path) {
    RunSql(path, "CREATE TABLE scores (player TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
}

void MakeOurTableWithOtherColumns(const std::string& path) {
    RunSql(path, "CREATE TABLE prefs (name TEXT, data BLOB);");
}

// A real store whose pages past the header were overwritten.
void MakeDamagedStore(const std::string& path) {
    {
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        for (int i = 0; i < 200; ++i) {
            prefs.SetString("key" + std::to_string(i), std::string(100, 'v'));
        }
    }
    std::string bytes = ReadBytes(path);
    ASSERT_GT(bytes.size(), 8192u);
    std::fill(bytes.begin() + 4096, bytes.end(), '\xff');
    WriteBytes(path, bytes);
}

class PrefsBadFile : public ::testing::TestWithParam<BadFile> {};

} // namespace

TEST_P(PrefsBadFile, IsMovedAsideAndAFreshStoreWorks) {
    testsupport::TempDir dir;
    const auto path = dir.File("prefs.db");
    GetParam().make(path);
    const bool hadWal = fs::exists(path + "-wal");
    const std::string original = ReadBytes(path);
    LogCapture capture;

    const auto moved = engine::PrefsFile::CorruptName(path, FixedNow());
    EXPECT_EQ(moved, path + ".corrupt-20240305-140709");
    {
        Prefs prefs(FixedNow);
        ASSERT_TRUE(prefs.Open(path));
        EXPECT_FALSE(prefs.HasKey("key0"));
        prefs.SetInt("goldCnt", 12);
        ASSERT_TRUE(prefs.Flush());
    }
    EXPECT_TRUE(ReadBytes(moved) == original); // untouched, byte for byte
    EXPECT_EQ(fs::exists(moved + "-wal"), hadWal);
    EXPECT_TRUE(HasErrorNaming(capture, {path, moved})) << capture.Formatted().front();

    Prefs prefs(FixedNow);
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(prefs.GetInt("goldCnt"), 12);
    EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

INSTANTIATE_TEST_SUITE_P(Prefs, PrefsBadFile,
                         ::testing::Values(BadFile{"Garbage", MakeGarbage},
                                           BadFile{"ForeignDatabase", MakeForeignDatabase},
                                           BadFile{"OurTableWithOtherColumns", MakeOurTableWithOtherColumns},
                                           BadFile{"DamagedStore", MakeDamagedStore}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PrefsStore, SecondBadFileInTheSameSecondDoesNotOverwriteTheFirst) {
    fs::create_directories(fs::path(path).parent_path());
    const auto first = engine::PrefsFile::CorruptName(path, FixedNow());
    WriteBytes(path, std::string(2000, 'a'));
    {
        Prefs prefs(FixedNow);
        ASSERT_TRUE(prefs.Open(path));
    }
    fs::remove(path);
    fs::remove(path + "-wal");
    WriteBytes(path, std::string(2000, 'b'));
    Prefs prefs(FixedNow);
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(ReadBytes(first), std::string(2000, 'a'));
    EXPECT_EQ(ReadBytes(first + "-2"), std::string(2000, 'b'));
}

namespace {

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
    const char* block = mode == "Locked" ? "BEGIN EXCLUSIVE"
                                         : "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'b' "
                                           "BEGIN SELECT RAISE(ABORT, 'disk refused'); END";
    const char* unblock = mode == "Locked" ? "COMMIT" : "DROP TRIGGER refuse";
    ASSERT_EQ(sqlite3_exec(other, block, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(other);

    prefs.SetInt("goldCnt", 2);
    prefs.SetInt("b", 3);
    EXPECT_FALSE(prefs.Flush());
    EXPECT_TRUE(HasErrorNaming(capture, {path}));
    EXPECT_EQ(prefs.GetInt("goldCnt"), 2);
    EXPECT_TRUE(prefs.HasPendingChanges());
    {
        // The flush is one transaction: nothing of it reached the file.
        Prefs disk;
        ASSERT_TRUE(disk.Open(path));
        EXPECT_EQ(disk.GetInt("goldCnt"), 1);
        EXPECT_FALSE(disk.HasKey("b"));
    }
    EXPECT_FALSE(prefs.Flush()); // still refused, still kept

    ASSERT_EQ(sqlite3_exec(other, unblock, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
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
    EXPECT_FALSE(prefs.Open(path));
    EXPECT_TRUE(HasErrorNaming(capture, {path}));
    prefs.SetInt("goldCnt", 5);
    EXPECT_EQ(prefs.GetInt("goldCnt"), 5);
    EXPECT_FALSE(prefs.Flush());

    fs::remove(folder);
    {
        // Meanwhile the file appears with values of its own; they join, the pending set wins.
        Prefs other;
        ASSERT_TRUE(other.Open(path));
        other.SetInt("goldCnt", 1);
        other.SetInt("level", 9);
    }
    EXPECT_TRUE(prefs.Flush());
    EXPECT_TRUE(prefs.IsOpen());
    EXPECT_EQ(prefs.GetInt("level"), 9);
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
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    std::filesystem::create_directory(path + "-wal"); // SQLite cannot make its log here
    {
        engine::LogCapture log;
        engine::Prefs prefs;
        EXPECT_FALSE(prefs.Open(path));
        EXPECT_FALSE(prefs.IsOpen());
        EXPECT_EQ(prefs.GetInt("goldCnt"), 4321);
        EXPECT_EQ(prefs.GetString("UserName"), "Ann");
        const auto lines = log.Lines();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const engine::LogLine& l) {
            return l.text.find("for writing") != std::string::npos &&
                   l.text.find("read its 2 value(s)") != std::string::npos;
        }));
        prefs.SetInt("goldCnt", prefs.GetInt("goldCnt") + 5);
        EXPECT_FALSE(prefs.Flush());

        std::filesystem::remove(path + "-wal"); // the disk is writable again
        EXPECT_TRUE(prefs.Flush());
    }
    engine::Prefs reread;
    ASSERT_TRUE(reread.Open(path));
    EXPECT_EQ(reread.GetInt("goldCnt"), 4326);
    EXPECT_EQ(reread.GetString("UserName"), "Ann");
}

// ---- Changes that cannot reach the disk ----

namespace {

struct PrefsUnsaved : Fixture {
    // Close gives up at once unless a test waits on purpose.
    Prefs::Waits quick{milliseconds(200), milliseconds(0)};

    PrefsUnsaved() {
        fs::create_directories(dir.File("tmp"));
        setenv("TMPDIR", dir.File("tmp").c_str(), 1);
    }
    ~PrefsUnsaved() override { unsetenv("TMPDIR"); }

    void Seed() {
        Prefs seed;
        ASSERT_TRUE(seed.Open(path));
        seed.SetInt("goldCnt", 100);
        seed.SetString("UserName", "Ann");
        seed.SetInt("curLevelID", 4);
        ASSERT_TRUE(seed.Flush());
    }
    // The changes a run makes on top of Seed's values: every kind, a removal.
    static void Play(Prefs& prefs) {
        prefs.SetInt("goldCnt", prefs.GetInt("goldCnt") + 7);
        prefs.SetFloat("SoundVolume", 0.25f);
        prefs.SetString("UserName", "Bea");
        prefs.DeleteKey("curLevelID");
    }
    static void ExpectPlayed(const Prefs& prefs) {
        EXPECT_EQ(prefs.GetInt("goldCnt"), 107);
        EXPECT_EQ(prefs.GetFloat("SoundVolume"), 0.25f);
        EXPECT_EQ(prefs.GetString("UserName"), "Bea");
        EXPECT_FALSE(prefs.HasKey("curLevelID"));
    }
    std::string Beside() const { return engine::PrefsJournal::PathBeside(path); }
    std::string InTemp() const { return engine::PrefsJournal::PathInTemp(path); }
};

// Another connection that holds the write lock until Release.
struct WriteLock {
    explicit WriteLock(const std::string& path) {
        EXPECT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~WriteLock() { Release(); }
    void Release() {
        if (db != nullptr) {
            sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
            sqlite3_close(db);
            db = nullptr;
        }
    }
    sqlite3* db = nullptr;
};

} // namespace

TEST_F(PrefsUnsaved, AFullDiskKeepsTheChangesInAJournalThatTheNextStartWritesIntoTheStore) {
    Seed();
    {
        testsupport::FullDisk disk;
        Prefs prefs(FixedNow, quick);
        ASSERT_TRUE(prefs.Open(path));
        EXPECT_EQ(prefs.Fault(), engine::PrefsFault::None);
        disk.Fill(true);
        Play(prefs);
        EXPECT_FALSE(prefs.Flush());
        EXPECT_EQ(prefs.Fault(), engine::PrefsFault::Full);
        prefs.Close();
        EXPECT_TRUE(HasErrorNaming(capture, {"4 unwritten change(s)", Beside()}));
    }
    ASSERT_TRUE(fs::exists(Beside()));
    EXPECT_FALSE(fs::exists(Beside() + ".tmp"));
    {
        Prefs next;
        ASSERT_TRUE(next.Open(path));
        ExpectPlayed(next);
        EXPECT_FALSE(next.HasPendingChanges()); // already in the store
    }
    EXPECT_FALSE(fs::exists(Beside()));
    Prefs disk;
    ASSERT_TRUE(disk.Open(path));
    ExpectPlayed(disk);
}

TEST_F(PrefsUnsaved, ALockHeldThroughTheCloseWaitEndsInTheJournalAndOneReleasedMeanwhileDoesNot) {
    Seed();
    {
        Prefs prefs(FixedNow, {milliseconds(200), milliseconds(300)});
        ASSERT_TRUE(prefs.Open(path));
        WriteLock lock(path);
        Play(prefs);
        EXPECT_FALSE(prefs.Flush());
        EXPECT_EQ(prefs.Fault(), engine::PrefsFault::Locked);
        prefs.Close();
    }
    EXPECT_TRUE(fs::exists(Beside()));
    {
        Prefs prefs(FixedNow, {milliseconds(200), milliseconds(5000)});
        ASSERT_TRUE(prefs.Open(path)); // writes the journal in
        EXPECT_FALSE(fs::exists(Beside()));
        ExpectPlayed(prefs);
        WriteLock lock(path);
        prefs.SetInt("goldCnt", 200);
        EXPECT_FALSE(prefs.Flush());
        std::thread release([&] {
            std::this_thread::sleep_for(milliseconds(150));
            lock.Release();
        });
        prefs.Close(); // waits for the lock and writes
        release.join();
    }
    EXPECT_FALSE(fs::exists(Beside()));
    Prefs disk;
    ASSERT_TRUE(disk.Open(path));
    EXPECT_EQ(disk.GetInt("goldCnt"), 200);
}

// The store's folder takes no journal (here a folder stands where its file is written): the
// temporary folder takes it, and a start that still cannot write keeps it, adding its own changes.
TEST_F(PrefsUnsaved, AJournalThatCannotBeBesideTheStoreGoesToTheTemporaryFolderAndSurvivesAFullStart) {
    Seed();
    testsupport::FullDisk disk;
    fs::create_directory(Beside() + ".tmp");
    {
        Prefs prefs(FixedNow, quick);
        ASSERT_TRUE(prefs.Open(path));
        disk.Fill(true);
        Play(prefs);
        prefs.Close();
    }
    EXPECT_FALSE(fs::exists(Beside()));
    ASSERT_TRUE(fs::exists(InTemp()));
    EXPECT_EQ(fs::path(InTemp()).parent_path(), dir.Path() / "tmp");
    fs::remove(Beside() + ".tmp");
    {
        Prefs still(FixedNow, quick); // the disk is still full at the next start
        still.Open(path);
        ExpectPlayed(still);
        EXPECT_EQ(still.Fault(), engine::PrefsFault::Full);
        still.SetInt("goldCnt", still.GetInt("goldCnt") + 1);
        still.Close();
    }
    EXPECT_TRUE(fs::exists(Beside()));
    EXPECT_FALSE(fs::exists(InTemp())); // the newer journal holds all of it
    disk.Fill(false);
    {
        Prefs next;
        ASSERT_TRUE(next.Open(path));
        EXPECT_EQ(next.GetInt("goldCnt"), 108);
        EXPECT_EQ(next.GetString("UserName"), "Bea");
    }
    EXPECT_FALSE(fs::exists(Beside()));
    Prefs reread;
    ASSERT_TRUE(reread.Open(path));
    EXPECT_EQ(reread.GetInt("goldCnt"), 108);
    EXPECT_FALSE(reread.HasKey("curLevelID"));
}

TEST_F(PrefsUnsaved, AWipeInTheJournalRemovesTheStoredRowsBeforeItsChanges) {
    Seed();
    testsupport::FullDisk disk;
    {
        Prefs prefs(FixedNow, quick);
        ASSERT_TRUE(prefs.Open(path));
        disk.Fill(true);
        prefs.DeleteAll();
        prefs.SetInt("isNewInstall", 0);
        prefs.Close();
    }
    disk.Fill(false);
    Prefs next;
    ASSERT_TRUE(next.Open(path));
    EXPECT_FALSE(next.HasKey("goldCnt"));
    EXPECT_FALSE(next.HasKey("UserName"));
    EXPECT_EQ(next.GetInt("isNewInstall", 5), 0);
}

TEST_F(PrefsUnsaved, ADamagedJournalIsMovedAsideAndTheStoreOpensWithItsOwnValues) {
    Seed();
    for (const std::string& bytes :
         {std::string("RWUNSAV1"), std::string("RWUNSAV1\0\3\0\0\0abc", 16), std::string(40, 'x')}) {
        WriteBytes(Beside(), bytes);
        Prefs prefs;
        ASSERT_TRUE(prefs.Open(path));
        EXPECT_EQ(prefs.GetInt("goldCnt"), 100);
        EXPECT_FALSE(fs::exists(Beside()));
        EXPECT_EQ(ReadBytes(Beside() + ".damaged"), bytes);
    }
}

// ---- A start while another program holds the store ----

namespace {

// A child process that opens the store with an exclusive lock of its own, writes values newer than
// the main file (they stay in the write-ahead log) and holds the lock for holdMs before it dies.
pid_t HoldStoreInChild(const std::string& path, int holdMs) {
    int ready[2];
    if (pipe(ready) != 0) {
        return -1;
    }
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        const int rc = sqlite3_exec(db,
                                    "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;"
                                    "UPDATE prefs SET value = 250 WHERE key = 'goldCnt'; COMMIT;",
                                    nullptr, nullptr, nullptr);
        const char ok = rc == SQLITE_OK ? 1 : 0;
        (void)!write(ready[1], &ok, 1);
        usleep(static_cast<useconds_t>(holdMs) * 1000);
        _exit(0); // the lock goes with the process; the log stays
    }
    close(ready[1]);
    char ok = 0;
    const bool reported = read(ready[0], &ok, 1) == 1 && ok == 1;
    close(ready[0]);
    if (!reported) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return pid;
}

} // namespace

TEST_F(PrefsUnsaved, AStartDuringAnotherProcesssExclusiveLockWaitsAndReadsTheNewestValues) {
    Seed();
    const pid_t child = HoldStoreInChild(path, 500);
    ASSERT_GT(child, 0);
    Prefs prefs; // the ordinary wait at start
    EXPECT_TRUE(prefs.Open(path));
    EXPECT_EQ(prefs.GetInt("goldCnt"), 250);
    EXPECT_EQ(prefs.GetString("UserName"), "Ann");
    waitpid(child, nullptr, 0);
}

// Held past the wait: the main file alone would give the older gold, so the store reads nothing
// and says why; once the lock is gone a flush reads the newest values, which stand over the changes
// made meanwhile on the defaults (a coin on 0 gold must not overwrite 250), while a change to a key
// the file lacks is kept.
TEST_F(PrefsUnsaved, ALockHeldPastTheStartWaitNeverShowsTheMainFileWithoutItsLog) {
    Seed();
    const pid_t child = HoldStoreInChild(path, 60000);
    ASSERT_GT(child, 0);
    Prefs prefs(FixedNow, quick);
    EXPECT_FALSE(prefs.Open(path));
    EXPECT_NE(prefs.GetInt("goldCnt"), 100);
    EXPECT_EQ(prefs.Fault(), engine::PrefsFault::Locked);
    EXPECT_TRUE(HasErrorNaming(capture, {"held by another program"}));
    prefs.SetInt("GameQuality", 3);
    prefs.SetInt("goldCnt", 1);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(prefs.Flush());
    EXPECT_EQ(prefs.GetInt("goldCnt"), 250);
    EXPECT_EQ(prefs.GetInt("GameQuality"), 3);
    prefs.Close();
    ASSERT_TRUE(prefs.Open(path));
    EXPECT_EQ(prefs.GetInt("goldCnt"), 250);
}

// Never read before the quit: nothing of the run is kept for the next start to write over it.
TEST_F(PrefsUnsaved, AStoreNeverReadKeepsNoChangesOfTheRun) {
    Seed();
    const pid_t child = HoldStoreInChild(path, 60000);
    ASSERT_GT(child, 0);
    {
        Prefs prefs(FixedNow, quick);
        EXPECT_FALSE(prefs.Open(path));
        prefs.SetInt("goldCnt", 1);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_FALSE(fs::exists(engine::PrefsJournal::PathBeside(path)));
    Prefs next;
    ASSERT_TRUE(next.Open(path));
    EXPECT_EQ(next.GetInt("goldCnt"), 250);
}
