// The reference game server against the game's own client.

#include "server/GameServer.h"

#include <gtest/gtest.h>

#include <httplib.h>
#include <netinet/in.h>
#include <optional>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "SignedQuery.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/core/Core.h"
#include "engine/net/HttpClient.h"
#include "online/ServerDataMgr.h"
#include "server/ServerStore.h"
#include "support/HttpPump.h"

using rollway::server::GameServer;
using rollway::server::ServerStore;

namespace {

// Server, client and the hand-signed requests must share this prefix for a signature to match. It
// is also the text that the log must not contain.
constexpr const char* kPrefix = "shared-secret-";

// Runs a real server on the loopback address with the game's client talking to it over HTTP. Time
// is the field now, so tests move the clock instead of waiting.
class GameServerTest : public testing::Test {
protected:
    GameServerTest() {
        GameServer::Options options;
        options.signForward = kPrefix;
        options.sign = "sign";
        // Reads the field at each call, so a change to now takes effect on the server that is
        // already running.
        options.clock = [this] { return now; };
        // Sixty a minute refills one request a second, and up to 20 may come at once. The rate
        // test relies on both numbers.
        options.limits.requestsPerMinute = 60;
        options.limits.burst = 20;
        server = std::make_unique<GameServer>(*store, options);
        EXPECT_TRUE(server->Start());
        engine.AddNetworkPoll(client);
        mgr = engine::Node::Create("ServerDataMgr")->AddComponent<ServerDataMgr>();
        mgr->ipPort = server->Url();
        mgr->signForward = kPrefix;
        mgr->sign = "sign";
        mgr->gameId = std::to_string(1); // (a one-letter literal trips a false GCC 12 restrict warning)
        mgr->InitUid("u1");
    }
    // The client is declared after the engine and so destroyed before it. Removing the poll first
    // keeps the engine from holding a client that is gone.
    ~GameServerTest() override { engine.RemoveNetworkPoll(client); }

    // Drives the engine and the client until the callback has filled slot. If that does not happen
    // the check fails and an empty T comes back, so the test goes on without reading an empty
    // optional. A slot used again must be reset first, or the earlier answer is returned at once.
    template <class T> T Await(std::optional<T>& slot) {
        EXPECT_TRUE(testsupport::PumpUntil(engine, client, [&] { return slot.has_value(); }));
        return slot.value_or(T{});
    }

    // Sends a hand-signed request.
    httplib::Result Raw(const std::string& path, const std::map<std::string, std::string>& fields) {
        // Bypasses ServerDataMgr, so a test can send fields the game's client would not and see
        // the bare status and body. The call blocks until the answer is there, and the result is
        // false when none came.
        httplib::Client raw("127.0.0.1", server->port());
        return raw.Get(testsupport::SignedQuery(path, kPrefix, fields));
    }

    engine::LogCapture log;
    int64_t now = 1'700'000'000;
    // Declared before the server, which is given a reference to it, and therefore destroyed after
    // it.
    std::unique_ptr<ServerStore> store = rollway::server::OpenSqliteStore("");
    std::unique_ptr<GameServer> server;
    engine::Engine engine;
    engine::HttpClient client{30.0f};
    ServerDataMgr* mgr = nullptr;
};

} // namespace

