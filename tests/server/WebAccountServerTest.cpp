/*
 * Drives the web account server over HTTP on the loopback address and compares its replies with
 * what ends up in the store. The fixture owns the store, the clock value and the server, and
 * Restart replaces the server while the other two live on. Post adds the client's fields and the
 * signature and hands the text to PostText, which sends it and parses the reply. Time stands still
 * unless a test moves it, so the clock window and the vote rates can be checked to the second. The
 * restart test builds its own store and server instead, on a file that outlives both.
 */
#include "server/WebAccountServer.h"

#include <gtest/gtest.h>

#include <httplib.h>
#include <optional>
#include <string>

#include "engine/Json.h"
#include "engine/Md5.h"
#include "server/ServerStore.h"
#include "support/TempDir.h"

using rollway::server::ServerStore;
using rollway::server::WebAccountServer;

namespace {

constexpr int64_t kStart = 1'700'000'000;

// How a request is signed: t is the server's clock when empty.
struct Sent {
    bool goodSign = true;
    // The value given here is also the one that gets signed. A request with an odd t therefore has
    // a valid signature, and nothing but the clock check can object to it.
    std::optional<int64_t> t;
    std::string device = "dev-1";
};

Sent BadSign() {
    Sent s;
    s.goodSign = false;
    return s;
}
Sent AtT(int64_t t) {
    Sent s;
    s.t = t;
    return s;
}
Sent FromDevice(std::string device) {
    Sent s;
    s.device = std::move(device);
    return s;
}

class WebAccountServerTest : public testing::Test {
protected:
    // The constructor body runs after the member initializers, so store and now are ready when
    // Restart uses them.
    WebAccountServerTest() { Restart(rollway::server::Limits()); }

    void Restart(const rollway::server::Limits& limits) {
        // The old server goes before its successor is built on the same store. Vote totals and
        // known devices therefore survive a Restart within a test.
        server.reset();
        WebAccountServer::Options options;
        // Reads now at each call, so a test moves the server's time by changing the member and
        // needs no restart.
        options.clock = [this] { return now; };
        options.voteClockWindowSeconds = 300;
        // 10 a minute is one vote every 6 seconds, after a burst of 5. The rate test counts on
        // these exact numbers.
        options.votesPerMinute = 10;
        options.voteBurst = 5;
        options.limits = limits;
        server = std::make_unique<WebAccountServer>(*store, options);
        EXPECT_TRUE(server->Start());
    }

    // Posts the members with the client's own fields, signed as the client signs them. status: the
    // HTTP status of the reply.
    engine::Json Post(const std::string& path, engine::Json members, Sent sent = Sent(),
                      int* status = nullptr) {
        // The four fields below overwrite members of the same name, so a test cannot set t or the
        // device through members; it has to use Sent.
        const int64_t t = sent.t.value_or(now);
        members["deviceIdentifier"] = sent.device;
        members["deviceModel"] = "desktop";
        members["t"] = t;
        members["sign"] =
            sent.goodSign ? engine::Md5Hex(std::to_string(t) + ":" + sent.device, true) : "0000";
        return PostText(path, members.dump(), status);
    }

    // Takes the text as it is, so tests can send what is not valid JSON. With no reply the status
    // is -1 and the result a null Json; a reply whose body does not parse also gives a null Json,
    // but with its real status.
    engine::Json PostText(const std::string& path, const std::string& json, int* status = nullptr) {
        httplib::Client client("127.0.0.1", server->port());
        const auto res = client.Post(path, httplib::Params{{"json", json}});
        EXPECT_TRUE(res);
        if (status) {
            *status = res ? res->status : -1;
        }
        return res ? engine::ParseJson(res->body).value_or(engine::Json()) : engine::Json();
    }

    int64_t now = kStart;
    // Declared before server, which works on a reference to it, so the server is destroyed first.
    // Swapping the two would leave a running server with a dead store.
    std::unique_ptr<ServerStore> store = rollway::server::OpenSqliteStore("");
    std::unique_ptr<WebAccountServer> server;
};

} // namespace

TEST_F(WebAccountServerTest, InitGivesTheServerTimeInsideValueAsText) {
    const engine::Json reply = Post("/init", {{"ChannelId", 0}, {"InnerVersion", 1001}});
    EXPECT_EQ(reply["HasError"], false);
    // Value is a string that itself holds JSON, so it takes a second parse to reach ServerTime.
    const auto value = engine::ParseJson(reply["Value"].get<std::string>());
    ASSERT_TRUE(value);
    EXPECT_EQ((*value)["ServerTime"], kStart);
    // Before its first "/init" the client's t is the seconds since it started: not held to the clock.
    EXPECT_EQ(Post("/init", {{"ChannelId", 0}}, AtT(3))["HasError"], false);
}

