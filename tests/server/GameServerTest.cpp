// The reference game server against the game's own client.

#include "server/GameServer.h"

#include <gtest/gtest.h>

#include <httplib.h>
#include <optional>
#include <string>

#include "online/ServerDataMgr.h"
#include "platform/Log.h"
#include "platform/core/Core.h"
#include "platform/http/HttpClient.h"
#include "server/ServerStore.h"
#include "support/HttpPump.h"

using rollway::server::GameServer;
using rollway::server::ServerStore;

namespace {

constexpr const char* kPrefix = "shared-secret-";

class GameServerTest : public testing::Test {
protected:
    GameServerTest() {
        GameServer::Options options;
        options.signForward = kPrefix;
        options.sign = "sign";
        server = std::make_unique<GameServer>(store, options);
        EXPECT_TRUE(server->Start());
        engine.AddHook(client);
        mgr = engine::Node::Create("ServerDataMgr")->AddComponent<ServerDataMgr>();
        mgr->ipPort = server->Url();
        mgr->signForward = kPrefix;
        mgr->sign = "sign";
        mgr->gameId = std::to_string(1); // (a one-letter literal trips a false GCC 12 restrict warning)
        mgr->InitUid("u1");
    }
    ~GameServerTest() override { engine.RemoveHook(client); }

    template <class T> T Await(std::optional<T>& slot) {
        EXPECT_TRUE(testsupport::PumpUntil(engine, client, [&] { return slot.has_value(); }));
        return slot.value_or(T{});
    }

    engine::LogCapture log;
    ServerStore store;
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
    mgr->GetData_Int("shieldCnt", 1, [&](int v) { gold = v; });
    EXPECT_EQ(Await(gold), 1);
    mgr->InitUid("u2");
    gold.reset();
    mgr->GetData_Int("goldCnt", -1, [&](int v) { gold = v; });
    EXPECT_EQ(Await(gold), -1);
}

TEST_F(GameServerTest, ARequestWithoutTheRightSignatureIsRefusedAndStoresNothing) {
    mgr->signForward = "guessed-";
    std::optional<ServerState> saved;
    mgr->SaveData_Int("goldCnt", 999999, [&](ServerState s) { saved = s; });
    EXPECT_EQ(Await(saved), ServerState::Fail);
    EXPECT_FALSE(store.Get("u1", "goldCnt"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "game server: /putData refused: bad signature"));
    for (const auto& line : log.Formatted()) {
        EXPECT_EQ(line.find(kPrefix), std::string::npos) << line;
    }

    // By hand: no signature, two signatures, an empty user id.
    httplib::Client raw("127.0.0.1", server->port());
    EXPECT_EQ(raw.Get("/getData?gameid=1&strKey=goldCnt&uid=u1")->status, 403);
    EXPECT_EQ(raw.Get("/getData?gameid=1&strKey=goldCnt&uid=u1&sign=a&sign=b")->status, 403);
}

TEST_F(GameServerTest, VotesAddUpIntoTheCountryRanking) {
    std::optional<std::optional<CountryRankInfo>> vote;
    mgr->VoteTicket(101, 9, [&](const std::optional<CountryRankInfo>& r) { vote = r; });
    ASSERT_TRUE(Await(vote).has_value());
    vote.reset();
    mgr->VoteTicket(312, 20, [&](const std::optional<CountryRankInfo>& r) { vote = r; });
    const auto info = Await(vote);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->countryId, 312);
    EXPECT_EQ(info->rank, 1);
    EXPECT_EQ(info->tickets, 20);

    std::optional<std::optional<RankReply>> ranking;
    mgr->GetRankList(RankReqType::All, [&](const std::optional<RankReply>& r) { ranking = r; });
    const auto reply = Await(ranking);
    ASSERT_TRUE(reply.has_value());
    ASSERT_EQ(reply->RankList.size(), 2u);
    EXPECT_EQ(reply->RankList[0].Country, 312);
    EXPECT_EQ(reply->RankList[1].Country, 101);
    EXPECT_EQ(reply->RankList[1].Rank, 2);

    vote.reset();
    mgr->GetCountryRankInfo(101, [&](const std::optional<CountryRankInfo>& r) { vote = r; });
    EXPECT_EQ(Await(vote)->tickets, 9);
}
