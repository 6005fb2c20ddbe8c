// The country competition: joining a country, voting, and the ranking built from "/getRank".

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/CfgMgr.h"
#include "engine/Device.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "online/HttpCallBackArgs.h"
#include "profile/ProfileWorld.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

using engine::LogLevel;
using testsupport::LocalHttpServer;

namespace {

// Twelve countries in table order: 101-104, 201-204, 301-304.
const std::vector<int> kTable = {101, 102, 103, 104, 201, 202, 203, 204, 301, 302, 303, 304};

// Numbers the rows from 1 in the order given, so the list states both the expected order and the
// ranks. Countries with equal votes still get ranks of their own.
std::vector<RankItemData> Rows(std::initializer_list<std::pair<int, int>> countryVotes) {
    std::vector<RankItemData> rows;
    int rank = 1;
    for (const auto& [country, votes] : countryVotes) {
        rows.emplace_back(country, votes, rank++);
    }
    return rows;
}

// hasError stands for a request that failed as such. An error told by the server is written into
// the text instead, and the two lead to different rankings.
HttpCallBackArgs Reply(const std::string& text, bool hasError = false) {
    HttpCallBackArgs args;
    args.HasError = hasError;
    args.Value = text;
    return args;
}

// An ordinary start with the game server in local mode and a web account server on 127.0.0.1.
class UserManagerCountryTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            // The inner block closes this store before Boot opens the same file through
            // ProfileWorld.
            engine::Prefs seed;
            ASSERT_TRUE(seed.Open(dir.File("prefs.db")));
            seed.SetInt("isNewInstall", 1);
            // The starting balance behind the numbers in the tests: a vote of 40 leaves 60.
            seed.SetInt("contributionScore", 100);
        }
        // The handlers read the fixture's members when a request arrives, so a test can change a
        // reply after SetUp and the next request gets it.
        web.On("/getRank", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(rankReply, "application/json");
        });
        web.On("/rank", [this](const httplib::Request&, httplib::Response& res) {
            res.status = rankStatus;
            res.set_content(rankBody, "application/json");
        });
        web.On("/init", [](const httplib::Request&, httplib::Response& res) {
            // Value is itself JSON inside a string, so the server time appears after a second
            // parse.
            res.set_content(R"({"HasError":false,"ErrorCode":0,"Value":"{\"ServerTime\":1766000000}"})",
                            "application/json");
        });
        Boot();
    }
    // The world goes first, while the server and the folder it uses still exist.
    void TearDown() override { world.reset(); }

    // Starts the app, or restarts it on the same store file. hub and cfg are set anew each time,
    // so a pointer or an event connection to the old hub says nothing about the new one.
    void Boot() {
        // The old world must be gone before the new one is built. Plain assignment would construct
        // the new one first, and the old destructor would then close the PlayerPrefs that the new
        // one had just opened.
        world.reset();
        // An empty server address puts the game server client in local mode, so the requests seen
        // by web are those of the web account side.
        world = std::make_unique<ProfileWorld>(dir.File("prefs.db"), "");
        cfg = engine::Node::Create("CfgMgr", nullptr)->AddComponent<CfgMgr>();
        // Replaces whatever the table holds with the twelve known rows, because the topping up of
        // rankings follows the table's order.
        cfg->countryNameCfgDic.Clear();
        for (int id : kTable) {
            auto row = std::make_shared<CountryNameCfg>();
            row->id = id;
            row->name = "Country " + std::to_string(id);
            cfg->countryNameCfgDic.Add(id, row);
        }
        hub = world->hub;
        // The address, the table and the server time are in place before world->Boot runs the
        // first frame, since a journalled vote may be sent again during the start.
        hub->Http->m_WebAccountUrl = web.BaseUrl();
        // As the loading screen's "/init" leaves it.
        hub->serverTime = serverTimeAtStart;
        world->Boot();
    }

    // Requests for one path, in order of arrival. They add up over restarts within a test, because
    // web outlives each world.
    std::vector<testsupport::SeenRequest> Seen(const std::string& path) const {
        std::vector<testsupport::SeenRequest> out;
        for (const auto& request : web.Seen()) {
            if (request.path == path) {
                out.push_back(request);
            }
        }
        return out;
    }

    testsupport::TempDir dir;
    engine::LogCapture log;
    LocalHttpServer web;
    std::string rankReply = R"({"HasError":false,"ErrorCode":0,"Value":"","Ranks":[]})";
    int rankStatus = 200;
    std::string rankBody = R"({"HasError":false,"ErrorCode":0,"Value":""})";
    // Zero stands for a server time not known yet, which makes a vote ask "/init" first.
    int64_t serverTimeAtStart = 1766000000;
    std::unique_ptr<ProfileWorld> world;
    CfgMgr* cfg = nullptr;
    UserManager* hub = nullptr;
};

} // namespace