TEST_F(GameServerTest, KeepsEachUsersValuesAndAnswersThemBack) {
    std::optional<ServerState> saved;
    mgr->SaveData_Int("goldCnt", 250, [&](ServerState s) { saved = s; });
    EXPECT_EQ(Await(saved), ServerState::Success);
    // Without the reset the next Await would see the old answer and not wait for the new one.
    saved.reset();
    // A value with the characters that separate query fields arrives as it was.
    mgr->SaveData_String("GoogleMail", "a&b=c d+e@example.org", [&](ServerState s) { saved = s; });
    EXPECT_EQ(Await(saved), ServerState::Success);
    saved.reset();
    mgr->SaveData_Float("musicProgress", 0.25f, [&](ServerState s) { saved = s; });
    EXPECT_EQ(Await(saved), ServerState::Success);

    std::optional<int> gold;
    mgr->GetData_Int("goldCnt", -1, [&](int v) { gold = v; });
    EXPECT_EQ(Await(gold), 250);
    std::optional<std::string> mail;
    mgr->GetData_String("GoogleMail", "none", [&](const std::string& v) { mail = v; });
    EXPECT_EQ(Await(mail), "a&b=c d+e@example.org");
    std::optional<float> music;
    mgr->GetData_Float("musicProgress", -1.0f, [&](float v) { music = v; });
    EXPECT_FLOAT_EQ(Await(music), 0.25f);

    // Unknown key, and another user's key: the caller's default.
    gold.reset();
    // The default 1 differs from the 250 just read, so an answer left over from goldCnt would
    // show.
    mgr->GetData_Int("shieldCnt", 1, [&](int v) { gold = v; });
    EXPECT_EQ(Await(gold), 1);
    // Switches the user for the requests that follow; the values of u1 stay in the store.
    mgr->InitUid("u2");
    gold.reset();
    mgr->GetData_Int("goldCnt", -1, [&](int v) { gold = v; });
    EXPECT_EQ(Await(gold), -1);
}

TEST_F(GameServerTest, ARequestWithoutTheRightSignatureIsRefusedAndStoresNothing) {
    // From here on the client signs with another prefix than the server checks with.
    mgr->signForward = "guessed-";
    std::optional<ServerState> saved;
    mgr->SaveData_Int("goldCnt", 999999, [&](ServerState s) { saved = s; });
    EXPECT_EQ(Await(saved), ServerState::Fail);
    // The store is asked directly, because the client's callback tells only that the request
    // failed, not whether anything was written.
    EXPECT_FALSE(store->Get("u1", "goldCnt"));
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "game server: refused path=/putData reason=\"bad signature\" status=403 result=2 count=1"));
    // A refusal is logged, but the log line must not give away the prefix that signatures are made
    // from.
    for (const auto& line : log.Formatted()) {
        EXPECT_EQ(line.find(kPrefix), std::string::npos) << line;
    }

    // By hand: no signature, two signatures, an empty user id.
    httplib::Client raw("127.0.0.1", server->port());
    EXPECT_EQ(raw.Get("/getData?gameid=1&strKey=goldCnt&uid=u1")->status, 403);
    // Of two signatures neither is picked: a doubled field is refused like a missing one.
    EXPECT_EQ(raw.Get("/getData?gameid=1&strKey=goldCnt&uid=u1&sign=a&sign=b")->status, 403);
}

TEST_F(GameServerTest, VotesAddUpIntoTheCountryRanking) {
    // The outer optional tells that the callback has run, the inner one whether the reply held a
    // result. Await waits for the outer one only.
    std::optional<std::optional<CountryRankInfo>> vote;
    mgr->VoteTicket(101, 9, [&](const std::optional<CountryRankInfo>& r) { vote = r; });
    ASSERT_TRUE(Await(vote).has_value());
    vote.reset();
    mgr->VoteTicket(312, 20, [&](const std::optional<CountryRankInfo>& r) { vote = r; });
    const auto info = Await(vote);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->countryId, 312);
    // The rank follows the tickets: 20 for country 312 is more than the 9 for country 101,
    // although 101 voted first.
    EXPECT_EQ(info->rank, 1);
    EXPECT_EQ(info->tickets, 20);

    std::optional<std::optional<RankReply>> ranking;
    mgr->GetRankList(RankReqType::All, [&](const std::optional<RankReply>& r) { ranking = r; });
    const auto reply = Await(ranking);
    ASSERT_TRUE(reply.has_value());
    // Highest total first: 312 with 20 tickets, then 101 with 9.
    ASSERT_EQ(reply->RankList.size(), 2u);
    EXPECT_EQ(reply->RankList[0].Country, 312);
    EXPECT_EQ(reply->RankList[1].Country, 101);
    EXPECT_EQ(reply->RankList[1].Rank, 2);

    vote.reset();
    mgr->GetCountryRankInfo(101, [&](const std::optional<CountryRankInfo>& r) { vote = r; });
    EXPECT_EQ(Await(vote)->tickets, 9);
}