TEST_F(WebAccountServerTest, VotesAddUpAndTheRankingListsTheHighestFirst) {
    EXPECT_EQ(Post("/rank", {{"Country", 101}, {"AddIntegral", 20}})["HasError"], false);
    Post("/rank", {{"Country", 312}, {"AddIntegral", 70}});
    Post("/rank", {{"Country", 101}, {"AddIntegral", 5}}, FromDevice("dev-2"));
    const engine::Json reply = Post("/getRank", {{"ChannelId", 0}, {"InnerVersion", 1001}});
    EXPECT_EQ(reply["HasError"], false);
    EXPECT_EQ(
        reply["Ranks"],
        engine::Json::parse(R"([{"CountryType":312,"Integral":70},{"CountryType":101,"Integral":25}])"));

    // Each device's record: its model, when it was seen, the votes it cast.
    std::optional<ServerStore::Device> device;
    ASSERT_EQ(store->GetDevice("dev-1", device), ServerStore::Outcome::Done);
    ASSERT_TRUE(device);
    EXPECT_EQ(device->model, "desktop");
    EXPECT_EQ(device->firstSeen, kStart);
    // 20 for one country and 70 for the other, both from dev-1. The 5 from dev-2 raise country 101
    // to 25 but belong to that other device.
    EXPECT_EQ(device->votes, 90);
}

