// What every store keeps and refuses, on SQLite and on a PostgreSQL server of the test's own.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <httplib.h>
#include <limits>
#include <thread>

#include <sqlite3.h>

#include "PostgresServer.h"
#include "SignedQuery.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Md5.h"
#include "server/PostgresStore.h"
#include "server/ServerStore.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

using rollway::server::ServerStore;
using Outcome = ServerStore::Outcome;

namespace {

// Runs each TEST_P below once per backend, with the parameter "sqlite" or "postgres" choosing
// which. The test bodies never ask which one they have: they use store, and Open() for a second
// look at the same data, so one set of expectations binds both backends.
class StoreBackend : public testing::TestWithParam<std::string> {
protected:
    // GTEST_SKIP and a failed ASSERT return from here with store still null. That is harmless
    // because gtest does not run the test body after SetUp skipped or failed fatally.
    void SetUp() override {
        if (GetParam() == "postgres") {
            auto& pg = testsupport::PostgresServer::Shared();
            if (!pg.running()) {
                GTEST_SKIP() << "PostgreSQL tests skipped: " << pg.problem();
            }
            // The PostgreSQL server is shared by the tests of this process, so the counter gives
            // each test a database of its own: store_test_1, store_test_2 and so on. Reusing a
            // name would let totals and vote ids of one test leak into the next.
            static int made = 0;
            database = "store_test_" + std::to_string(++made);
            ASSERT_TRUE(pg.CreateDatabase(database)) << pg.problem();
        }
        store = Open();
        ASSERT_TRUE(store);
    }

    // Another store on the same data, as the next start of the server opens it.
    std::unique_ptr<ServerStore> Open() {
        // Depends on the name SetUp chose, so it must not be called before database is set. The
        // name and the directory stay the same for the whole test, which is why a second call
        // finds what the first store wrote.
        if (GetParam() == "postgres") {
            return rollway::server::OpenPostgresStore(
                testsupport::PostgresServer::Shared().ConnInfo(database));
        }
        return rollway::server::OpenSqliteStore(dir.File("servers.sqlite"));
    }

    // Members are destroyed in reverse order, so store is closed before the directory that holds
    // its file is destroyed. Keep store last.
    testsupport::TempDir dir;
    std::string database;
    std::unique_ptr<ServerStore> store;
};

} // namespace

// The lambda turns the parameter into the end of the test name, as in
// StoreBackend.ConcurrentVotesAreAllCounted/sqlite. gtest accepts just letters, digits and
// underscores there, so a new backend name has to keep to them.
INSTANTIATE_TEST_SUITE_P(, StoreBackend, testing::Values("sqlite", "postgres"),
                         [](const auto& info) { return info.param; });