TEST_F(GameServerTest, RefusesWhatItCannotKeepWithA400AndGoesOnServingEveryoneElse) {
    using testsupport::PutFields;
    struct Case {
        const char* name;
        std::map<std::string, std::string> fields;
    };
    // Well past the longest value the server accepts.
    const std::string longText(5000, 'a');
    // 1e39 is finite as a double but above the largest float, about 3.4e38. The bytes ff and fe do
    // not occur in UTF-8, ed a0 80 would encode the surrogate D800, and c0 af is an overlong form
    // of a slash. The text with the NUL needs its length of 3, or it would end after the u. The
    // literal before the final b is split because b is a hex digit and would be read as part of
    // the escape.
    const Case cases[] = {
        {"inf", PutFields("u1", "musicProgress", "0", "inf")},
        {"nan", PutFields("u1", "musicProgress", "0", "nan")},
        {"-inf", PutFields("u1", "musicProgress", "0", "-inf")},
        {"beyond a float", PutFields("u1", "musicProgress", "0", "1e39")},
        {"uid not UTF-8", PutFields("u\xff\xfe", "goldCnt", "5")},
        {"uid a lone continuation byte", PutFields("\x80", "goldCnt", "5")},
        {"uid an encoded surrogate", PutFields("\xed\xa0\x80", "goldCnt", "5")},
        {"uid with a NUL", PutFields(std::string("u\0v", 3), "goldCnt", "5")},
        {"key not UTF-8", PutFields("u1", "gold\xc3", "5")},
        {"value not UTF-8", PutFields("u1", "GoogleMail", "0", "0",
                                      "a\xc0\xaf"
                                      "b")},
        {"uid too long", PutFields(std::string(129, 'u'), "goldCnt", "5")},
        {"value too long", PutFields("u1", "GoogleMail", "0", "0", longText)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto res = Raw("/putData", c.fields);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 400);
        EXPECT_EQ(res->body, R"({"result":3})");
        // cpp-httplib can report an exception from a handler in a header with this word in its
        // name. Its absence shows that the value was turned down by a check and not by something
        // that threw.
        for (const auto& [name, value] : res->headers) {
            EXPECT_EQ(name.find("EXCEPTION"), std::string::npos) << name << ": " << value;
        }
    }
    // No bad value was stored, not even in part.
    EXPECT_FALSE(store->Get("u1", "musicProgress"));
    EXPECT_FALSE(store->Get("u1", "GoogleMail"));
    // Later writes, from anyone, are stored and answered.
    const auto res = Raw("/putData", PutFields("u2", "goldCnt", "7", "0.5", "名字"));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // One row holds the number and the text together, and text outside ASCII arrives unchanged.
    EXPECT_EQ(store->Get("u2", "goldCnt")->intValue, 7);
    EXPECT_EQ(store->Get("u2", "goldCnt")->strValue, "名字");
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "game server: refused path=/putData reason=\"not UTF-8 text\" status=400 result=3 count=1"));
}

TEST_F(GameServerTest, AUserBeyondTheRateIsAnswered429UntilTheBucketRefills) {
    // Gives -1 when there was no reply, which no expected status equals.
    const auto get = [&](const std::string& uid) {
        const auto res = Raw("/getData", {{"gameid", "1"}, {"strKey", "goldCnt"}, {"uid", uid}});
        return res ? res->status : -1;
    };
    // The clock stands still during the loop, so nothing is refilled and the burst of 20 is used
    // up exactly.
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(get("u1"), 200) << i;
    }
    EXPECT_EQ(get("u1"), 429);
    EXPECT_EQ(Raw("/getData", {{"gameid", "1"}, {"strKey", "goldCnt"}, {"uid", "u1"}})->body,
              R"({"result":6})");
    // Another user has a bucket of their own; a second later one more request goes through.
    EXPECT_EQ(get("u2"), 200);
    // One second at 60 a minute brings back one request: the next call passes and the one after it
    // is refused again.
    now += 1;
    EXPECT_EQ(get("u1"), 200);
    EXPECT_EQ(get("u1"), 429);
}