TEST_F(WebAccountServerTest, RefusesBadRequestsWithAnErrorStatusSoTheGameGivesTheScoreBack) {
    const engine::Json vote = {{"Country", 101}, {"AddIntegral", 5}};
    struct Case {
        const char* name;
        engine::Json members;
        Sent sent;
        int errorCode;
        int status;
    };
    // Most cases spoil one thing in an otherwise good vote, so the code names the check that
    // caught it: 1 for bad content, 2 for the signature, 3 for the clock. Seven of them come from
    // dev-1, more than its burst of 5, yet its two votes at the end still count: these refusals do
    // not use up the vote rate.
    const Case cases[] = {
        {"wrong signature", vote, BadSign(), 2, 403},
        {"negative votes", {{"Country", 101}, {"AddIntegral", -5}}, Sent(), 1, 400},
        {"votes as text", {{"Country", 101}, {"AddIntegral", "5"}}, Sent(), 1, 400},
        {"no country", {{"AddIntegral", 5}}, Sent(), 1, 400},
        {"t five minutes and a second behind", vote, AtT(kStart - 301), 3, 403},
        {"t five minutes and a second ahead", vote, AtT(kStart + 301), 3, 403},
        {"t of a client that never had the server time", vote, AtT(12), 3, 403},
        {"device id too long", vote, FromDevice(std::string(129, 'd')), 1, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int status = 0;
        const engine::Json reply = Post("/rank", c.members, c.sent, &status);
        EXPECT_EQ(reply["HasError"], true);
        EXPECT_EQ(reply["ErrorCode"], c.errorCode);
        EXPECT_EQ(status, c.status);
    }
    // Not JSON, and JSON with text that is not UTF-8.
    int status = 0;
    EXPECT_EQ(PostText("/rank", "{not json", &status)["ErrorCode"], 1);
    EXPECT_EQ(status, 400);
    EXPECT_EQ(PostText("/rank", "{\"Country\":101,\"deviceIdentifier\":\"d\xff\"}", &status)["ErrorCode"], 1);
    EXPECT_EQ(status, 400);
    // A body over the limit is not read.
    httplib::Client client("127.0.0.1", server->port());
    const auto big = client.Post("/rank", httplib::Params{{"json", std::string(20000, ' ')}});
    ASSERT_TRUE(big);
    EXPECT_EQ(big->status, 413);
    // Checked before the two good votes below, while any total at all would mean that a refused
    // request had been counted.
    EXPECT_TRUE(store->Integrals().empty());

    // Right at the edge of the window the vote counts.
    EXPECT_EQ(Post("/rank", vote, AtT(kStart - 300))["HasError"], false);
    EXPECT_EQ(Post("/rank", vote, AtT(kStart + 300))["HasError"], false);
}

TEST_F(WebAccountServerTest, VotesBeyondTheDevicesRateAreRefusedUntilItRefills) {
    const engine::Json vote = {{"Country", 101}, {"AddIntegral", 1}};
    for (int i = 0; i < 5; ++i) {
        // t differs for each vote because an identical request would count as a repeat. The five
        // together use up the burst.
        ASSERT_EQ(Post("/rank", vote, AtT(kStart - i))["HasError"], false) << i;
    }
    int status = 0;
    // This is the same request as the one with i = 0, yet the answer is 429 and not that of a
    // repeat: without a voteId, even an identical vote is held to the rate.
    const engine::Json refused = Post("/rank", vote, Sent(), &status);
    EXPECT_EQ(refused["ErrorCode"], 4);
    EXPECT_EQ(status, 429);
    // The ranking is still served, another device still votes, and 6 s later one more vote counts.
    EXPECT_EQ(Post("/getRank", {{"ChannelId", 0}})["HasError"], false);
    EXPECT_EQ(Post("/rank", vote, FromDevice("dev-2"))["HasError"], false);
    // Six seconds at 10 a minute bring back exactly one vote, so the first attempt below passes
    // and the second is refused.
    now += 6;
    EXPECT_EQ(Post("/rank", vote)["HasError"], false);
    EXPECT_EQ(Post("/rank", vote)["ErrorCode"], 4);
    // 5 from the burst, 1 from dev-2 and 1 after the wait.
    EXPECT_EQ(store->Integrals().front().second, 7);
}

TEST_F(WebAccountServerTest, AVoteSentAgainWithItsIdAnswersAsTheFirstTimeAndAddsNothing) {
    const engine::Json vote = {{"Country", 312}, {"AddIntegral", 40}, {"voteId", "dev-1-7-1"}};
    int status = 0;
    EXPECT_EQ(Post("/rank", vote, Sent(), &status)["HasError"], false);
    // The retries of a vote whose reply was lost: later than the clock window, past the vote rate.
    for (int i = 0; i < 8; ++i) {
        // The clock still reads kStart, so these t values lie at least 400 seconds off a window of
        // 300, and 8 retries exceed the burst of 5. They succeed because a known id is answered
        // ahead of both checks.
        const engine::Json reply = Post("/rank", vote, AtT(kStart + 400 + i), &status);
        EXPECT_EQ(reply["HasError"], false) << i;
        EXPECT_EQ(status, 200);
    }
    EXPECT_EQ(store->Integrals(), (std::vector<std::pair<int, int>>{{312, 40}}));
    // Another device's vote of the same id is its own; a vote without an id counts each time it
    // differs (here by its t), and the very same request again (a retry whose reply was lost, or a
    // replay) is answered as counted and not added.
    Post("/rank", vote, FromDevice("dev-2"));
    Post("/rank", {{"Country", 312}, {"AddIntegral", 1}});
    Post("/rank", {{"Country", 312}, {"AddIntegral", 1}}, AtT(kStart - 1));
    EXPECT_EQ(Post("/rank", {{"Country", 312}, {"AddIntegral", 1}}, AtT(kStart - 1), &status)["HasError"],
              false);
    EXPECT_EQ(status, 200);
    // 40 from each of the two devices, then 1 and 1 for the votes that differ in t: 82. The
    // repeated request would have made it 83.
    EXPECT_EQ(store->Integrals().front().second, 82);
    // A refused vote is not remembered: sent again in time, it counts.
    const engine::Json late = {{"Country", 101}, {"AddIntegral", 3}, {"voteId", "dev-1-7-2"}};
    // Refused for its clock, so the id must not be stored; otherwise the next line would be
    // answered as a repeat and the 3 votes would be lost.
    EXPECT_EQ(Post("/rank", late, AtT(12))["ErrorCode"], 3);
    EXPECT_EQ(Post("/rank", late)["HasError"], false);
    EXPECT_EQ(store->Integrals().back(), (std::pair<int, int>{101, 3}));

    // Empty, not text, and 129 characters long. A bad id makes the whole vote invalid; it is not
    // quietly counted as a vote without one.
    for (const engine::Json& id : {engine::Json(""), engine::Json(7), engine::Json(std::string(129, 'v'))}) {
        EXPECT_EQ(Post("/rank", {{"Country", 101}, {"AddIntegral", 1}, {"voteId", id}}, Sent(),
                       &status)["ErrorCode"],
                  1);
        EXPECT_EQ(status, 400);
    }
}

TEST(WebAccountServerRestart, ARestartedServerStillKnowsTheVotesItCounted) {
    testsupport::TempDir dir;
    // Built and signed once, outside the loop, so both rounds send the same body.
    const engine::Json vote = {
        {"Country", 312},        {"AddIntegral", 40},
        {"voteId", "dev-1-7-1"}, {"deviceIdentifier", "dev-1"},
        {"t", kStart},           {"sign", engine::Md5Hex(std::to_string(kStart) + ":dev-1", true)}};
    // At the end of a round the client, the server and the store are destroyed in that order. The
    // second round can know the vote from the file alone, and it has to answer 200 with the total
    // still 40, not 80.
    for (int start = 0; start < 2; ++start) {
        auto store = rollway::server::OpenSqliteStore(dir.File("servers.sqlite"));
        ASSERT_TRUE(store);
        WebAccountServer::Options options;
        options.clock = [] { return kStart; };
        WebAccountServer server(*store, options);
        ASSERT_TRUE(server.Start());
        httplib::Client client("127.0.0.1", server.port());
        const auto res = client.Post("/rank", httplib::Params{{"json", vote.dump()}});
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 200) << start;
        EXPECT_EQ(store->Integrals(), (std::vector<std::pair<int, int>>{{312, 40}})) << start;
    }
}

