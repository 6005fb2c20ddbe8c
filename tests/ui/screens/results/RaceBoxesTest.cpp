// Scripted races that reach each box of the race screen, the boxes' figures and buttons, the gold
// doubling, and the multiplier dial over many seeded rolls.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "ui/kit/UiKit.h"
#include "ui/screens/country/VoteBoxPanel.h"
#include "ui/screens/race/RaceScreenWorld.h"
#include "ui/screens/results/ClockWheel.h"
#include "ui/screens/results/FailBoxPanel.h"
#include "ui/screens/results/FirstSuccessBoxPanel.h"
#include "ui/screens/results/RecoverBox.h"
#include "ui/screens/results/SuccessBoxPanel.h"

namespace racescreen {
namespace {

class RaceBoxesTest : public RaceScreenTest {};

// A crash opens the recover box; the revive by advert raises the revive and the race goes on.
TEST_F(RaceBoxesTest, ACrashOffersARevive) {
    Open(2);
    Go();
    Crash();
    ASSERT_TRUE(RunUntilOpen<RecoverBox>(0.5));
    world->Frame();
    RecoverBox* box = Box<RecoverBox>();
    EXPECT_EQ(box->rankText->text(), CommonFunc::Ordinal(world->hub->curGameRank));
    EXPECT_FALSE(box->videoList[0]->activeSelf());
    EXPECT_TRUE(box->videoList[1]->activeSelf());
    EXPECT_TRUE(SentToFirebase("RecoverLevel2"));
    EXPECT_TRUE(Sent("RecoverLevel2"));
    int revives = 0;
    auto c = world->hub->OnRecoverEvent.Connect([&] { ++revives; });
    Press("BtnReviveAD");
    world->Run(0.1);
    EXPECT_EQ(RewardedAdsAsked(), 1);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(Box<RecoverBox>(), nullptr);
    EXPECT_TRUE(Sent("Recover2GameLevel2"));
    world->Run(2.5);
    EXPECT_FALSE(player->isDie);
    EXPECT_TRUE(player->isCanRun);
    c.Disconnect();
}

// Three crashes are offered a revive on level 2; the fourth is not, and the fail box opens 0.1 s
// after it.
TEST_F(RaceBoxesTest, FourCrashesOnLevelTwoEndInTheFailBox) {
    Open(2);
    Go();
    for (int crash = 1; crash <= 3; ++crash) {
        SCOPED_TRACE(crash);
        Crash();
        ASSERT_TRUE(RunUntilOpen<RecoverBox>(0.5));
        world->Frame();
        Box<RecoverBox>()->Recover();
        world->Run(5.0); // back on the road and past the invincibility
        ASSERT_FALSE(player->isDie);
    }
    Crash();
    EXPECT_EQ(world->hub->curGameRecoverCnt, 4);
    EXPECT_EQ(Box<RecoverBox>(), nullptr);
    EXPECT_EQ(Box<FailBoxPanel>(), nullptr);
    ASSERT_TRUE(RunUntilOpen<FailBoxPanel>(0.2));
    world->Frame();
    EXPECT_EQ(Box<RecoverBox>(), nullptr);
    EXPECT_FALSE(world->hub->isPlaying);
    EXPECT_EQ(world->hub->failCnt, 1);
    EXPECT_TRUE(SentToFirebase("FailLevel2"));
    EXPECT_TRUE(Box<FailBoxPanel>()->exitBtn->activeSelf());
    // The native slot is up while the box is.
    EXPECT_EQ(world->host->CallsTo(".NativeADRight", "ShowAD").size(), 1u);
}

// On level 1 the revive is free, and a countdown left to run out opens the fail box (without its
// back button) 5 s after the crash.
TEST_F(RaceBoxesTest, OnLevelOneTheCountdownRunsOutIntoTheFailBox) {
    Open(1);
    Go();
    Crash();
    ASSERT_TRUE(RunUntilOpen<RecoverBox>(0.5));
    world->Frame();
    RecoverBox* box = Box<RecoverBox>();
    EXPECT_TRUE(box->videoList[0]->activeSelf());
    EXPECT_FALSE(box->videoList[1]->activeSelf());
    EXPECT_TRUE(Sent("RecoverLevel1"));
    world->Run(2.5);
    EXPECT_NEAR(box->countDownImg->fillAmount(), 0.5f, 0.02f);
    world->Run(2.3);
    EXPECT_NE(Box<RecoverBox>(), nullptr);
    ASSERT_TRUE(RunUntilOpen<FailBoxPanel>(0.4));
    world->Frame();
    EXPECT_TRUE(Sent("Recover2FailLevel1"));
    EXPECT_FALSE(Box<FailBoxPanel>()->exitBtn->activeSelf());
    EXPECT_EQ(RewardedAdsAsked(), 0);
}

TEST_F(RaceBoxesTest, TheRecoverCountdownWaitsWhileItsAdvertIsOnScreen) {
    Open(3);
    Go();
    Crash();
    ASSERT_TRUE(RunUntilOpen<RecoverBox>(0.5));
    world->host->SetRewardedAd(bridge::DesktopNativeHost::RewardedAd::Delay);
    world->Run(4.5);
    int revives = 0;
    auto c = world->hub->OnRecoverEvent.Connect([&] { ++revives; });
    Press("BtnReviveAD");
    world->Run(0.9); // past the box's 5 s: the advert is still on screen
    EXPECT_NE(Box<RecoverBox>(), nullptr);
    EXPECT_EQ(Box<FailBoxPanel>(), nullptr);
    world->Run(0.2);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(Box<FailBoxPanel>(), nullptr);
    c.Disconnect();
}

// The first level's finish opens the first-success box: its events, rank and coins, the level
// advanced; its back button goes to the main screen.
TEST_F(RaceBoxesTest, FinishingLevelOneOpensTheFirstSuccessBox) {
    Open(1);
    Autopilot();
    ASSERT_TRUE(RunUntilOpen<FirstSuccessBoxPanel>(120.0));
    world->Frame();
    auto* box = Box<FirstSuccessBoxPanel>();
    EXPECT_EQ(Box<SuccessBoxPanel>(), nullptr);
    EXPECT_EQ(world->hub->curLevelID, 2);
    EXPECT_EQ(box->rankText->text(), "Rank: " + std::to_string(world->hub->curGameRank));
    EXPECT_EQ(box->goldText->text(), std::to_string(world->hub->curGameGoldID));
    EXPECT_EQ(box->levelNameText->text(), "First Roll");
    EXPECT_TRUE(Sent("SuccessLevel1"));
    Press("BtnBack");
    world->Run(0.1);
    EXPECT_TRUE(Sent("EnterSelectedCountryScene"));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainScene");
    EXPECT_EQ(world->hub->curGameGoldID, 0);
}

// Level 5's finish: the score by rank credited, shown after word 9 and the full-width colon, the
// level advanced, "PassLevel5"; next level races level 6.
TEST_F(RaceBoxesTest, FinishingLevelFiveOpensTheSuccessBox) {
    Open(5);
    const int before = world->hub->contributionScore;
    Autopilot();
    ASSERT_TRUE(RunUntilOpen<SuccessBoxPanel>(150.0));
    world->Frame();
    auto* box = Box<SuccessBoxPanel>();
    const int ai = RoadMgr::Ins->roadCfg->AiAmount;
    const int rank = world->hub->curGameRank;
    EXPECT_EQ(box->score, ai + 2 - rank);
    EXPECT_EQ(world->hub->contributionScore, before + box->score);
    EXPECT_EQ(box->scoreText->text(), "Points earned: " + std::to_string(box->score));
    EXPECT_EQ(world->hub->curLevelID, 6);
    EXPECT_TRUE(SentToFirebase("PassLevel5"));
    EXPECT_FALSE(world->hub->isPlaying);
    Press("BtnNextLevel");
    world->Run(0.1);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
    EXPECT_EQ(RoadMgr::Ins->roadCfg->id, 6);
}

TEST(SuccessScore, RunsFromAiAmountPlusOneDownToOne) {
    EXPECT_EQ(SuccessBoxPanel::ScoreOfRank(30, 1), 31);
    EXPECT_EQ(SuccessBoxPanel::ScoreOfRank(30, 31), 1);
}

TEST_F(RaceBoxesTest, TheLastLevelReplays) {
    Open(14);
    world->hub->ShowSuccessBox();
    world->Frame();
    EXPECT_EQ(world->hub->curLevelID, 14);
    Press("BtnNextLevel");
    world->Run(0.1);
    EXPECT_EQ(RoadMgr::Ins->roadCfg->id, 14);
}

// The advert pays coins × (rate − 1) in one change and the box shows rate × coins.
TEST_F(RaceBoxesTest, TheAdvertMultipliesTheRacesGold) {
    struct Case {
        int coins, rate, extra, total;
    };
    Open(5);
    for (const Case c : {Case{40, 3, 80, 120}, Case{200, 10, 1800, 2000}}) {
        SCOPED_TRACE(c.coins);
        world->Load("Game");
        hud = engine::FindObjectOfType<GameSceneUI>();
        world->hub->curGameGoldID = c.coins;
        world->hub->ShowSuccessBox();
        world->Run(0.3); // the dial has drawn
        world->hub->goldRate = c.rate;
        std::vector<int> changes;
        std::vector<std::pair<int, int>> items;
        auto c1 = world->hub->OnChangeGoldEvent.Connect([&](int change) { changes.push_back(change); });
        auto c2 = world->hub->OnGetItemEvent.Connect([&](int item, int n) { items.emplace_back(item, n); });
        Press("BtnWatchAD");
        world->Run(0.1);
        EXPECT_EQ(changes, std::vector<int>{c.extra});
        EXPECT_EQ(items, (std::vector<std::pair<int, int>>{{2, c.total}}));
        auto* box = Box<SuccessBoxPanel>();
        EXPECT_EQ(box->goldText->text(), std::to_string(c.total));
        // Spent, in place: the box keeps its shape and shows the total on the button.
        EXPECT_TRUE(box->watchADBtn->activeSelf());
        EXPECT_FALSE(box->watchADBtn->GetComponent<engine::Button>()->interactable);
        EXPECT_FALSE(box->watchADBtn->Find("AD")->activeSelf());
        EXPECT_EQ(box->watchADBtn->GetComponentInChildren<engine::Text>()->text(), std::to_string(c.total));
        EXPECT_TRUE(box->clockWheel->node().activeSelf());
        Press("BtnWatchAD");
        world->Run(0.1);
        EXPECT_EQ(changes, std::vector<int>{c.extra}) << "a spent button pays nothing more";
        c1.Disconnect();
        c2.Disconnect();
    }
    // The fail box's total in its coins label.
    world->Load("Game");
    hud = engine::FindObjectOfType<GameSceneUI>();
    world->hub->curGameGoldID = 40;
    world->hub->ShowFailBox();
    world->Run(0.3);
    world->hub->goldRate = 3;
    Press("BtnWatchAD");
    world->Run(0.1);
    EXPECT_EQ(Box<FailBoxPanel>()->canGetScoreText->text(), "120");
}

// A race without gold offers no multiplying, on every box.
TEST_F(RaceBoxesTest, NoGoldNoMultiplier) {
    Open(5);
    for (const bool fail : {false, true}) {
        SCOPED_TRACE(fail);
        world->Load("Game");
        hud = engine::FindObjectOfType<GameSceneUI>();
        world->hub->curGameGoldID = 0;
        fail ? world->hub->ShowFailBox() : world->hub->ShowSuccessBox();
        world->Run(0.3);
        EXPECT_EQ(FindByName(hud->node(), "BtnWatchAD"), nullptr);
        EXPECT_EQ(FindByName(hud->node(), "ClockWheel"), nullptr);
    }
}

TEST_F(RaceBoxesTest, BackFromTheSuccessBoxStoresItsFlagOnce) {
    Open(5);
    world->hub->ShowSuccessBox();
    world->Run(0.3);
    Press("BtnVote");
    EXPECT_TRUE(world->hub->haveVoteInGame);
    EXPECT_TRUE(Sent("HaveVoteInGame"));
    // The vote button opened the vote box over the success box; it is closed first.
    auto* vote = engine::FindObjectOfType<VoteBoxPanel>();
    ASSERT_NE(vote, nullptr);
    vote->OnExitBtn();
    world->Frame();
    Press("BtnBack");
    world->Run(0.1);
    EXPECT_TRUE(world->hub->haveBackMain);
    EXPECT_TRUE(Sent("HaveBackMain"));
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainScene");
    EXPECT_EQ(world->hub->goldRate, 1);
}

// Over 1,000 seeded rolls the needle ends inside its drawn zone, and goldRate is that zone's
// multiplier from the moment the roll starts.
TEST_F(RaceBoxesTest, TheNeedleAlwaysSettlesInItsDrawnZone) {
    Seed();
    Start();
    std::array<int, 5> zones{};
    for (uint64_t seed = 1; seed <= 1000; ++seed) {
        engine::Random::SeedGlobal(seed);
        engine::Node* dial = engine::Node::Create("Dial");
        engine::Node* needle = engine::Node::Create("Needle", dial);
        auto* wheel = dial->AddComponent<ClockWheel>();
        wheel->pointer = needle;
        world->hub->goldRate = 1;
        world->engine().Step(1.0 / 60.0);
        for (int f = 0; f < 12 && !wheel->isRolling; ++f) {
            world->engine().Step(1.0 / 60.0);
        }
        ASSERT_TRUE(wheel->isRolling) << seed;
        const int rate = wheel->rateList[static_cast<size_t>(wheel->rateIdx)];
        ASSERT_EQ(world->hub->goldRate, rate) << seed;
        int frames = 0;
        while (wheel->isRolling && frames < 60 * 60) {
            world->engine().Step(1.0 / 60.0);
            ++frames;
        }
        ASSERT_FALSE(wheel->isRolling) << seed;
        ASSERT_TRUE(wheel->InZone(wheel->NeedleAngle(), wheel->rateIdx))
            << seed << " zone " << wheel->rateIdx << " at " << wheel->NeedleAngle();
        ASSERT_EQ(world->hub->goldRate, rate);
        ++zones[static_cast<size_t>(wheel->rateIdx)];
        world->engine().Destroy(*dial);
    }
    // Roughly the table's chances: 70 %, 15 %, 10 %, 4 %, 1 %.
    EXPECT_GT(zones[0], 630);
    EXPECT_LT(zones[0], 770);
    EXPECT_GT(zones[4], 0);
}

TEST(ClockWheelDraw, FollowsTheThresholds) {
    const std::pair<int, int> cases[] = {{0, 0},   {699, 0}, {700, 1}, {849, 1}, {850, 2},
                                         {949, 2}, {950, 3}, {989, 3}, {990, 4}, {999, 4}};
    for (const auto& [r, zone] : cases) {
        EXPECT_EQ(ClockWheel::ZoneOfDraw(r), zone) << r;
    }
}

} // namespace
} // namespace racescreen