TEST_F(GameServerTest, SlowConnectionsDoNotHoldUpANormalRequest) {
    // Twenty clients that send half a request line and then nothing.
    std::vector<int> slow;
    for (int i = 0; i < 20; ++i) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(server->port()));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
        // These 17 bytes have no line end, so the server goes on waiting for the rest of the
        // request line.
        ASSERT_EQ(send(fd, "GET /getData?uid=", 17, 0), 17);
        slow.push_back(fd);
    }
    httplib::Client raw("127.0.0.1", server->port());
    // The limit for the normal request: if the silent connections held the server up for 10
    // seconds, res would be empty and the test would fail.
    raw.set_read_timeout(10, 0);
    const auto res = raw.Get(testsupport::SignedQuery(
        "/getData", kPrefix, {{"gameid", "1"}, {"strKey", "goldCnt"}, {"uid", "u1"}}));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    // The server lets a silent client go after its read time-out: the connection closes.
    timeval wait{30, 0};
    // With this time-out recv returns -1 after 30 seconds instead of blocking for good, so a
    // connection that stays open fails the test and does not hang it.
    setsockopt(slow.front(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    char buf[512];
    ssize_t got = 0;
    // Reads past anything the server may send before closing. The loop ends with 0 for a closed
    // connection and -1 for an error or the time-out.
    while ((got = recv(slow.front(), buf, sizeof buf, 0)) > 0) {
    }
    EXPECT_EQ(got, 0) << "still open after 30 s";
    // Closed only here, so that all twenty were still open while the normal request was served.
    for (const int fd : slow) {
        close(fd);
    }
}

namespace {

// A store that fails in a way no store should: by throwing, with text that must not reach a client.
class ThrowingStore final : public ServerStore {
public:
    // As it is marked noreturn, the overrides need no return statement. The text holds a user id
    // and a path, the kind of detail that the test then looks for in the reply.
    [[noreturn]] static void Throw() { throw std::runtime_error("internal detail u1 /var/lib/x"); }
    Outcome Get(const std::string&, const std::string&, std::optional<Value>&) override { Throw(); }
    Outcome Put(const std::string&, const std::string&, const Value&) override { Throw(); }
    Outcome Add(Board, int, int, int&, const Seen*) override { Throw(); }
    Outcome AddVote(const std::string&, int, int, const Seen&, int&, bool&) override { Throw(); }
    Outcome IsVoteCounted(const std::string&, const std::string&, bool&) override { Throw(); }
    Outcome Ranking(Board, std::vector<std::pair<int, int>>&) override { Throw(); }
    Outcome TouchDevice(const Seen&) override { Throw(); }
    Outcome GetDevice(const std::string&, std::optional<Device>&) override { Throw(); }
    Outcome HasUser(const std::string&, bool&) override { Throw(); }
    Outcome Import(const Snapshot&, const std::string&) override { Throw(); }
};

} // namespace

TEST(GameServerFailure, AnExceptionIsAnswered500WithoutItsText) {
    engine::LogCapture log;
    // The log and the store are declared before the server and so outlive it.
    ThrowingStore store;
    GameServer::Options options;
    options.signForward = kPrefix;
    GameServer server(store, options);
    ASSERT_TRUE(server.Start());
    httplib::Client raw("127.0.0.1", server.port());
    const auto res = raw.Get(testsupport::SignedQuery(
        "/getData", kPrefix, {{"gameid", "1"}, {"strKey", "goldCnt"}, {"uid", "u1"}}));
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 500);
    EXPECT_EQ(res->body.find("internal detail"), std::string::npos) << res->body;
    // The headers are searched as well as the body, because cpp-httplib can put an exception's
    // text there.
    for (const auto& [name, value] : res->headers) {
        EXPECT_EQ(value.find("internal detail"), std::string::npos) << name;
    }
    // The log names the path and the status, which leaves the operator a trace although the client
    // learns nothing.
    EXPECT_TRUE(
        log.Contains(engine::LogLevel::Error, "game server: internal error path=/getData status=500"));
}