TEST_F(WebAccountServerTest, VotesGoOnlyToCountriesOfTheTableUpToTheLargestVoteAndTheRankingIsBounded) {
    rollway::server::Limits limits;
    limits.countries = {101, 102, 103};
    limits.maxVote = 1000;
    limits.rankRows = 2;
    Restart(limits);
    int status = 0;
    EXPECT_EQ(Post("/rank", {{"Country", 777}, {"AddIntegral", 1}}, Sent(), &status)["ErrorCode"], 1);
    EXPECT_EQ(status, 400);
    EXPECT_EQ(Post("/rank", {{"Country", 101}, {"AddIntegral", 2147483647}}, Sent(), &status)["ErrorCode"],
              1);
    EXPECT_EQ(status, 400);
    // A total already at the top (left by an older server) still takes honest votes.
    store->AddIntegral(102, 2147483000);
    // 1000 is exactly the largest vote allowed, so it passes, and the total stops at 2,147,483,647
    // instead of overflowing.
    EXPECT_EQ(Post("/rank", {{"Country", 102}, {"AddIntegral", 1000}}, Sent(), &status)["HasError"], false);
    Post("/rank", {{"Country", 101}, {"AddIntegral", 5}});
    Post("/rank", {{"Country", 103}, {"AddIntegral", 1}});
    // Written straight into the store, past the server's check of the country. Its 9 would beat
    // the 5 of country 101, so its absence below shows that the ranking leaves out countries that
    // are not in the table; country 103 falls to the limit of two rows.
    store->AddIntegral(555, 9);
    EXPECT_EQ(Post("/getRank", {{"ChannelId", 0}})["Ranks"],
              engine::Json::parse(
                  R"([{"CountryType":102,"Integral":2147483647},{"CountryType":101,"Integral":5}])"));
}

TEST_F(WebAccountServerTest, NewDevicesPastTheAddressesShareAreRefusedAndKnownOnesGoOn) {
    rollway::server::Limits limits;
    limits.newIdsPerMinute = 60;
    // The clock does not move, so nothing refills: "a" and "b" take the whole burst, and "c" is
    // the first new id to be refused. The requests share one allowance because they come from the
    // same address.
    limits.newIdsBurst = 2;
    Restart(limits);
    int status = 0;
    EXPECT_EQ(Post("/init", {{"ChannelId", 0}}, FromDevice("a"))["HasError"], false);
    EXPECT_EQ(Post("/init", {{"ChannelId", 0}}, FromDevice("b"))["HasError"], false);
    EXPECT_EQ(Post("/rank", {{"Country", 101}, {"AddIntegral", 1}}, FromDevice("c"), &status)["ErrorCode"],
              4);
    EXPECT_EQ(status, 429);
    // "a" became known through its "/init", so its vote needs no share of the new ids even though
    // none is left.
    EXPECT_EQ(Post("/rank", {{"Country", 101}, {"AddIntegral", 1}}, FromDevice("a"))["HasError"], false);
    std::optional<ServerStore::Device> device;
    store->GetDevice("c", device);
    // The refused device leaves no record, so it would still be new on its next attempt.
    EXPECT_FALSE(device);
}