TEST_P(StoreBackend, KeepsEverythingForTheNextStart) {
    // The value's members are text, int and float, in that order. This key is written again with
    // 300 a few lines down, so the read after reopening shows that a later Put replaces the
    // earlier value.
    EXPECT_EQ(store->Put("u1", "goldCnt", {"", 250, 0.0f}), Outcome::Done);
    EXPECT_EQ(store->Put("u1", "haveMallItemIDList", {"1,101,102", 0, 0.0f}), Outcome::Done);
    EXPECT_EQ(store->Put("u1", "musicProgress", {"", 0, 0.1f}), Outcome::Done);
    // The quote and the "--" would break or cut short an SQL statement that had the text pasted
    // in, and the name checks that UTF-8 survives. The float is the lowest finite one, so it must
    // still be accepted.
    EXPECT_EQ(store->Put("u1", "GoogleMail", {"名字 'x'; --", -7, -3.4028235e38f}), Outcome::Done);
    EXPECT_EQ(store->Put("u1", "goldCnt", {"", 300, 0.0f}), Outcome::Done);
    store->AddIntegral(312, 70);
    store->AddTickets(101, 9);
    store->AddTickets(102, 9);
    EXPECT_EQ(store->AddTickets(103, 10), 10);
    EXPECT_EQ(store->AddTickets(103, 1), 11);
    const ServerStore::Seen seen{"dev-1", "desktop", 1000};
    EXPECT_EQ(store->TouchDevice(seen), Outcome::Done);
    int total = 0;
    // Passing &seen credits the votes to that device as well as to the country. The total comes
    // back through the reference: 70 from AddIntegral plus 5 is 75.
    EXPECT_EQ(store->Add(ServerStore::Board::Integrals, 312, 5, total, &seen), Outcome::Done);
    EXPECT_EQ(total, 75);

    // The first store is closed before the second opens, so the values below have to come from the
    // stored data and not from anything the first object held in memory.
    store.reset();
    auto again = Open();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Get("u1", "goldCnt")->intValue, 300);
    EXPECT_EQ(again->Get("u1", "haveMallItemIDList")->strValue, "1,101,102");
    // Floats come back exactly.
    EXPECT_EQ(again->Get("u1", "musicProgress")->floatValue, 0.1f);
    const auto mail = again->Get("u1", "GoogleMail");
    EXPECT_EQ(mail->strValue, "名字 'x'; --");
    EXPECT_EQ(mail->intValue, -7);
    EXPECT_EQ(mail->floatValue, -3.4028235e38f);
    // Starts out holding a value, so the check below proves that Get empties it. A key that does
    // not exist is a normal answer, Done with an empty optional, and not a failure.
    std::optional<ServerStore::Value> missing{ServerStore::Value{}};
    EXPECT_EQ(again->Get("u2", "goldCnt", missing), Outcome::Done);
    EXPECT_FALSE(missing);
    EXPECT_EQ(again->Integrals(), (std::vector<std::pair<int, int>>{{312, 75}}));
    // Highest first, equal totals by country id.
    EXPECT_EQ(again->Tickets(), (std::vector<std::pair<int, int>>{{103, 11}, {101, 9}, {102, 9}}));
    std::optional<ServerStore::Device> device;
    EXPECT_EQ(again->GetDevice("dev-1", device), Outcome::Done);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->model, "desktop");
    EXPECT_EQ(device->firstSeen, 1000);
    // Just the 5 votes passed with a Seen belong to the device; the 70 added through AddIntegral
    // named none.
    EXPECT_EQ(device->votes, 5);
}