namespace {

// A server of its own with the given limits, answered by hand.
class GameServerLimits : public testing::Test {
protected:
    // Each test calls this first, with its own limits; Status and Body need the running server. A
    // failed assertion here returns from this method only, not from the test.
    void Start(rollway::server::Limits limits) {
        GameServer::Options options;
        options.signForward = kPrefix;
        options.clock = [this] { return now; };
        options.limits = std::move(limits);
        server = std::make_unique<GameServer>(*store, options);
        ASSERT_TRUE(server->Start());
    }
    // A missing reply gives -1, so it cannot be mistaken for a status the tests expect.
    int Status(const std::string& path, const std::map<std::string, std::string>& fields) {
        httplib::Client raw("127.0.0.1", server->port());
        const auto res = raw.Get(testsupport::SignedQuery(path, kPrefix, fields));
        return res ? res->status : -1;
    }
    std::string Body(const std::string& path, const std::map<std::string, std::string>& fields) {
        httplib::Client raw("127.0.0.1", server->port());
        const auto res = raw.Get(testsupport::SignedQuery(path, kPrefix, fields));
        return res ? res->body : "";
    }

    engine::LogCapture log;
    int64_t now = 1'700'000'000;
    std::unique_ptr<ServerStore> store = rollway::server::OpenSqliteStore("");
    std::unique_ptr<GameServer> server;
};

} // namespace

TEST_F(GameServerLimits, VotesGoOnlyToCountriesOfTheTableUpToTheLargestVoteAndTheRankingIsBounded) {
    rollway::server::Limits limits;
    // Four countries may be voted for but only three rows are shown, so the ranking has to leave
    // one of them out.
    limits.countries = {101, 102, 103, 104};
    limits.maxVote = 500;
    limits.rankRows = 3;
    Start(limits);
    const auto vote = [&](const std::string& country, const std::string& tickets) {
        return Status("/vote", {{"country", country}, {"tickets", tickets}, {"uid", "u1"}});
    };
    EXPECT_EQ(vote("999", "1"), 400);
    EXPECT_EQ(vote("101", "501"), 400);
    // The largest 32-bit int: added to any total above zero it would overflow.
    EXPECT_EQ(vote("101", "2147483647"), 400);
    for (const auto& [country, tickets] :
         {std::pair{"101", "500"}, {"102", "40"}, {"103", "30"}, {"104", "20"}}) {
        // The first vote is exactly the maximum of 500, which is still allowed; 501 was refused
        // above.
        EXPECT_EQ(vote(country, tickets), 200) << country;
    }
    // The very same signed vote again (a retry or a replay) is answered and not added twice.
    EXPECT_EQ(vote("104", "20"), 200);
    // Still 20 and not 40. The fields are the same as before, hence the signature too, and that is
    // how the repeat is recognised.
    EXPECT_EQ(store->Tickets().back(), (std::pair<int, int>{104, 20}));
    // A row the store holds for a country the table lacks (from an older server) is not shown.
    store->AddTickets(555, 100000);
    const auto ranking = engine::ParseJson(Body("/rankInfo", {{"reqtype", "1"}, {"uid", "u1"}}));
    ASSERT_TRUE(ranking);
    // The list is JSON text inside a JSON field, so it has to be parsed a second time.
    const auto rows = engine::ParseJson((*ranking)["countryTickets"].get<std::string>());
    // Country 555 leads with 100000 tickets, yet 101, 102 and 103 are the rows shown. Countries
    // outside the table must be dropped before the list is cut to three; the other way round only
    // two rows would be left.
    ASSERT_EQ(rows->size(), 3u);
    EXPECT_EQ((*rows)[0]["Country"], 101);
    EXPECT_EQ((*rows)[2]["Country"], 103);
    // Hidden rows are kept in the store: the four countries and 555.
    EXPECT_EQ(store->Tickets().size(), 5u);
    EXPECT_TRUE(log.Contains(
        engine::LogLevel::Warning,
        "game server: refused path=/vote reason=\"vote too large\" status=400 result=3 count=1"));
}

