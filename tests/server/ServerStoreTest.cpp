/*
 * Checks which profile values and totals survive an import from JSON into SQLite, a restart and a
 * kill under load. One test calls the reader and the store directly; the others run a whole server
 * process and judge it by its replies, its start log or its SQLite file. Where that file is opened
 * afterwards, the process sits in an inner block and has ended by then.
 */
#include "server/ServerStore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <httplib.h>
#include <limits>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "SignedQuery.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "support/ServerProcess.h"
#include "support/TempDir.h"

using rollway::server::OpenSqliteStore;
using rollway::server::ServerStore;
using Outcome = ServerStore::Outcome;

namespace {

std::string ReadAll(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The data file of the older servers after a putData of floatValue=inf: written as null.
constexpr const char* kOldDataFile = R"({
 "profiles": {
  "u1": {"goldCnt": {"strValue": "", "intValue": 250, "floatValue": 0},
         "musicProgress": {"strValue": "", "intValue": 0, "floatValue": null}},
  "u2": {"haveMallItemIDList": {"strValue": "1,101,102", "intValue": 0, "floatValue": 0},
         "levelCnt": {"intValue": 99999999999}}
 },
 "tickets": {"101": 9, "abc": 4},
 "integrals": {"312": 70}
})";

} // namespace

// Goes from file to snapshot to store. A bad value costs only its own entry: u1 keeps goldCnt
// although musicProgress is dropped, and the ticket key "abc" goes while 101 stays.
TEST(ServerStore, AJsonDataFileIsReadWithOnlyItsBadEntriesLeftOutAndImportedOnce) {
    engine::LogCapture log;
    testsupport::TempDir dir;
    const std::string json = dir.File("servers.json");
    std::ofstream(json) << kOldDataFile;
    const auto snapshot = rollway::server::ReadJsonDataFile(json);
    ASSERT_TRUE(snapshot);
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Warning, "server: " + json +
                                                    ": skipped \"musicProgress\" of user \"u1\": not a "
                                                    "value the servers store"));
    // 99999999999 does not fit a 32-bit int, so the entry is dropped rather than stored cut down.
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "server: " + json +
                                                            ": skipped \"levelCnt\" of user \"u2\": not a "
                                                            "value the servers store"));

    auto store = OpenSqliteStore(dir.File("servers.sqlite"));
    // A value the server already has wins over the file's.
    store->Put("u1", "goldCnt", {"", 400, 0.0f});
    ASSERT_EQ(store->Import(*snapshot, json), Outcome::Done);
    EXPECT_EQ(store->Get("u1", "goldCnt")->intValue, 400);
    EXPECT_EQ(store->Get("u2", "haveMallItemIDList")->strValue, "1,101,102");
    EXPECT_FALSE(store->Get("u1", "musicProgress"));
    EXPECT_EQ(store->Tickets(), (std::vector<std::pair<int, int>>{{101, 9}}));
    EXPECT_EQ(store->Integrals(), (std::vector<std::pair<int, int>>{{312, 70}}));
    // The same file again changes nothing, even after the votes moved on.
    store->AddIntegral(312, 5);
    // A refused import leaves the totals alone: 70 from the file plus the 5 just added stays 75,
    // where adding again would give 145 and overwriting 70.
    EXPECT_EQ(store->Import(*snapshot, json), Outcome::Refused);
    EXPECT_EQ(store->Integrals(), (std::vector<std::pair<int, int>>{{312, 75}}));

    std::ofstream(dir.File("broken.json")) << "{not json";
    EXPECT_FALSE(rollway::server::ReadJsonDataFile(dir.File("broken.json")));
}

// The setting names a .json file, yet the data is kept in servers.sqlite in the same folder. Each
// pass of the loop is a full start and end of the process: the first reads the imported 250 and
// writes 260, which the second must read back.
TEST(ServerProcess, ImportsAJsonDataFileIntoTheSqliteFileBesideItAndLeavesTheJsonAlone) {
    testsupport::TempDir dir;
    const std::string json = dir.File("servers.json");
    std::ofstream(json) << kOldDataFile;
    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        testsupport::ServerProcess server({"server.dataFile=" + json, "gameServer.signForward=p-"});
        ASSERT_TRUE(server.running()) << server.startLog();
        httplib::Client client("127.0.0.1", server.gamePort());
        const auto res = client.Get(testsupport::SignedQuery(
            "/getData", "p-", {{"gameid", "1"}, {"strKey", "goldCnt"}, {"uid", "u1"}}));
        ASSERT_TRUE(res);
        // The second start does not import again over what the first one was sent.
        EXPECT_EQ(engine::ParseJson(res->body).value_or(engine::Json())["intValue"], start == 0 ? 250 : 260);
        // Written to the SQLite file, never to the JSON one.
        EXPECT_EQ(client
                      .Get(testsupport::SignedQuery("/putData", "p-",
                                                    testsupport::PutFields("u1", "goldCnt", "260")))
                      ->status,
                  200);
    }
    EXPECT_EQ(ReadAll(json), kOldDataFile);
    auto store = OpenSqliteStore(dir.File("servers.sqlite"));
    EXPECT_EQ(store->Get("u1", "goldCnt")->intValue, 260);
}