namespace racescreen {
namespace {

// Every button of every result box takes the player's first tap: each box is reached by a race of
// its own for each of its buttons, the button pressed once where it rests, and its click counted.
class ResultBoxFirstTapTest : public RaceScreenTest {
protected:
    // The buttons a player can press on the open box (the card and the dim around it are not).
    static std::vector<std::string> ButtonsOf(engine::Node& box) {
        std::vector<std::string> names;
        for (engine::Button* b : box.GetComponentsInChildren<engine::Button>(false)) {
            const std::string& name = b->node().name();
            if (b->IsInteractable() && name != "Card" && name != "Backdrop" &&
                std::find(names.begin(), names.end(), name) == names.end()) {
                names.push_back(name);
            }
        }
        return names;
    }

    template <class Box> void EveryButtonTakesTheFirstTap(const std::function<bool()>& reach) {
        ASSERT_TRUE(reach());
        world->Run(0.5);
        const std::vector<std::string> names = ButtonsOf(this->Box<Box>()->node());
        ASSERT_FALSE(names.empty());
        for (size_t i = 0; i < names.size(); ++i) {
            SCOPED_TRACE(names[i]);
            if (i > 0) {
                prefsName = "phone" + std::to_string(i) + ".db"; // a phone of its own for each button
                ASSERT_TRUE(reach());
                world->Run(0.5);
            }
            engine::Node* button = FindByName(this->Box<Box>()->node(), names[i]);
            ASSERT_NE(button, nullptr);
            int clicks = 0;
            auto counted = button->GetComponent<engine::Button>()->onClick.Connect([&] { ++clicks; });
            Press(names[i]);
            EXPECT_EQ(clicks, 1) << "the first tap on " << names[i] << " was not taken";
            counted.Disconnect();
        }
    }
};

TEST_F(ResultBoxFirstTapTest, TheFirstSuccessBox) {
    EveryButtonTakesTheFirstTap<FirstSuccessBoxPanel>([this] {
        Open(1);
        Autopilot();
        return RunUntilOpen<FirstSuccessBoxPanel>(120.0);
    });
}

TEST_F(ResultBoxFirstTapTest, TheSuccessBox) {
    EveryButtonTakesTheFirstTap<SuccessBoxPanel>([this] {
        Open(5);
        Autopilot();
        return RunUntilOpen<SuccessBoxPanel>(150.0);
    });
}

TEST_F(ResultBoxFirstTapTest, TheRecoverBox) {
    EveryButtonTakesTheFirstTap<RecoverBox>([this] {
        Open(2);
        Go();
        Crash();
        return RunUntilOpen<RecoverBox>(0.5);
    });
}

TEST_F(ResultBoxFirstTapTest, TheFailBox) {
    EveryButtonTakesTheFirstTap<FailBoxPanel>([this] {
        Open(2);
        Go();
        for (int crash = 1; crash <= 3; ++crash) {
            Crash();
            if (!RunUntilOpen<RecoverBox>(0.5)) {
                return false;
            }
            world->Frame();
            Box<RecoverBox>()->Recover();
            world->Run(5.0);
        }
        Crash();
        return RunUntilOpen<FailBoxPanel>(0.2);
    });
}

} // namespace
} // namespace racescreen