TEST_F(GameServerLimits, KeysOutsideTheProfileAndNewUsersPastTheAddressesShareAreRefused) {
    rollway::server::Limits limits;
    // With zero here the calls below are not held back by the rate per user, so a 429 comes from
    // the share of new users.
    limits.requestsPerMinute = 0;
    limits.newIdsPerMinute = 60;
    // Three new users may come at once, and one more each second after that.
    limits.newIdsBurst = 3;
    Start(limits);
    using testsupport::PutFields;
    // A refused key must not use up the share. If it did, u1 would count here and again on the
    // next line, and u3 would already be one too many.
    EXPECT_EQ(Status("/putData", PutFields("u1", "somethingElse", "1")), 400);
    EXPECT_EQ(Status("/putData", PutFields("u1", "isNewInstall", "1")), 200);
    EXPECT_EQ(Status("/putData", PutFields("u1", "goldCnt", "5")), 200);
    EXPECT_FALSE(store->Get("u1", "somethingElse"));
    // Two more new users, then one too many; a user the store knows is never held back by it.
    EXPECT_EQ(Status("/putData", PutFields("u2", "goldCnt", "5")), 200);
    EXPECT_EQ(Status("/putData", PutFields("u3", "goldCnt", "5")), 200);
    EXPECT_EQ(Status("/putData", PutFields("u4", "goldCnt", "5")), 429);
    // The share is empty at this point, but u1 has stored values and so is not new.
    EXPECT_EQ(Status("/putData", PutFields("u1", "shieldCnt", "2")), 200);
    EXPECT_FALSE(store->Get("u4", "goldCnt"));
    // One second restores one place, which u4 then takes.
    now += 1;
    EXPECT_EQ(Status("/putData", PutFields("u4", "goldCnt", "5")), 200);
}

TEST_F(GameServerLimits, ManyUserIdsFromOneAddressShareItsRate) {
    rollway::server::Limits limits;
    limits.requestsPerMinute = 60;
    // Each id below sends one request, so no user comes near this burst; only the address can run
    // out.
    limits.burst = 5;
    limits.addressRequestsPerMinute = 60;
    limits.addressBurst = 10;
    Start(limits);
    int refused = 0;
    for (int i = 0; i < 30; ++i) {
        refused += Status("/getData",
                          {{"gameid", "1"}, {"strKey", "goldCnt"}, {"uid", "u" + std::to_string(i)}}) == 429;
    }
    // The address has a burst of 10 and the clock stands still, so 10 of the 30 requests pass and
    // 20 are refused.
    EXPECT_EQ(refused, 20);
}

TEST_F(GameServerLimits, BehindAProxyTheAddressItNamesIsTheOneLimited) {
    rollway::server::Limits limits;
    limits.requestsPerMinute = 0;
    limits.addressRequestsPerMinute = 60;
    limits.addressBurst = 2;
    // Every connection in this test comes from the loopback address. Only this header tells the
    // clients apart.
    limits.clientAddressHeader = "X-Real-IP";
    Start(limits);
    const auto get = [&](const std::string& client) {
        httplib::Client raw("127.0.0.1", server->port());
        const auto res =
            raw.Get(testsupport::SignedQuery("/getData", kPrefix,
                                             {{"gameid", "1"}, {"strKey", "goldCnt"}, {"uid", "u1"}}),
                    {{"X-Real-IP", client}});
        return res ? res->status : -1;
    };
    EXPECT_EQ(get("203.0.113.7"), 200);
    EXPECT_EQ(get("203.0.113.7"), 200);
    EXPECT_EQ(get("203.0.113.7"), 429);
    // Another client has its own bucket, although the connection comes from the same machine.
    EXPECT_EQ(get("198.51.100.1"), 200);
    // A list: the last entry is the one the proxy added.
    EXPECT_EQ(get("10.0.0.1, 198.51.100.1"), 200);
    // The third request for that last address, counting the one sent without a list, so its burst
    // of 2 is used up. Had the first entry been counted, this would be only its second request and
    // would pass.
    EXPECT_EQ(get("10.0.0.1, 198.51.100.1"), 429);
}