TEST_F(UserManagerCountryTest, TheRankingFromAReplyIsOrderedAndToppedUpFromTheTable) {
    struct Case {
        const char* name;
        HttpCallBackArgs args;
        std::vector<RankItemData> expected;
    };
    // The first ten countries of the table, with no votes: what a reply without a usable ranking gives.
    const auto defaultTen = Rows(
        {{101, 0}, {102, 0}, {103, 0}, {104, 0}, {201, 0}, {202, 0}, {203, 0}, {204, 0}, {301, 0}, {302, 0}});
    // Country 0 is dropped, the rest is sorted by votes, highest first, and missing countries
    // follow from the table with no votes until there are ten. In the first case 101, 302 and 203
    // remain, and seven are added from 102 to 301. Ten is a minimum, not a limit, as the twelve
    // countries show. An error told by the server empties the list, while a failed request or an
    // unusable reply gives the default ten.
    const Case cases[] = {
        {"four countries, one of them none",
         Reply(
             R"({"HasError":false,"Ranks":[{"CountryType":203,"Integral":5},{"CountryType":0,"Integral":99},)"
             R"({"CountryType":101,"Integral":70},{"CountryType":302,"Integral":12}]})"),
         Rows({{101, 70},
               {302, 12},
               {203, 5},
               {102, 0},
               {103, 0},
               {104, 0},
               {201, 0},
               {202, 0},
               {204, 0},
               {301, 0}})},
        {"twelve countries are all kept",
         Reply(
             R"({"HasError":false,"Ranks":[)"
             R"({"CountryType":101,"Integral":1},{"CountryType":102,"Integral":2},{"CountryType":103,"Integral":3},)"
             R"({"CountryType":104,"Integral":4},{"CountryType":201,"Integral":5},{"CountryType":202,"Integral":6},)"
             R"({"CountryType":203,"Integral":7},{"CountryType":204,"Integral":8},{"CountryType":301,"Integral":9},)"
             R"({"CountryType":302,"Integral":10},{"CountryType":303,"Integral":11},{"CountryType":304,"Integral":12}]})"),
         Rows({{304, 12},
               {303, 11},
               {302, 10},
               {301, 9},
               {204, 8},
               {203, 7},
               {202, 6},
               {201, 5},
               {104, 4},
               {103, 3},
               {102, 2},
               {101, 1}})},
        {"equal votes keep the reply's order",
         Reply(
             R"({"HasError":false,"Ranks":[{"CountryType":302,"Integral":50},{"CountryType":201,"Integral":50},)"
             R"({"CountryType":104,"Integral":60}]})"),
         Rows({{104, 60},
               {302, 50},
               {201, 50},
               {101, 0},
               {102, 0},
               {103, 0},
               {202, 0},
               {203, 0},
               {204, 0},
               {301, 0}})},
        {"no Ranks member", Reply(R"({"HasError":false,"ErrorCode":0,"Value":""})"), defaultTen},
        {"an error reply",
         Reply(R"({"HasError":true,"ErrorCode":3,"Ranks":[{"CountryType":101,"Integral":1}]})"),
         {}},
        {"a failed request", Reply("connection refused", true), defaultTen},
        {"not JSON", Reply("<html>502</html>"), defaultTen},
        {"Ranks that are not entries",
         Reply(R"({"HasError":false,"Ranks":[{"CountryType":"101","Integral":1}]})"), defaultTen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int refreshes = 0;
        // The connection ends with the iteration, so each counter sees the refreshes of its own
        // case.
        engine::ScopedConnection connection = hub->OnRefreshRankInfoEvent.Connect([&] { ++refreshes; });
        HttpCallBackArgs args = c.args;
        hub->OnWebResponseRankList(args);
        // The hub still holds the previous case's list at this point, so this also shows that a
        // reply replaces the ranking and does not add to it. The refresh event comes once even
        // when the list ends up empty.
        EXPECT_EQ(hub->rankDataList, c.expected);
        EXPECT_EQ(refreshes, 1);
    }
}

TEST_F(UserManagerCountryTest, TheRankingReplyIsLoggedEntryByEntry) {
    const std::string text = R"({"HasError":false,"Ranks":[{"CountryType":312,"Integral":70}]})";
    HttpCallBackArgs args = Reply(text);
    // The comparison below is exact, so lines logged during the start must go first.
    log.Clear();
    hub->OnWebResponseRankList(args);
    EXPECT_EQ(log.Formatted(),
              (std::vector<std::string>{"[E] =====================", "[E] =====================" + text,
                                        "[E] retValue.Value=====================" + text,
                                        "[E] rankList.Ranks312", "[E] rankList.Ranks70"}));

    // The loading screen's use of the same rule logs nothing.
    log.Clear();
    // The second argument turns the logging off; the result follows the same rule. Country 312 is
    // not in the table but is kept, and nine table rows bring the list to ten.
    const RankList quiet = UserManager::BuildRankList(args, false);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(quiet.Ranks.size(), 10u);
}

TEST_F(UserManagerCountryTest, SetRankListWithFewerCountriesThanTheTableNeedsNoPadding) {
    // The default list is read from the live table, so an empty table gives an empty list. Topping
    // up then stops at what there is: two countries stay two, sorted with 9 votes before 3.
    cfg->countryNameCfgDic.Clear();
    EXPECT_TRUE(UserManager::DefaultRankList().Ranks.empty());
    hub->SetRankList(RankList{{{101, 3}, {102, 9}}});
    EXPECT_EQ(hub->rankDataList, Rows({{102, 9}, {101, 3}}));
}

TEST_F(UserManagerCountryTest, AVoteSpendsTheScoreFirstThenAsksAndRefreshesTheRanking) {
    rankReply = R"({"HasError":false,"Ranks":[{"CountryType":205,"Integral":40}]})";
    std::vector<std::string> order;
    // Notes the vote count at the moment of the event. "with votes 40" shows that the count is
    // raised before the score change is announced, so a listener sees both new values.
    engine::ScopedConnection c1 = hub->OnChangeContributionScoreEvent.Connect([&](int change) {
        order.push_back("score " + std::to_string(change) + " with votes " +
                        std::to_string(hub->haveVoteCnt));
    });
    engine::ScopedConnection c2 = hub->OnRefreshRankInfoEvent.Connect([&] { order.push_back("ranking"); });

    // Runs no frame, so the checks up to Settle describe what the call does at once: 100 - 40 = 60
    // in the score, 40 in the votes, both in the store, and one journal entry.
    hub->VoteCountry(205, 40);
    EXPECT_EQ(hub->contributionScore, 60);
    EXPECT_EQ(hub->haveVoteCnt, 40);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("contributionScore"), 60);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("haveVoteCnt"), 40);
    // Journalled and on disk before the first attempt.
    const auto journal = UserManager::ReadVoteJournal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].country, 205);
    EXPECT_EQ(journal[0].amount, 40);
    EXPECT_TRUE(journal[0].voteId.starts_with(engine::Device::Global().UniqueDeviceId() + "-"));
    // The store is already flushed, so a crash before the answer loses neither the spent score nor
    // the record needed to send the vote again.
    EXPECT_FALSE(engine::PlayerPrefs::Installed()->HasPendingChanges());
    // Covers two requests in a row: "/rank" is answered, then "/getRank" is asked and its reply
    // raises the ranking event.
    ASSERT_TRUE(world->Settle());

    EXPECT_EQ(order, (std::vector<std::string>{"score -40 with votes 40", "ranking"}));
    const auto rank = Seen("/rank");
    ASSERT_EQ(rank.size(), 1u);
    const auto posted = engine::ParseJson(rank[0].jsonField);
    ASSERT_TRUE(posted);
    EXPECT_EQ((*posted)["Country"], 205);
    EXPECT_EQ((*posted)["AddIntegral"], 40);
    // The id sent must be the journalled one, because a repeat after a restart is recognised by
    // it. The journal was read before Settle, which empties it.
    EXPECT_EQ((*posted)["voteId"], journal[0].voteId);
    // The order of the members is part of the check: Country first, voteId third.
    EXPECT_EQ(posted->begin().key(), "Country");
    EXPECT_EQ(std::next(posted->begin(), 2).key(), "voteId");
    EXPECT_TRUE(UserManager::ReadVoteJournal().empty()) << "answered, so out of the journal";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "5555555555555555"));
    const auto getRank = Seen("/getRank");
    ASSERT_EQ(getRank.size(), 1u);
    const auto asked = engine::ParseJson(getRank[0].jsonField);
    EXPECT_EQ((*asked)["ChannelId"], 0);
    EXPECT_EQ((*asked)["InnerVersion"], 1001);
    // 40 votes put 205 ahead of the countries added from the table with none.
    EXPECT_EQ(hub->rankDataList.front(), RankItemData(205, 40, 1));
}