TEST_P(StoreBackend, RefusesFloatsThatAreNotFiniteAndStopsTotalsAtTheEndOfTheRange) {
    for (const float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::numeric_limits<float>::quiet_NaN()}) {
        // The answer is Refused, not Failed: the value itself is unacceptable, whereas Failed is
        // what a write gets when the database is locked. The Get after the loop shows that a
        // refusal leaves no entry behind.
        EXPECT_EQ(store->Put("u1", "musicProgress", {"", 0, bad}), Outcome::Refused);
    }
    EXPECT_FALSE(store->Get("u1", "musicProgress"));

    // A total at the top takes later votes and stays there: one huge vote cannot freeze a country.
    ASSERT_TRUE(store->AddIntegral(101, 2'147'483'000));
    int total = 0;
    // 2,147,483,000 + 1000 would be 353 past the largest 32-bit int. The total stops at that
    // largest value instead of wrapping to a negative one, and the call still reports Done.
    EXPECT_EQ(store->Add(ServerStore::Board::Integrals, 101, 1000, total), Outcome::Done);
    EXPECT_EQ(total, 2'147'483'647);
    const ServerStore::Seen seen{"dev-1", "desktop", 5};
    // The country total cannot move any more, yet the device is credited with the full 1000 it
    // cast. The two sums are therefore not bound to agree once a total has reached the top.
    EXPECT_EQ(store->Add(ServerStore::Board::Integrals, 101, 1000, total, &seen), Outcome::Done);
    EXPECT_EQ(store->Integrals().front().second, 2'147'483'647);
    std::optional<ServerStore::Device> device;
    EXPECT_EQ(store->GetDevice("dev-1", device), Outcome::Done);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->votes, 1000);
}

TEST_P(StoreBackend, ImportsASnapshotOnceAndKeepsWhatItAlreadyHas) {
    ServerStore::Snapshot snapshot;
    snapshot.profiles["u1"]["goldCnt"] = {"", 250, 0.0f};
    snapshot.profiles["u2"]["haveMallItemIDList"] = {"1,101,102", 0, 0.5f};
    snapshot.tickets[101] = 9;
    snapshot.integrals[312] = 70;
    // Stored before the import, so the snapshot's 250 for the same key must give way to 400.
    // Entries the store lacks, such as those of u2, are filled in.
    store->Put("u1", "goldCnt", {"", 400, 0.0f});
    ASSERT_EQ(store->Import(snapshot, "/data/servers.json"), Outcome::Done);
    EXPECT_EQ(store->Get("u1", "goldCnt")->intValue, 400);
    EXPECT_EQ(store->Get("u2", "haveMallItemIDList")->strValue, "1,101,102");
    EXPECT_EQ(store->Tickets(), (std::vector<std::pair<int, int>>{{101, 9}}));
    // The same source again changes nothing, even after the votes moved on.
    store->AddIntegral(312, 5);
    // The path serves as the name under which the import is remembered. Taking the snapshot in
    // again would show up as 145 if its 70 were added, or as 70 if it overwrote the total; 75 is
    // the count with the later 5 votes intact.
    EXPECT_EQ(store->Import(snapshot, "/data/servers.json"), Outcome::Refused);
    EXPECT_EQ(store->Integrals(), (std::vector<std::pair<int, int>>{{312, 75}}));
}

TEST_P(StoreBackend, ConcurrentVotesAreAllCounted) {
    constexpr int kThreads = 8;
    constexpr int kVotes = 100;
    std::vector<std::thread> voters;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run. The rest is
        // captured by reference, which holds as long as the threads are joined before this
        // function ends.
        voters.emplace_back([&, t] {
            const ServerStore::Seen seen{"dev-" + std::to_string(t), "desktop", 1};
            for (int i = 0; i < kVotes; ++i) {
                int total = 0;
                EXPECT_EQ(store->Add(ServerStore::Board::Integrals, 101 + i % 2, 3, total, &seen),
                          Outcome::Done);
            }
        });
    }
    for (auto& v : voters) {
        v.join();
    }
    // 8 threads cast 100 votes each, and i % 2 sends half of the 800 to each country: 400 votes of
    // 3 make 1200. A read-then-write that two threads interleave would leave a smaller total.
    EXPECT_EQ(store->Integrals(), (std::vector<std::pair<int, int>>{{101, kThreads * kVotes / 2 * 3},
                                                                    {102, kThreads * kVotes / 2 * 3}}));
}

TEST(PostgresServers, TwoServerProcessesOnOneDatabaseLoseNoVote) {
    auto& pg = testsupport::PostgresServer::Shared();
    if (!pg.running()) {
        GTEST_SKIP() << "PostgreSQL tests skipped: " << pg.problem();
    }
    ASSERT_TRUE(pg.CreateDatabase("two_servers")) << pg.problem();
    // The rates are set to 0 so that 640 quick requests from one address are not held back. Any
    // reply other than 200 can then be counted as an error.
    const std::vector<std::string> sets = {"server.database=" + pg.ConnInfo("two_servers"),
                                           "gameServer.signForward=p-",
                                           "server.requestsPerMinute=0",
                                           "server.votesPerMinute=0",
                                           "server.addressRequestsPerMinute=0",
                                           "server.addressVotesPerMinute=0"};
    // Both start at once: one creates the schema while the other waits for it.
    std::unique_ptr<testsupport::ServerProcess> a, b;
    // The two threads fill different pointers, and b is not read until the join. Without the join,
    // the checks on b could run before it is set.
    std::thread startB([&] { b = std::make_unique<testsupport::ServerProcess>(sets); });
    a = std::make_unique<testsupport::ServerProcess>(sets);
    startB.join();
    ASSERT_TRUE(a->running()) << a->startLog();
    ASSERT_TRUE(b->running()) << b->startLog();

    constexpr int kVoters = 8;
    constexpr int kVotes = 40;
    std::atomic<int> refused{0};
    std::vector<std::thread> voters;
    for (int v = 0; v < kVoters; ++v) {
        voters.emplace_back([&, v] {
            // Odd voters use one server and even voters the other, so both processes keep adding
            // to the same two totals at the same time.
            const auto& server = v % 2 ? *a : *b;
            httplib::Client web("127.0.0.1", server.webPort());
            httplib::Client game("127.0.0.1", server.gamePort());
            const std::string device = "dev-" + std::to_string(v);
            for (int i = 0; i < kVotes; ++i) {
                // The server processes run on the real clock, so t has to be the real time too.
                // The "/rank" signature covers t and the device, not the country or the votes.
                const int64_t t = static_cast<int64_t>(time(nullptr));
                // "n" keeps each vote distinct: the very same request twice counts once.
                const engine::Json vote = {{"Country", 312},
                                           {"AddIntegral", 2},
                                           {"n", i},
                                           {"deviceIdentifier", device},
                                           {"deviceModel", "desktop"},
                                           {"sign", engine::Md5Hex(std::to_string(t) + ":" + device, true)},
                                           {"t", t}};
                const auto res = web.Post("/rank", httplib::Params{{"json", vote.dump()}});
                refused += !res || res->status != 200;
                // For voter 0 and i = 0 the signed text is "p-country101n0tickets1uiddev-0": the
                // prefix, then the fields in key order, which the map supplies.
                const auto ticket = game.Get(testsupport::SignedQuery(
                    "/vote", "p-",
                    {{"country", "101"}, {"n", std::to_string(i)}, {"tickets", "1"}, {"uid", device}}));
                refused += !ticket || ticket->status != 200;
            }
        });
    }
    for (auto& v : voters) {
        v.join();
    }
    EXPECT_EQ(refused, 0);
    auto store = rollway::server::OpenPostgresStore(pg.ConnInfo("two_servers"));
    ASSERT_TRUE(store);
    // 8 voters with 40 votes of 2 make 640, and 40 tickets from each make 320. Both are read
    // through a separate store, so they are what reached the database.
    EXPECT_EQ(store->Integrals(), (std::vector<std::pair<int, int>>{{312, kVoters * kVotes * 2}}));
    EXPECT_EQ(store->Tickets(), (std::vector<std::pair<int, int>>{{101, kVoters * kVotes}}));
    std::optional<ServerStore::Device> device;
    store->GetDevice("dev-3", device);
    ASSERT_TRUE(device);
    // 40 votes of 2 make 80. The 40 tickets sent with "dev-3" as uid do not count towards the
    // device's votes, or this would be 120.
    EXPECT_EQ(device->votes, kVotes * 2);
}

TEST_P(StoreBackend, AVoteIdIsCountedOnceThroughRepeatsAtOnceAndAcrossARestart) {
    const ServerStore::Seen seen{"dev-1", "desktop", 1000};
    int total = 0;
    // Set to true beforehand, so the check shows that AddVote clears the flag for a new id.
    bool repeated = true;
    ASSERT_EQ(store->AddVote("dev-1-7-1", 312, 40, seen, total, repeated), Outcome::Done);
    EXPECT_FALSE(repeated);
    EXPECT_EQ(total, 40);

    // Eight attempts of one new vote at once: one counts.
    constexpr int kThreads = 8;
    std::atomic<int> counted{0};
    std::vector<std::thread> attempts;
    for (int t = 0; t < kThreads; ++t) {
        attempts.emplace_back([&] {
            int sum = 0;
            bool again = false;
            EXPECT_EQ(store->AddVote("dev-1-7-2", 312, 5, seen, sum, again), Outcome::Done);
            // A repeat also returns Done, so the flag is the one thing that tells the counted
            // attempt from the other seven. The counter is atomic because the threads share it.
            counted += again ? 0 : 1;
        });
    }
    for (auto& a : attempts) {
        a.join();
    }
    EXPECT_EQ(counted, 1);

    store.reset();
    auto again = Open();
    ASSERT_TRUE(again);
    bool known = false;
    EXPECT_EQ(again->IsVoteCounted("dev-1", "dev-1-7-1", known), Outcome::Done);
    EXPECT_TRUE(known);
    // The id belongs to the device that sent it.
    EXPECT_EQ(again->IsVoteCounted("dev-2", "dev-1-7-1", known), Outcome::Done);
    EXPECT_FALSE(known);
    EXPECT_EQ(again->AddVote("dev-1-7-1", 312, 40, seen, total, repeated), Outcome::Done);
    EXPECT_TRUE(repeated);
    // 40 from the first id and 5 from the second. The repeat after reopening adds nothing to the
    // country or to the device.
    EXPECT_EQ(again->Integrals(), (std::vector<std::pair<int, int>>{{312, 45}}));
    std::optional<ServerStore::Device> device;
    EXPECT_EQ(again->GetDevice("dev-1", device), Outcome::Done);
    EXPECT_EQ(device->votes, 45);
}

TEST(SqliteStore, AFileOfTheFirstSchemaKeepsItsDataAndLearnsVoteIds) {
    testsupport::TempDir dir;
    const std::string file = dir.File("servers.sqlite");
    {
        // The block writes the file through a raw connection and closes it before the store opens
        // the same path, so no second connection is left on it.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
        // user_version is 1 and none of these tables can hold vote ids. The rows put in here are
        // what the upgrade on opening has to carry over.
        const char* firstSchema =
            "CREATE TABLE profile_values(uid TEXT NOT NULL, key TEXT NOT NULL, str_value TEXT NOT NULL,"
            " int_value INTEGER NOT NULL, float_value REAL NOT NULL, PRIMARY KEY(uid, key)) WITHOUT ROWID;"
            "CREATE TABLE country_totals(board TEXT NOT NULL, country INTEGER NOT NULL, total INTEGER NOT "
            "NULL,"
            " PRIMARY KEY(board, country)) WITHOUT ROWID;"
            "CREATE TABLE devices(device TEXT PRIMARY KEY, model TEXT NOT NULL, first_seen INTEGER NOT NULL,"
            " last_seen INTEGER NOT NULL, votes INTEGER NOT NULL) WITHOUT ROWID;"
            "CREATE TABLE imports(source TEXT PRIMARY KEY, imported_at INTEGER NOT NULL) WITHOUT ROWID;"
            "INSERT INTO country_totals VALUES('integrals', 312, 70);"
            "INSERT INTO profile_values VALUES('u1', 'goldCnt', '', 250, 0);"
            "PRAGMA user_version=1;";
        ASSERT_EQ(sqlite3_exec(db, firstSchema, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    auto store = rollway::server::OpenSqliteStore(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get("u1", "goldCnt")->intValue, 250);
    int total = 0;
    bool repeated = false;
    EXPECT_EQ(store->AddVote("dev-1-7-1", 312, 5, {"dev-1", "desktop", 1}, total, repeated), Outcome::Done);
    // 70 from the old file plus 5. This one number shows both that the old total was kept and that
    // a vote with an id can be recorded after the upgrade.
    EXPECT_EQ(total, 75);
}

TEST(SqliteStore, ReadsGoOnWhileAnotherProgramHoldsTheWriteLockAndWritesGiveUp) {
    testsupport::TempDir dir;
    const std::string file = dir.File("servers.sqlite");
    auto store = rollway::server::OpenSqliteStore(file);
    ASSERT_TRUE(store);
    ASSERT_EQ(store->Put("u1", "goldCnt", {"", 5, 0.0f}), Outcome::Done);
    engine::LogCapture log;
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    // In SQLite's WAL mode this keeps other writers out but lets readers through, while in the
    // rollback journal modes it would shut out both. The reads below depend on that difference.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    // Put waits for the lock before it gives up, so it runs on a thread of its own. That leaves
    // this thread free to read during the wait.
    std::thread writer([&] { EXPECT_EQ(store->Put("u1", "goldCnt", {"", 6, 0.0f}), Outcome::Failed); });
    // Reads, while the write waits for the file and after it gave up.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(store->Get("u1", "goldCnt")->intValue, 5);
        bool known = false;
        EXPECT_EQ(store->HasUser("u1", known), Outcome::Done);
        EXPECT_TRUE(known);
    }
    writer.join();
    // The lock is still held, so a further write fails as well, and the 6 and the 7 must never
    // become visible.
    EXPECT_EQ(store->Put("u1", "goldCnt", {"", 7, 0.0f}), Outcome::Failed);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // The lock is free from here on. The same store object has to take writes again after this
    // pause, without being reopened.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(store->Put("u1", "goldCnt", {"", 8, 0.0f}), Outcome::Done);
    EXPECT_EQ(store->Get("u1", "goldCnt")->intValue, 8);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "server: the database " + file + " is busy: writes are answered 503"));
}

TEST(PostgresServers, TwoServerProcessesHoldOneClientToOneRateAndCountAVoteSentToBothOnce) {
    auto& pg = testsupport::PostgresServer::Shared();
    if (!pg.running()) {
        GTEST_SKIP() << "PostgreSQL tests skipped: " << pg.problem();
    }
    ASSERT_TRUE(pg.CreateDatabase("shared_limits")) << pg.problem();
    // One token a minute after a burst of 10: the run ends long before a second token comes.
    const std::vector<std::string> sets = {"server.database=" + pg.ConnInfo("shared_limits"),
                                           "gameServer.signForward=p-", "server.requestsPerMinute=1",
                                           "server.requestBurst=10", "server.addressRequestsPerMinute=0"};
    testsupport::ServerProcess a(sets);
    testsupport::ServerProcess b(sets);
    ASSERT_TRUE(a.running()) << a.startLog();
    ASSERT_TRUE(b.running()) << b.startLog();
    httplib::Client toA("127.0.0.1", a.gamePort());
    httplib::Client toB("127.0.0.1", b.gamePort());
    int served = 0;
    int refused = 0;
    for (int i = 0; i < 20; ++i) {
        // The requests alternate, ten to each server. If each process kept its own allowance of
        // 10, all 20 would be served; 10 served and 10 refused shows that they draw on one.
        const auto res = (i % 2 ? toA : toB)
                             .Get(testsupport::SignedQuery(
                                 "/getData", "p-", {{"gameid", "1"}, {"strKey", "goldCnt"}, {"uid", "u1"}}));
        ASSERT_TRUE(res);
        served += res->status == 200;
        refused += res->status == 429;
    }
    EXPECT_EQ(served, 10);
    EXPECT_EQ(refused, 10);
    // The same signed vote through both servers counts once.
    const std::string vote =
        testsupport::SignedQuery("/vote", "p-", {{"country", "101"}, {"tickets", "4"}, {"uid", "u2"}});
    // u1 has used up its burst, but this vote comes from u2, which has its own. Both servers
    // answer 200, so a repeat looks like a success to the client, and the 4 tickets below are not
    // 8.
    EXPECT_EQ(toA.Get(vote)->status, 200);
    EXPECT_EQ(toB.Get(vote)->status, 200);
    auto store = rollway::server::OpenPostgresStore(pg.ConnInfo("shared_limits"));
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Tickets(), (std::vector<std::pair<int, int>>{{101, 4}}));
}
