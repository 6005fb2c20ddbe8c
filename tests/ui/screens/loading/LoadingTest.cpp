// The loading screen on a manual clock against a real web account server: when it leaves, where it
// goes, and what it does when a server or a table fails.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "support/GameServerFake.h"
#include "ui/ScreenWorld.h"
#include "ui/screens/loading/Loading.h"

using screentest::Reply;

namespace {

class LoadingTest : public screentest::ScreenTest {
protected:
    // Starts the app on the loading screen; with holdRank set the ranking waits.
    void Boot(int level = 4) {
        Seed([level](engine::Prefs& p) { p.SetInt("curLevelID", level); });
        Start();
        world->Load("Loading");
        loading = engine::FindObjectOfType<Loading>();
        ASSERT_NE(loading, nullptr);
    }
    // Game time at which the loading screen handed over to another scene.
    double RunUntilLeft(double limit = 30.0) {
        world->RunUntil([] { return engine::SceneManager::ActiveSceneName() != "Loading"; }, 1.0 / 60.0,
                        static_cast<int>(limit * 60));
        return world->Now();
    }
    Loading* loading = nullptr;
};

TEST_F(LoadingTest, LeavesWhenTheBarIsFullIfTheRankingCameEarlier) {
    holdRank = true;
    Boot();
    const double shown = world->Now();
    world->Run(2.0);
    holdRank = false;
    ASSERT_TRUE(world->RunUntil([&] { return loading->IsRequstData; }, 0.0005, 4000));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Loading");
    const double left = RunUntilLeft();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainScene");
    EXPECT_NEAR(left - shown, 5.0, 0.05);
    // The ranking reached the hub, topped up to ten and ordered by votes.
    ASSERT_EQ(world->hub->rankDataList.size(), 10u);
    EXPECT_EQ(world->hub->rankDataList[0].countryID, 101);
    EXPECT_EQ(world->hub->rankDataList[1].countryID, 102);
    EXPECT_EQ(world->hub->serverTime, 1766000000);
}

TEST_F(LoadingTest, WaitsForALateRankingAndLeavesAsSoonAsItIsHandled) {
    holdRank = true;
    Boot();
    const double shown = world->Now();
    world->Run(4.5);
    EXPECT_FALSE(loading->restoringText->node().activeInHierarchy()); // the bar is still filling
    world->Run(3.5);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Loading");
    EXPECT_EQ(loading->countDown, -1.0f);
    EXPECT_FLOAT_EQ(loading->progressBar->value(), 1.0f);
    // The bar is full and the server has not answered: the screen says it is waiting on it.
    EXPECT_TRUE(loading->restoringText->node().activeInHierarchy());
    EXPECT_EQ(loading->restoringText->text(), "Connecting…");
    holdRank = false;
    // Short frames while the reply travels: the screen leaves in the frame that handles it.
    ASSERT_TRUE(
        world->RunUntil([] { return engine::SceneManager::ActiveSceneName() != "Loading"; }, 0.0005, 8000));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainScene");
    EXPECT_NEAR(world->Now() - shown, 8.0, 0.02);
}

TEST_F(LoadingTest, AnInitThatFailsForGoodStillLeavesWithoutAServerTime) {
    // Transport errors after every retry, an error reply, and a reply that is not JSON.
    for (const auto& [status, reply] : {std::pair{500, std::string("")},
                                        {200, Reply("\"\"", "", true)},
                                        {200, std::string("<html>busy</html>")}}) {
        SCOPED_TRACE(reply);
        initStatus = status;
        initReply = reply;
        Boot();
        RunUntilLeft(40.0);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainScene");
        EXPECT_EQ(world->hub->serverTime, 0);
        EXPECT_EQ(world->hub->rankDataList.size(), 10u);
    }
    const auto seen = web.Seen();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back().path, "/getRank");
}

TEST_F(LoadingTest, ARankingThatFailsGivesTheDefaultTenAndStillLeaves) {
    rankReply = "not json";
    Boot();
    RunUntilLeft();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainScene");
    ASSERT_EQ(world->hub->rankDataList.size(), 10u);
    EXPECT_EQ(world->hub->rankDataList[0].vote, 0);
}

TEST_F(LoadingTest, GoesToTheRaceOnLevelOneAndToTheMainScreenAfterwards) {
    for (const auto& [level, scene] : {std::pair{1, "Game"}, {4, "MainScene"}}) {
        SCOPED_TRACE(level);
        Boot(level);
        RunUntilLeft();
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), scene);
        const auto& calls = world->hub->recordedAnalytics().calls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls[0].firebaseName, "EnterLoading");
        EXPECT_EQ(calls.back().firebaseName, "FinishLoading");
    }
}

TEST_F(LoadingTest, SendsInitThenGetRankWithTheScreensFields) {
    Boot();
    RunUntilLeft();
    const auto seen = web.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].path, "/init");
    EXPECT_EQ(seen[1].path, "/getRank");
    for (const auto& request : seen) {
        const auto fields = engine::ParseJson(request.jsonField);
        ASSERT_TRUE(fields && fields->is_object()) << request.jsonField;
        EXPECT_EQ((*fields)["ChannelId"], 0);
        EXPECT_EQ((*fields)["InnerVersion"], 1001);
    }
}