// Four writers store new users until the main thread has seen 300 acknowledged writes and kills
// the server. A number enters the set only after its reply arrived, so a write cut off by the kill
// may be stored or lost without failing the test.
TEST(ServerProcess, AKillDuringALoadOfWritesLosesNoAcknowledgedWrite) {
    testsupport::TempDir dir;
    const std::string file = dir.File("servers.sqlite");
    std::mutex lock;
    std::set<int> acknowledged;
    {
        // The writers share one address and each write brings a new user id, so the request and
        // new-id limits are set to 0 to keep them from refusing the load.
        testsupport::ServerProcess server({"server.dataFile=" + file, "gameServer.signForward=p-",
                                           "server.requestsPerMinute=0", "server.addressRequestsPerMinute=0",
                                           "server.newIdsPerMinute=0"});
        ASSERT_TRUE(server.running()) << server.startLog();
        // The atomic increment hands each number to one writer only. It serves as both user id and
        // value, so u7 must later hold 7.
        std::atomic<int> next{0};
        std::vector<std::thread> writers;
        for (int w = 0; w < 4; ++w) {
            writers.emplace_back([&] {
                httplib::Client client("127.0.0.1", server.gamePort());
                client.set_read_timeout(5, 0);
                // Bounded: the server is killed long before the last one.
                for (int i = next++; i < 20000; i = next++) {
                    const auto query = testsupport::SignedQuery(
                        "/putData", "p-",
                        testsupport::PutFields("u" + std::to_string(i), "goldCnt", std::to_string(i)));
                    const auto res = client.Get(query);
                    if (!res) {
                        return; // the server is gone
                    }
                    if (res->status == 200 && res->body == R"({"result":0})") {
                        std::lock_guard guard(lock);
                        acknowledged.insert(i);
                    }
                }
            });
        }
        // Waits about 10 s at most (2000 times 5 ms); if writes come too slowly, the size check
        // after the block fails instead of the test hanging.
        for (int i = 0; i < 2000; ++i) {
            {
                // Held only to look at the size: kept through the sleep, it would stall the
                // writers that insert.
                std::lock_guard guard(lock);
                if (acknowledged.size() >= 300) {
                    break;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Comes before the joins, since a writer stops early only when a request gets no reply.
        // After the joins no other thread touches the set, so it is read below without the lock.
        server.Kill();
        for (auto& w : writers) {
            w.join();
        }
    }
    ASSERT_GE(acknowledged.size(), 300u);
    auto store = OpenSqliteStore(file);
    ASSERT_TRUE(store);
    size_t found = 0;
    for (const int i : acknowledged) {
        const auto value = store->Get("u" + std::to_string(i), "goldCnt");
        // Adds 1 for a match and 0 for a missing or different value; testing the optional first
        // keeps an empty one from being dereferenced.
        found += value && value->intValue == i;
    }
    EXPECT_EQ(found, acknowledged.size());
}

TEST(ServerProcess, SettingsOutOfRangeStopItAtStartWithALineNamingThem) {
    struct Case {
        std::string set;
        std::string line;
    };
    const Case cases[] = {
        {"server.gamePort=70000", "server.gamePort=70000 is not a port (0 to 65535)"},
        {"server.threads=20000", "server.threads=20000 is not a thread count (1 to 1024)"},
        {"server.importJson=/dev/zero", "server.importJson=/dev/zero is not a regular file"},
        {"server.countries=101,abc", "server.countries holds \"abc\", not a country id"},
    };
    // Each case gets a process of its own, so the line found in the log comes from this one
    // setting.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        testsupport::ServerProcess server({c.set, "server.dataFile="});
        EXPECT_FALSE(server.running());
        EXPECT_NE(server.startLog().find(c.line), std::string::npos) << server.startLog();
    }
}

// The file mixes one good entry of each kind with one bad entry per limit, so each reported count
// is 1. A bad entry must not take its neighbours with it: u1 keeps goldCnt although two of its
// other keys are left out.
TEST(ServerProcess, AnImportIsHeldToTheLimitsRequestsAreHeldTo) {
    testsupport::TempDir dir;
    const std::string json = dir.File("old.json");
    std::ofstream(json) << R"({"profiles": {
        "u1": {"goldCnt": {"intValue": 250}, "madeUpKey": {"intValue": 1},
               "GoogleMail": {"strValue": ")"
                        << std::string(5000, 'm') << R"("}},
        ")" << std::string(200, 'u')
                        << R"(": {"goldCnt": {"intValue": 3}}},
      "tickets": {"101": 9, "99999": 5}, "integrals": {"102": 7, "103": -4}})";
    const std::string file = dir.File("servers.sqlite");
    {
        testsupport::ServerProcess server({"server.dataFile=" + file, "server.importJson=" + json});
        ASSERT_TRUE(server.running()) << server.startLog();
        for (const char* line :
             {"left out 1 entries: a key that is not a profile key", "left out 1 entries: a value too long",
              "left out 1 entries: a user id that is empty, too long or not UTF-8",
              "left out 1 entries: a country not in the table", "left out 1 entries: a negative total"}) {
            EXPECT_NE(server.startLog().find(line), std::string::npos) << line << "\n" << server.startLog();
        }
    }
    auto store = OpenSqliteStore(file);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->Get("u1", "goldCnt")->intValue, 250);
    EXPECT_FALSE(store->Get("u1", "madeUpKey"));
    EXPECT_FALSE(store->Get("u1", "GoogleMail"));
    EXPECT_EQ(store->Tickets(), (std::vector<std::pair<int, int>>{{101, 9}}));
    // Country 103 is gone altogether: its -4 is dropped, not stored as 0.
    EXPECT_EQ(store->Integrals(), (std::vector<std::pair<int, int>>{{102, 7}}));
}
