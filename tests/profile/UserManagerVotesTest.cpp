// Votes against the reference web account server behind a loopback proxy that can lose its replies:
// a vote is counted once however many times it is sent, and its score is never lost.

#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>

#include "config/CfgMgr.h"
#include "engine/store/Prefs.h"
#include "profile/ProfileWorld.h"
#include "server/ServerStore.h"
#include "server/WebAccountServer.h"
#include "support/LocalHttpServer.h"
#include "support/TempDir.h"

using rollway::server::ServerStore;
using rollway::server::WebAccountServer;

namespace {

constexpr int64_t kServerTime = 1'766'000'000;

class UserManagerVotesTest : public ::testing::Test {
protected:
    void SetUp() override {
        {
            engine::Prefs seed;
            ASSERT_TRUE(seed.Open(dir.File("prefs.db")));
            seed.SetInt("isNewInstall", 1);
            seed.SetInt("contributionScore", 100);
        }
        StartServer();
        // Every request goes through to the server; while loseReplies holds, what the server said
        // about a vote never comes back (a gateway error in its place).
        for (const char* path : {"/init", "/getRank", "/rank"}) {
            proxy.On(path, [this, path = std::string(path)](const httplib::Request& req,
                                                            httplib::Response& res) {
                httplib::Client client("127.0.0.1", server->port());
                const auto answer = client.Post(path, httplib::Params{{"json", req.get_param_value("json")}});
                if (path == "/rank") {
                    ++rankAttempts;
                }
                if (!answer || (path == "/rank" && loseReplies)) {
                    res.status = 502;
                    res.set_content("bad gateway", "text/plain");
                    return;
                }
                res.status = answer->status;
                res.set_content(answer->body, "application/json");
            });
        }
        Boot();
    }
    void TearDown() override { world.reset(); }

    // The server's next start on the same file.
    void StartServer() {
        server.reset();
        store.reset();
        store = rollway::server::OpenSqliteStore(dir.File("servers.sqlite"));
        ASSERT_TRUE(store);
        WebAccountServer::Options options;
        options.clock = [] { return kServerTime; };
        server = std::make_unique<WebAccountServer>(*store, options);
        ASSERT_TRUE(server->Start());
    }

    void Boot() {
        world.reset();
        world = std::make_unique<ProfileWorld>(dir.File("prefs.db"), "");
        engine::Node::Create("CfgMgr", nullptr)->AddComponent<CfgMgr>();
        hub = world->hub;
        hub->Http->m_WebAccountUrl = proxy.BaseUrl();
        hub->serverTime = kServerTime;
        world->Boot();
    }

    int Total(int country) {
        for (const auto& [id, total] : store->Integrals()) {
            if (id == country) {
                return total;
            }
        }
        return 0;
    }

    testsupport::TempDir dir;
    std::unique_ptr<ServerStore> store;
    std::unique_ptr<WebAccountServer> server;
    testsupport::LocalHttpServer proxy;
    std::atomic<bool> loseReplies{false};
    std::atomic<int> rankAttempts{0};
    std::unique_ptr<ProfileWorld> world;
    UserManager* hub = nullptr;
};

} // namespace

TEST_F(UserManagerVotesTest, AVoteWhoseRepliesAreAllLostIsCountedOnceAndNeverGivenBack) {
    loseReplies = true;
    hub->VoteCountry(205, 40);
    world->Run(12.0);
    ASSERT_TRUE(world->Settle());
    EXPECT_EQ(rankAttempts, 4);
    EXPECT_EQ(Total(205), 40) << "four attempts, one vote";
    EXPECT_EQ(hub->contributionScore, 60);
    EXPECT_EQ(hub->haveVoteCnt, 40);
    ASSERT_EQ(UserManager::ReadVoteJournal().size(), 1u);

    // The next start, with a restarted server: the vote is sent again, known, and leaves the journal.
    loseReplies = false;
    StartServer();
    Boot();
    ASSERT_TRUE(world->Settle());
    EXPECT_EQ(rankAttempts, 5);
    EXPECT_EQ(Total(205), 40);
    EXPECT_TRUE(UserManager::ReadVoteJournal().empty());
    EXPECT_EQ(hub->contributionScore, 60);
    EXPECT_EQ(hub->haveVoteCnt, 40);
}

TEST_F(UserManagerVotesTest, AQuitDuringTheRetriesKeepsTheVoteForTheNextStartWhichCountsItOnce) {
    loseReplies = true;
    hub->VoteCountry(205, 40);
    world->Run(4.0); // two attempts, both counted as one, then the player quits
    world.reset();
    EXPECT_GE(rankAttempts, 2);
    EXPECT_EQ(Total(205), 40);

    loseReplies = false;
    Boot();
    ASSERT_TRUE(world->Settle());
    EXPECT_EQ(Total(205), 40);
    EXPECT_TRUE(UserManager::ReadVoteJournal().empty());
    EXPECT_EQ(hub->contributionScore, 60);

    // A vote the server never had counts at the next start, once.
    loseReplies = true;
    server->Stop();
    hub->VoteCountry(312, 30);
    world->Run(12.0);
    ASSERT_TRUE(world->Settle());
    loseReplies = false;
    StartServer();
    Boot();
    ASSERT_TRUE(world->Settle());
    EXPECT_EQ(Total(312), 30);
    EXPECT_EQ(hub->contributionScore, 30);
    EXPECT_TRUE(UserManager::ReadVoteJournal().empty());
}