TEST_F(UserManagerCountryTest, AVoteLargerThanTheScoreOrBelowZeroDoesNothing) {
    hub->ChangeContributionScore(-70); // 30 left
    int events = 0;
    // Connected after the score was lowered, so the count covers the votes alone.
    engine::ScopedConnection connection = hub->OnChangeContributionScoreEvent.Connect([&](int) { ++events; });
    // 40 is more than the 30 left, and -5 would raise the score if it were subtracted. Both are
    // turned down before an event, a journal entry or a request.
    hub->VoteCountry(101, 40);
    hub->VoteCountry(101, -5);
    // Gives a request time to go out, so the zero count below means that none was made.
    world->Run(0.5);
    EXPECT_EQ(hub->contributionScore, 30);
    EXPECT_EQ(hub->haveVoteCnt, 0);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(web.SeenCount(), 0u);

    hub->VoteCountry(101, 30); // the whole score may be spent
    EXPECT_EQ(hub->contributionScore, 0);
}

// Only the server's refusal gives a vote back; a reply that says nothing about it keeps it journalled.
TEST_F(UserManagerCountryTest, OnlyARefusalGivesTheVoteBackAndTellsThePlayerWhy) {
    // The hint's text is looked up in the table by this id, so the row has to exist before the
    // first refusal.
    auto word = std::make_shared<UIWordCfg>();
    word->id = UserManager::kVoteUnavailableWordId;
    word->Word = "Voting is not available right now";
    cfg->uiWordCfgDic.Add(word->id, word);
    struct Case {
        const char* name;
        int status;
        const char* body;
        bool refused;
    };
    // Neither the status nor HasError decides alone. A 200 with HasError is a refusal, while a 503
    // with HasError is not, and a 502 page is no answer from the game's server at all.
    const Case cases[] = {
        {"out of the clock window", 403, R"({"HasError":true,"ErrorCode":3,"Value":""})", true},
        {"a refusal on a success status", 200, R"({"HasError":true,"ErrorCode":1,"Value":""})", true},
        {"a gateway's page, not the server's answer", 502, "<html>bad gateway</html>", false},
        {"the server could not reach its store", 503, R"({"HasError":true,"ErrorCode":5,"Value":""})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Brings the hub back to a score of 100, no votes and an empty journal. Both Change calls
        // take a difference, so after a case that kept its vote they add 40 and take 40 away. This
        // comes before the connections, so it leaves no trace in seen.
        engine::PlayerPrefs::DeleteKey(UserManager::kVoteJournalKey);
        hub->ChangeContributionScore(100 - hub->contributionScore);
        hub->ChangeHaveVoteCnt(-hub->haveVoteCnt);
        rankStatus = c.status;
        rankBody = c.body;
        std::vector<std::string> seen;
        engine::ScopedConnection score = hub->OnChangeContributionScoreEvent.Connect(
            [&](int change) { seen.push_back("score " + std::to_string(change)); });
        engine::ScopedConnection votes = hub->OnChangeHaveVoteCntEvent.Connect(
            [&](int change) { seen.push_back("votes " + std::to_string(change)); });
        engine::ScopedConnection hint =
            hub->OnHintEvent.Connect([&](const std::string& text) { seen.push_back("hint " + text); });

        hub->VoteCountry(205, 40);
        world->Run(12.0); // every retry
        ASSERT_TRUE(world->Settle());
        if (c.refused) {
            // The vote is booked first and undone later in reverse order: score +40, then votes
            // -40. The hint comes last, when the numbers are right again.
            EXPECT_EQ(seen, (std::vector<std::string>{"votes 40", "score -40", "score 40", "votes -40",
                                                      "hint Voting is not available right now"}));
            EXPECT_EQ(engine::PlayerPrefs::GetInt("contributionScore"), 100);
            EXPECT_EQ(engine::PlayerPrefs::GetInt("haveVoteCnt"), 0);
            EXPECT_TRUE(UserManager::ReadVoteJournal().empty());
        } else {
            // Without a clear refusal the vote may have been counted, so the score stays spent and
            // the entry waits in the journal for the next start.
            EXPECT_EQ(seen, (std::vector<std::string>{"votes 40", "score -40"}));
            EXPECT_EQ(hub->contributionScore, 60);
            EXPECT_EQ(UserManager::ReadVoteJournal().size(), 1u);
        }
        EXPECT_FALSE(engine::PlayerPrefs::Installed()->HasPendingChanges());
    }
    // Over all four cases no vote was accepted, so no new ranking was asked for.
    EXPECT_TRUE(Seen("/getRank").empty());
}

TEST_F(UserManagerCountryTest, AJournalledVoteIsSentAgainWithItsIdAtTheNextStart) {
    rankStatus = 502;
    rankBody = "lost";
    hub->VoteCountry(205, 40);
    // Long enough for more than one attempt, too short for the retries to run out.
    world->Run(1.0); // a quit between the retries
    const std::string id = UserManager::ReadVoteJournal().at(0).voteId;
    // Changed while no frame runs, so the old world can't send the vote to the recovered server.
    // The new world has to do it from the journal.
    rankStatus = 200;
    rankBody = R"({"HasError":false,"ErrorCode":0,"Value":""})";
    Boot();
    ASSERT_TRUE(world->Settle());
    const auto rank = Seen("/rank");
    // At least two attempts before the restart and one after it.
    ASSERT_GE(rank.size(), 3u);
    EXPECT_EQ((*engine::ParseJson(rank.back().jsonField))["voteId"], id);
    EXPECT_TRUE(UserManager::ReadVoteJournal().empty());
    // The score was taken when the vote was made; sending it again must not take it a second time.
    EXPECT_EQ(hub->contributionScore, 60);
    EXPECT_EQ(hub->haveVoteCnt, 40);

    // A refusal at a later start gives the score back; the next vote has a new id.
    hub->VoteCountry(101, 10);
    const std::string next = UserManager::ReadVoteJournal().back().voteId;
    EXPECT_NE(next, id);
}

TEST_F(UserManagerCountryTest, AJournalledVoteRefusedAtTheNextStartIsGivenBack) {
    rankStatus = 502;
    hub->VoteCountry(205, 40);
    // No frame has run since the vote, so what reached the disk within VoteCountry is all the next
    // start has.
    world.reset(); // killed before any answer
    rankStatus = 403;
    rankBody = R"({"HasError":true,"ErrorCode":2,"Value":""})";
    Boot();
    world->Run(12.0);
    ASSERT_TRUE(world->Settle());
    // The restart loads 60 from the store, and the refusal adds the journalled 40 back.
    EXPECT_EQ(hub->contributionScore, 100);
    EXPECT_EQ(hub->haveVoteCnt, 0);
    EXPECT_TRUE(UserManager::ReadVoteJournal().empty());
}

TEST_F(UserManagerCountryTest, WithoutTheServerTimeAVoteAsksInitFirstAndIsSignedWithItsTime) {
    serverTimeAtStart = 0;
    // A second start, this time without a server time. The first one sent nothing, so the list of
    // paths below holds the requests of this world alone.
    Boot();
    hub->VoteCountry(205, 40);
    ASSERT_TRUE(world->Settle());
    // A reply can lead to the next request in a later frame. These frames let it begin before the
    // second Settle waits for it.
    world->Run(0.1);
    ASSERT_TRUE(world->Settle());
    std::vector<std::string> paths;
    for (const auto& request : web.Seen()) {
        paths.push_back(request.path);
    }
    EXPECT_EQ(paths, (std::vector<std::string>{"/init", "/rank", "/getRank"}));
    const auto rank = Seen("/rank");
    ASSERT_EQ(rank.size(), 1u);
    // At least the time from "/init", as the clock may have moved on before the vote was signed.
    EXPECT_GE((*engine::ParseJson(rank[0].jsonField))["t"].get<int64_t>(), 1766000000);
    EXPECT_EQ(hub->serverTime, 1766000000);
}

TEST_F(UserManagerCountryTest, AJoinedCountryIsAnnouncedAndSurvivesARestart) {
    std::vector<int> joined;
    engine::ScopedConnection connection =
        hub->OnShowJoinCountryBoxEvent.Connect([&](int id) { joined.push_back(id); });
    hub->SelectedCountry(312);
    EXPECT_EQ(hub->myCountryID(), 312);
    // Announced once, with the id of the country joined.
    EXPECT_EQ(joined, std::vector<int>{312});
    EXPECT_TRUE(log.Contains(LogLevel::Info, "****************************312****************************"));

    // The new hub knows the country from the store alone, since nothing selects it again.
    Boot();
    EXPECT_EQ(hub->myCountryID(), 312);
}