TEST_F(LoadingTest, TheLabelCyclesItsFourFramesEveryPointThreeSeconds) {
    holdRank = true;
    Boot();
    const double shown0 = world->Now();
    const std::vector<std::string> expected{"LOADING .", "LOADING ..", "LOADING ...", "LOADING", "LOADING ."};
    std::vector<std::string> shown;
    std::string last = loading->loadingText->text();
    world->RunUntil(
        [&] {
            if (loading->loadingText->text() != last) {
                last = loading->loadingText->text();
                shown.push_back(last);
            }
            return shown.size() == expected.size();
        },
        0.01, 300);
    EXPECT_EQ(shown, expected);
    EXPECT_NEAR(world->Now() - shown0, 5 * 0.3, 0.05);
}

TEST_F(LoadingTest, ATableThatFailedToLoadIsNamedAndNothingStarts) {
    // A copy of the shipped tables with the level table broken.
    const auto root = dir.Path() / "assets";
    const auto saved = engine::Resources::Global().Root();
    std::filesystem::create_directories(root);
    std::filesystem::copy(saved / "Cfg", root / "Cfg", std::filesystem::copy_options::recursive);
    std::ofstream(root / "Cfg" / "关卡配置表.json", std::ios::trunc) << "[{\"ID\":";
    engine::Resources::Global().SetRoot(root);
    engine::LogCapture log;
    Boot();
    ASSERT_TRUE(world->cfg->IsLoadFailed());
    world->Run(12.0);
    engine::Resources::Global().SetRoot(saved);

    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Loading");
    EXPECT_EQ(web.SeenCount(), 0u);
    EXPECT_EQ(loading->countDown, -1.0f);
    ASSERT_TRUE(loading->messageText->node().activeInHierarchy());
    EXPECT_NE(loading->messageText->text().find("Cfg/关卡配置表"), std::string::npos)
        << loading->messageText->text();
    EXPECT_FALSE(loading->loadingText->node().activeInHierarchy());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "Loading: the table Cfg/关卡配置表 failed to load; the game does not start"));
}

TEST_F(LoadingTest, ALoginOnlyRunsTheCheckAgain) {
    holdRank = true;
    Boot();
    engine::LogCapture log;
    world->hub->LoginFinish();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "IsRequstData 为 false"));
    world->Run(6.0);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Loading") << "the login is no condition for leaving";
    holdRank = false;
    RunUntilLeft();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainScene");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "进入主界面"));
}

// The page's setting for a bar that has nothing to wait for: the screen leaves once the bar is full
// and the ranking is in, whichever is later; a server that does not answer is still waited for up to
// the time limit.
class ShortBarTest : public LoadingTest {
protected:
    void SetUp() override {
        engine::Settings::Global().Set("loading.barSeconds", "0.6");
        LoadingTest::SetUp();
    }
    void TearDown() override {
        LoadingTest::TearDown();
        engine::Settings::Global().Set("loading.barSeconds", "5");
    }
};

TEST_F(ShortBarTest, LeavesOnceTheShortBarIsFullAndTheRankingIsIn) {
    Boot();
    const double shown = world->Now();
    ASSERT_TRUE(world->RunUntil([&] { return loading->IsRequstData; }, 0.0005, 4000));
    EXPECT_NEAR(RunUntilLeft() - shown, 0.6, 0.05);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainScene");
}

TEST_F(ShortBarTest, StillWaitsForASilentServerUpToTheTimeLimit) {
    holdRank = true;
    Boot();
    const double shown = world->Now();
    EXPECT_NEAR(RunUntilLeft() - shown, 10.0, 0.05);
}

// A web account server that never answers the ranking: the screen leaves with the bar full at its
// time limit, and the ranking still reaches the profile when it comes.
TEST_F(LoadingTest, LeavesAtItsTimeLimitWhenTheRankingDoesNotComeAndTakesItLater) {
    holdRank = true;
    Boot();
    const double shown = world->Now();
    const double left = RunUntilLeft();
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainScene");
    EXPECT_NEAR(left - shown, 10.0, 0.05);
    EXPECT_TRUE(world->hub->rankDataList.empty());
    holdRank = false;
    ASSERT_TRUE(world->RunUntil([&] { return !world->hub->rankDataList.empty(); }, 0.0005, 8000));
    EXPECT_EQ(world->hub->rankDataList[0].countryID, 101);
}

// A returning player's first run on a new phone whose level read is not answered yet: the screen
// waits (saying why) instead of sending them into the race on level 1, and goes to the main screen
// once the level comes; when it never comes, it goes on after its longer limit.
TEST_F(LoadingTest, WaitsForAReturningPlayersProfileBeforeChoosingTheRace) {
    for (const bool heals : {true, false}) {
        SCOPED_TRACE(heals ? "the server answers at 8 s" : "the server never answers");
        testsupport::GameServerFake game;
        game.SetInt("u1", "curLevelID", 14);
        game.Fail("/getData", "curLevelID", -1, 503);
        prefsName = heals ? "healing.db" : "never.db"; // a fresh install each time
        Start(false, game.Url());
        world->Load("Loading");
        loading = engine::FindObjectOfType<Loading>();
        ASSERT_NE(loading, nullptr);
        const double shown = world->Now();
        world->Run(6.0);
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Loading");
        ASSERT_NE(loading->restoringText.Get(), nullptr);
        EXPECT_TRUE(loading->restoringText->node().activeInHierarchy());
        EXPECT_EQ(loading->restoringText->text(), "Restoring your progress…");
        if (heals) {
            world->Run(2.0);
            game.Heal();
        }
        const double left = RunUntilLeft();
        if (heals) {
            EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainScene");
            EXPECT_EQ(world->hub->curLevelID, 14);
            EXPECT_LT(left - shown, 15.0);
        } else {
            EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
            EXPECT_NEAR(left - shown, 15.0, 0.05);
        }
        world.reset();
    }
}

} // namespace