TEST_F(GameServerLimits, OnlyTheAllowedOriginsMayCallFromAnotherOriginPreflightIncluded) {
    rollway::server::Limits limits;
    // Spaces around an entry are cut off and the empty entry between two commas is dropped.
    limits.allowOrigins = rollway::server::OriginList(" https://play.example , ,https://b.example");
    ASSERT_EQ(limits.allowOrigins, (std::vector<std::string>{"https://play.example", "https://b.example"}));
    Start(limits);
    httplib::Client raw("127.0.0.1", server->port());
    const std::string query = testsupport::SignedQuery(
        "/getData", kPrefix, {{"gameid", "1"}, {"strKey", "goldCnt"}, {"uid", "u1"}});
    const httplib::Headers preflight = {{"Access-Control-Request-Method", "POST"},
                                        {"Access-Control-Request-Headers", "content-type"}};
    struct Case {
        std::string origin;
        bool allowed;
    };
    // The last origin begins with an allowed one, so a comparison by prefix would let it in; the
    // whole text has to match.
    for (const Case& c : {Case{"https://play.example", true}, Case{"https://b.example", true},
                          Case{"https://evil.example", false}, Case{"https://play.example.evil", false}}) {
        SCOPED_TRACE(c.origin);
        httplib::Headers asked = preflight;
        asked.emplace("Origin", c.origin);
        const auto options = raw.Options("/getData", asked);
        ASSERT_TRUE(options);
        EXPECT_EQ(options->status, c.allowed ? 204 : 403);
        // The allowed origin is sent back by name. A header that is absent reads as an empty
        // string, which is what a refused origin must get.
        EXPECT_EQ(options->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "");
        if (c.allowed) {
            EXPECT_NE(options->get_header_value("Access-Control-Allow-Methods").find("POST"),
                      std::string::npos);
            EXPECT_NE(options->get_header_value("Access-Control-Allow-Headers").find("Content-Type"),
                      std::string::npos);
        }
        const auto get = raw.Get(query, {{"Origin", c.origin}});
        ASSERT_TRUE(get);
        // The request itself is answered for any origin. It is the missing header that makes a
        // browser keep the reply from the page, so this is no replacement for the signature.
        EXPECT_EQ(get->status, 200);
        EXPECT_EQ(get->get_header_value("Access-Control-Allow-Origin"), c.allowed ? c.origin : "");
    }
    // Without an Origin (same origin, a program) nothing changes.
    const auto plain = raw.Get(query);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->status, 200);
    EXPECT_FALSE(plain->has_header("Access-Control-Allow-Origin"));
}

TEST_F(GameServerLimits, WithNoAllowedOriginsThereAreNoCorsHeaders) {
    // Default limits name no origins.
    Start(rollway::server::Limits{});
    httplib::Client raw("127.0.0.1", server->port());
    const auto options = raw.Options("/getData", {{"Origin", "https://play.example"}});
    ASSERT_TRUE(options);
    // Only the header is checked here; the status of the preflight is left open.
    EXPECT_FALSE(options->has_header("Access-Control-Allow-Origin"));
    const auto get =
        raw.Get(testsupport::SignedQuery("/getData", kPrefix,
                                         {{"gameid", "1"}, {"strKey", "goldCnt"}, {"uid", "u1"}}),
                {{"Origin", "https://play.example"}});
    ASSERT_TRUE(get);
    EXPECT_FALSE(get->has_header("Access-Control-Allow-Origin"));
}
