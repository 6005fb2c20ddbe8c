// The main screen: the level label, the rank digits and their placement, the buttons through the
// hub and the pop-up host, the once-only vote event.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

#include "bridge/AllSdkManager.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Templates.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/CommonFunc.h"
#include "framework/EventClass.h"
#include "framework/Utils.h"
#include "race/PlayerBall.h"
#include "ui/ScreenWorld.h"
#include "ui/common/UIWordItem.h"
#include "ui/screens/main/BallStage.h"
#include "ui/screens/main/MainScene.h"
#include "ui/screens/popups/HintPanel.h"
#include "ui/screens/settings/SettingPanel.h"

namespace {

class MainSceneTest : public screentest::ScreenTest {
protected:
    void Open(int level = 4) {
        Seed([level](engine::Prefs& p) { p.SetInt("curLevelID", level); });
        Start();
        world->Load("MainScene");
        screen = engine::FindObjectOfType<MainScene>();
        host = engine::FindObjectOfType<HintPanel>();
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(host, nullptr);
    }
    engine::Node& Find(const std::string& name) {
        engine::Node* n = screen->node().Find(name);
        if (n == nullptr) {
            n = screen->node().Find("RankCard/" + name);
        }
        EXPECT_NE(n, nullptr) << name;
        return *n;
    }
    MainScene* screen = nullptr;
    HintPanel* host = nullptr;
};

TEST_F(MainSceneTest, TheLevelLabelShowsLevelsClearedAndFollowsTheLanguage) {
    Open(1);
    EXPECT_EQ(screen->highestLevelText->text(), "Levels cleared: 0");
    world->hub->curLevelID = 5;
    world->hub->ChangeLanguageID(LocalLanguage::Chinese);
    EXPECT_EQ(screen->highestLevelText->text(),
              world->hub->GetWordWithID(213) + "：4"); // Chinese keeps its full-width colon
    EXPECT_NE(world->hub->GetWordWithID(213), "Levels cleared");
}

TEST_F(MainSceneTest, RankDigitsHideLeadingZerosAndCentreWhatIsShown) {
    Open();
    std::array<glm::vec2, 3> layout;
    for (size_t i = 0; i < 3; ++i) {
        layout[i] = screen->rankNumberObjList[i]->rectTransform().anchoredPosition();
    }
    const glm::vec2 left{-MainScene::kTwoDigitShift, 0.0f};
    struct Case {
        int rank;                  // 0: the player's country is not in the ranking
        std::array<int, 3> digits; // -1: hidden
        std::array<glm::vec2, 3> pos;
    };
    const Case cases[] = {
        {7, {-1, -1, 7}, {layout[0], layout[1], layout[1]}},
        {10, {-1, 1, 0}, {layout[0] + left, layout[1] + left, layout[2] + left}},
        {100, {1, 0, 0}, {layout[0], layout[1], layout[2]}},
        {0, {9, 9, 9}, {layout[0], layout[1], layout[2]}},
        {7, {-1, -1, 7}, {layout[0], layout[1], layout[1]}}, // again: the same placement
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        world->hub->rankDataList = {RankItemData(303, 9, 1)};
        if (c.rank != 0) {
            world->hub->rankDataList.emplace_back(world->hub->myCountryID(), 5, c.rank);
        }
        world->hub->RefreshRankInfo();
        for (size_t i = 0; i < 3; ++i) {
            engine::Image* slot = screen->rankNumberObjList[i].Get();
            EXPECT_EQ(slot->node().activeSelf(), c.digits[i] >= 0) << i;
            if (c.digits[i] >= 0) {
                EXPECT_EQ(slot->sprite(), screen->rankNumberSprList[static_cast<size_t>(c.digits[i])]) << i;
                EXPECT_EQ(slot->rectTransform().anchoredPosition(), c.pos[i]) << i;
            }
        }
    }
}

TEST_F(MainSceneTest, TheDigitsWaitForTheHubsRefresh) {
    Open();
    world->hub->rankDataList = {RankItemData(world->hub->myCountryID(), 5, 3)};
    world->Run(0.5);
    // The layout's own 999 stands until the hub says the ranking changed.
    for (const auto& slot : screen->rankNumberObjList) {
        EXPECT_TRUE(slot->node().activeSelf());
        EXPECT_EQ(slot->sprite(), screen->rankNumberSprList[9]);
    }
    world->hub->RefreshRankInfo();
    EXPECT_FALSE(screen->rankNumberObjList[0]->node().activeSelf());
    EXPECT_EQ(screen->rankNumberObjList[2]->sprite(), screen->rankNumberSprList[3]);
}

TEST_F(MainSceneTest, TheRankingTheLoadingScreenFetchedShowsAtOnce) {
    Seed();
    Start();
    world->hub->rankDataList = {RankItemData(303, 9, 1), RankItemData(world->hub->myCountryID(), 5, 12)};
    world->Load("MainScene");
    screen = engine::FindObjectOfType<MainScene>();
    ASSERT_NE(screen, nullptr);
    world->Frame();
    EXPECT_FALSE(screen->rankNumberObjList[0]->node().activeSelf());
    EXPECT_EQ(screen->rankNumberObjList[1]->sprite(), screen->rankNumberSprList[1]);
    EXPECT_EQ(screen->rankNumberObjList[2]->sprite(), screen->rankNumberSprList[2]);
}

// The top bar's gold, the card's vote count and the side buttons' badges show each change of the
// profile in the frame after it, whoever made it (a wheel prize, a refunded vote, a bought pack).
TEST_F(MainSceneTest, TheCountersAndBadgesFollowTheProfileAtOnce) {
    MainScene::seenGiftPacks = 0; // a game just started
    Open();
    world->Frame();
    UserManager& hub = *world->hub;
    auto badge = [](engine::Text* number) { return number->node().parent()->activeInHierarchy(); };
    EXPECT_EQ(screen->goldText->text(), "0");
    EXPECT_FALSE(badge(screen->wheelBadge.Get())) << "no gold, no spin";
    ASSERT_GT(MainScene::GiftPackCount(), 0);
    EXPECT_TRUE(badge(screen->giftBadge.Get()));
    EXPECT_EQ(screen->giftBadge->text(), std::to_string(MainScene::UnseenGiftPacks()));

    hub.ChangeGold(1250);
    world->Frame();
    EXPECT_EQ(screen->goldText->text(), "1,250");
    EXPECT_TRUE(badge(screen->wheelBadge.Get()));
    hub.ChangeGold(-1241);
    world->Frame();
    EXPECT_EQ(screen->goldText->text(), "9");
    EXPECT_FALSE(badge(screen->wheelBadge.Get())) << "9 gold pays for no spin";

    // A vote spent and given back (its request failed for good).
    hub.contributionScore = 50;
    hub.VoteCountry(101, 40);
    world->Frame();
    EXPECT_EQ(screen->voteText->text(), "40");
    hub.ChangeContributionScore(40);
    hub.ChangeHaveVoteCnt(-40);
    world->Frame();
    EXPECT_EQ(screen->voteText->text(), "0");

    // The gift box opened: its packs are seen, for as long as the game runs.
    world->Click(Find("BtnGift"));
    world->Frame();
    EXPECT_FALSE(badge(screen->giftBadge.Get()));
}

// The ball on the podium wears the skin in use, and a new one from the next frame on; it turns.
TEST_F(MainSceneTest, TheBallOnThePodiumWearsTheSkinInUse) {
    Open();
    auto* stage = engine::FindObjectOfType<BallStage>();
    ASSERT_NE(stage, nullptr);
    world->Frame();
    EXPECT_EQ(stage->skin->material.mainTexture(), PlayerBall::SkinTexturePath(world->hub->usingBallSkinID));
    world->hub->usingBallSkinID = 107;
    const glm::quat before = stage->ball->localRotation();
    world->Frame();
    EXPECT_EQ(stage->skin->material.mainTexture(), PlayerBall::SkinTexturePath(107));
    EXPECT_NE(stage->ball->localRotation(), before);
}

TEST_F(MainSceneTest, VoteCountFollowsTheScore) {
    Open();
    world->hub->contributionScore = 20;
    world->hub->VoteCountry(101, 7);
    EXPECT_EQ(screen->voteText->text(), "7");
}

// Every button raises its hub event and the host opens the pop-up registered for it.
TEST_F(MainSceneTest, EveryButtonGoesThroughTheHubToThePopUpHost) {
    Open();
    std::map<std::string, int> raised;
    auto count = [&](const char* name) { return [&raised, name](auto&&...) { ++raised[name]; }; };
    UserManager& hub = *world->hub;
    std::vector<engine::Connection> c{
        hub.OnShowSettingBoxEvent.Connect(count("setting")),
        hub.OnShowMallBoxEvent.Connect(count("mall")),
        hub.OnShowGiftPanelEvent.Connect(count("gift")),
        hub.OnShowWheelEvent.Connect(count("wheel")),
        hub.OnShowRankEvent.Connect(count("rank")),
        hub.OnShowVoteBoxEvent.Connect(count("vote")),
        hub.OnShowContributionPanelEvent.Connect(count("contribution")),
    };
    struct Row {
        const char* button;
        const char* event;
        std::string path;
        bool underBg;
    };
    const Row rows[] = {
        {"BtnSetting", "setting", host->settingPanel, true},
        {"BtnMall", "mall", host->mallBox, true},
        {"BtnGift", "gift", host->giftBoxPanel, true},
        {"BtnWheel", "wheel", host->wheelPanel, true},
        {"BtnRank", "rank", host->rankPanel, true},
        {"BtnVote", "vote", host->voteBox, false},
        {"BtnContribution", "contribution", host->contributionPanel, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.button);
        // The later issues' pop-ups: a stand-in under the same path (the settings are the real one).
        const bool standIn = !engine::Templates::Has(row.path);
        if (standIn) {
            engine::Templates::Register(row.path, [](engine::Node& root) {
                root.AddComponent<engine::RectTransform>()->StretchToParent();
            });
        }
        world->Click(Find(row.button));
        EXPECT_EQ(raised[row.event], 1);
        engine::Node* parent = row.underBg ? host->bg.Get() : &host->node();
        const std::string name = engine::Templates::LastSegment(row.path);
        ASSERT_NE(parent->Find(name), nullptr) << name;
        EXPECT_EQ(host->bg->activeSelf(), row.underBg);
        if (standIn) {
            engine::Templates::Unregister(row.path);
        }
        engine::Destroy(parent->Find(name));
        world->Run(0.1);
    }
    // The settings are the real pop-up.
    world->Click(Find("BtnSetting"));
    EXPECT_NE(host->bg->GetComponentInChildren<SettingPanel>(), nullptr);
    // A press on the card stays there; a press beside it closes the pop-up.
    world->Click(*host->bg->GetComponentInChildren<SettingPanel>()->node().Find("Card"));
    EXPECT_EQ(host->bg->ChildCount(), 1);
    world->ClickAt(270.0f, 900.0f);
    world->Frame();
    EXPECT_EQ(host->bg->ChildCount(), 0);
    EXPECT_FALSE(host->bg->activeSelf());
}

TEST_F(MainSceneTest, APopUpWhoseTemplateIsMissingIsOneErrorLineAndNothingOpens) {
    Open();
    host->wheelPanel = "UI/Panel/NoSuchPanel";
    engine::LogCapture log;
    world->Click(Find("BtnWheel"));
    EXPECT_EQ(host->bg->ChildCount(), 0);
    EXPECT_FALSE(host->bg->activeSelf());
    int errors = 0;
    for (const auto& line : log.Lines()) {
        errors += line.level == engine::LogLevel::Error ? 1 : 0;
    }
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                             "HintPanel: no pop-up template \"UI/Panel/NoSuchPanel\"; nothing opens"));
}

TEST_F(MainSceneTest, HaveVoteInMainIsSentOnceInTheAppsLifetime) {
    auto votes = [this] {
        int n = 0;
        for (const auto& call : world->hub->recordedAnalytics().calls()) {
            n += call.firebaseName == "HaveVoteInMain" ? 1 : 0;
        }
        return n;
    };
    Open();
    world->Click(Find("BtnVote"));
    world->Click(Find("BtnVote"));
    EXPECT_EQ(votes(), 1);
    EXPECT_TRUE(world->hub->haveVoteInMain);
    // The next start remembers it.
    world.reset();
    Open();
    EXPECT_TRUE(world->hub->haveVoteInMain);
    world->Click(Find("BtnVote"));
    EXPECT_EQ(votes(), 0);
}

TEST_F(MainSceneTest, StartLoadsTheRaceAndOnlyLevelThreeSendsItsEvent) {
    for (int level : {3, 4}) {
        SCOPED_TRACE(level);
        Open(level);
        world->hub->curGameProgress = 0.5f;
        world->Click(Find("BtnStart"));
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
        EXPECT_EQ(world->hub->curGameProgress, 0.0f);
        bool sent = false;
        for (const auto& call : world->hub->recordedAnalytics().calls()) {
            sent = sent || call.firebaseName == "EnterLevel3FromMain";
        }
        EXPECT_EQ(sent, level == 3);
    }
}

TEST_F(MainSceneTest, KeepsABannerAndAsksForAnInterstitialEveryHundredSeconds) {
    Seed([](engine::Prefs& p) { p.SetInt("curLevelID", 4); });
    Start(true);
    auto calls = [this](const char* suffix, const char* method) {
        return world->host->CallsTo(suffix, method).size();
    };
    world->Load("MainScene");
    screen = engine::FindObjectOfType<MainScene>();
    EXPECT_EQ(calls(".NativeADBanner", "ShowAD"), 1u);
    world->Run(99.0, 0.1);
    EXPECT_EQ(calls(".InterstitialAD", "ShowAD"), 0u);
    world->Run(1.2, 0.1);
    EXPECT_EQ(calls(".InterstitialAD", "ShowAD"), 1u);
    world->Run(100.0, 0.1);
    EXPECT_EQ(calls(".InterstitialAD", "ShowAD"), 2u);
    // The share button goes to the native share.
    world->Click(*screen->node().Find("BtnShare"));
    EXPECT_EQ(calls(".ShareHelper", "ShareImage"), 1u);
    // Leaving the screen ends the timer.
    world->Load("Game");
    world->Run(120.0, 0.1);
    EXPECT_EQ(calls(".InterstitialAD", "ShowAD"), 2u);
}

// An interstitial that falls due over a pop-up (the country choice, the shop, the wheel) or while a
// rewarded advert is out waits for the bare main screen, and then comes at once.
TEST_F(MainSceneTest, ADueInterstitialWaitsForTheBareMainScreen) {
    Seed([](engine::Prefs& p) { p.SetInt("curLevelID", 4); });
    Start(true);
    world->host->SetRewardedAd(bridge::DesktopNativeHost::RewardedAd::Delay);
    auto shown = [this] { return world->host->CallsTo(".InterstitialAD", "ShowAD").size(); };
    world->Load("MainScene");
    auto* layer = engine::FindObjectOfType<HintPanel>();
    ASSERT_NE(layer, nullptr);
    for (const auto open : {+[](UserManager& hub) { hub.ShowSelectedCountryBox(); },
                            +[](UserManager& hub) { hub.ShowMallBox(); }}) {
        const size_t before = shown();
        world->Run(50.0, 0.1);
        open(*world->hub);
        world->Run(60.0, 0.1);
        EXPECT_EQ(shown(), before) << "due, but a pop-up is open";
        engine::Node& root = layer->node();
        for (int i = root.ChildCount() - 1; i >= 0; --i) {
            engine::Node* child = root.GetChild(i);
            if (child == layer->selectCountryParent.Get() || child == layer->bg.Get()) {
                CommonFunc::ClearChildren(child);
            } else {
                world->engine().Destroy(*child);
            }
        }
        world->Run(0.5, 0.1);
        EXPECT_EQ(shown(), before + 1) << "the bare screen is back";
    }
    // A rewarded advert out (answered after 1 s) holds it too.
    const size_t before = shown();
    world->Run(99.5, 0.1);
    AllSdkManager::Ins->ShowRewardAD([] {}, [] {});
    world->Run(0.6, 0.1);
    EXPECT_EQ(shown(), before);
    world->Run(1.0, 0.1);
    EXPECT_EQ(shown(), before + 1) << "once the advert answered";
}

// A bought no-ads period: the timer runs, the bridge refuses the banner and every interstitial (and
// the app-open advert on coming back); a rewarded advert the player asks for still plays.
TEST_F(MainSceneTest, ABoughtNoAdsPeriodShowsNoBannerInterstitialOrAppOpenAdvert) {
    const int64_t until = FrameWork::Utils::GetTime() + 3600;
    Seed([&](engine::Prefs& p) {
        p.SetInt("curLevelID", 4);
        p.SetInt("noADStopTime", static_cast<int>(until));
    });
    Start(true);
    auto calls = [this](const char* suffix, const char* method) {
        return world->host->CallsTo(suffix, method).size();
    };
    ASSERT_TRUE(world->hub->IsNoAD());
    world->Load("MainScene");
    world->Run(201.0, 0.1);
    world->engine().SetApplicationPaused(true);
    world->Run(0.2, 0.1);
    world->engine().SetApplicationPaused(false);
    world->Run(0.2, 0.1);
    EXPECT_EQ(calls(".NativeADBanner", "ShowAD"), 0u);
    EXPECT_EQ(calls(".InterstitialAD", "ShowAD"), 0u);
    EXPECT_EQ(calls(".AppOpenAD", "ShowAdIfReady"), 0u);
    bool rewarded = false;
    AllSdkManager::Ins->ShowRewardAD([&] { rewarded = true; }, nullptr);
    world->Run(1.0, 0.1);
    EXPECT_EQ(calls(".RewardAD", "ShowAD"), 1u);

    // Once the period is over the adverts come back with the next tick of the timer.
    world->hub->noADStopTime = static_cast<int>(FrameWork::Utils::GetTime() - 1);
    world->Run(100.0, 0.1);
    EXPECT_EQ(calls(".InterstitialAD", "ShowAD"), 1u);
}

void Walk(engine::Node& n, const std::function<void(engine::Node&)>& f) {
    f(n);
    for (int i = 0; i < n.ChildCount(); ++i) {
        Walk(*n.GetChild(i), f);
    }
}

// The loading screen, the main screen, the settings pop-up and the tips: every picture they name
// is built, and every word they show has a row in each language.
TEST_F(MainSceneTest, EveryPictureAndWordOfTheScreensExists) {
    Open();
    std::set<std::string> sprites(screen->rankNumberSprList.begin(), screen->rankNumberSprList.end());
    std::set<int> words;
    auto collect = [&] {
        std::vector<engine::Node*> roots = engine::SceneManager::ActiveScene()->GetRootNodes();
        for (engine::Node* n : world->engine().scenes().keepAlive().GetRootNodes()) {
            roots.push_back(n);
        }
        for (engine::Node* root : roots) {
            Walk(*root, [&](engine::Node& n) {
                if (auto* image = n.GetComponent<engine::Image>();
                    image != nullptr && !image->sprite().empty()) {
                    sprites.insert(image->sprite());
                }
                if (auto* word = n.GetComponent<UIWordItem>()) {
                    words.insert(word->wordId);
                }
            });
        }
    };
    world->hub->ShowSettingBox();
    world->Frame();
    collect();
    world->Load("Loading");
    collect();
    EXPECT_GE(sprites.size(), 20u);
    for (const std::string& sprite : sprites) {
        EXPECT_TRUE(engine::Resources::Global().ResolveFile(sprite, {".png"}).has_value()) << sprite;
    }
    for (const char* language : {"English", "Chinese", "Japanese"}) {
        const auto text =
            engine::Resources::Global().LoadText(std::string("Cfg/Language/") + language + "/界面文字配置表");
        ASSERT_TRUE(text);
        std::set<int> ids;
        const auto table = engine::ParseJson(*text);
        ASSERT_TRUE(table);
        for (const auto& row : *table) {
            ids.insert(std::stoi(row["ID"].get<std::string>()));
        }
        for (int id : words) {
            EXPECT_TRUE(ids.count(id)) << language << " has no word " << id;
        }
    }
}

} // namespace

namespace {

// The first press after a pop-up closes is taken, in the very next frame: the emptied background
// is gone before that press is handled. Each pop-up of the main screen closes by its own close
// button, then Start is pressed at once.
TEST_F(MainSceneTest, TheFirstPressAfterAPopUpClosesIsTaken) {
    const std::vector<std::pair<const char*, std::function<void(UserManager&)>>> popups{
        {"shop", [](UserManager& h) { h.ShowMallBox(); }},
        {"gift packs", [](UserManager& h) { h.ShowGiftBoxPanel(); }},
        {"wheel", [](UserManager& h) { h.ShowWheelPanel(); }},
        {"settings", [](UserManager& h) { h.ShowSettingBox(); }},
    };
    for (const auto& [name, open] : popups) {
        SCOPED_TRACE(name);
        Open();
        open(*world->hub);
        world->Run(0.5);
        engine::Node* close = nullptr;
        for (engine::Button* b : host->node().GetComponentsInChildren<engine::Button>(false)) {
            if (b->node().name() == "BtnClose" && b->IsInteractable()) {
                close = &b->node();
            }
        }
        ASSERT_NE(close, nullptr);
        world->Click(*close);
        world->Click(Find("BtnStart"));
        EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "Game");
    }
}

// A window's renderer rests on the idle main screen: once it has settled, seconds go by with no
// frame drawn; a pop-up opening (its tweens) and a picture changed draw again, then it rests again.
TEST_F(MainSceneTest, AnIdleMainScreenDrawsNoFramesUntilSomethingMoves) {
    engine::NullRenderer renderer;
    renderer.restWhenStill = true;
    Open();
    world->engine().SetRenderer(&renderer);
    const auto drawnOver = [&](double seconds) {
        const long before = renderer.framesDrawn();
        world->Run(seconds);
        return renderer.framesDrawn() - before;
    };
    // The ball on the podium turns a while, then comes to rest.
    const double turn = BallStage::kTurnSeconds + BallStage::kSettleSeconds;
    EXPECT_GE(drawnOver(turn - 1.0), 60);
    world->Run(1.5);
    EXPECT_EQ(drawnOver(5.0), 0);
    // A press anywhere sets it turning again.
    engine::Input::PushPointerDown(10, 10);
    world->Run(0.05);
    engine::Input::PushPointerUp(10, 10);
    EXPECT_GE(drawnOver(1.0), 30);
    world->Run(turn + 0.5);
    EXPECT_EQ(drawnOver(2.0), 0);

    world->hub->ShowSettingBox();
    EXPECT_GE(drawnOver(0.2), 10);
    world->Run(3.0);
    EXPECT_EQ(drawnOver(2.0), 0);
    // A picture changed in place by the game's code: drawn once, then still again.
    engine::Image* start = Find("BtnStart").GetComponent<engine::Image>();
    ASSERT_NE(start, nullptr);
    start->color = engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_EQ(drawnOver(1.0), 1);
    world->engine().SetRenderer(nullptr);
}

} // namespace

namespace {

// Any window shape shows the whole game: on a screen wider than the game's portrait shape the
// screen stands in a centred column of its shape (Start and the whole rank card on screen, inside
// the column), the sky fills the width, and a pop-up's dim covers, and takes presses on, the sides.
TEST_F(MainSceneTest, EveryWindowShapeShowsStartAndTheWholeRankCard) {
    Open();
    BallStage* stage = engine::FindObjectOfType<BallStage>();
    ASSERT_NE(stage, nullptr);
    const struct {
        int w, h;
    } shapes[] = {{540, 960}, {1080, 1920}, {720, 1600}, {1280, 720}, {1920, 1080}, {800, 600}, {3440, 1440}};
    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.w) + "x" + std::to_string(shape.h));
        engine::Screen::SetSize(shape.w, shape.h);
        world->Frame(); // a resize lays out again on the next frame
        const float column = std::min(static_cast<float>(shape.w), shape.h * 1080.0f / 1920.0f);
        const float left = std::floor((shape.w - column) / 2);
        for (const char* name : {"BtnStart", "RankCard"}) {
            const engine::Rect r = Find(name).GetComponent<engine::RectTransform>()->ScreenRect();
            EXPECT_GE(r.x, left - 0.5f) << name;
            EXPECT_LE(r.xMax(), left + column + 0.5f) << name;
            EXPECT_GE(r.y, -0.5f) << name;
            EXPECT_LE(r.yMax(), shape.h + 0.5f) << name;
        }
        // The sky is the stage camera's, over the whole window; the ball stands in the column.
        const engine::Camera* camera = stage->camera.Get();
        ASSERT_NE(camera, nullptr);
        EXPECT_EQ(camera->pixelRect(), glm::vec4(0.0f, 0.0f, shape.w, shape.h));
        const engine::Rect ball = Find("BallSpot").GetComponent<engine::RectTransform>()->ScreenRect();
        EXPECT_GE(ball.x, left - 0.5f);
        EXPECT_LE(ball.xMax(), left + column + 0.5f);
        const glm::vec3 at = stage->stand->localPosition() / stage->WorldPerPixel();
        EXPECT_NEAR(at.x, ball.x + ball.width / 2 - shape.w / 2.0f, 1.0f);
        EXPECT_NEAR(at.y, ball.y + ball.height / 2 - shape.h / 2.0f, 1.0f);
    }
    // A pop-up's dim reaches the far sides of a landscape window and takes a press there.
    engine::Screen::SetSize(1920, 1080);
    world->hub->ShowMallBox();
    world->Run(0.5);
    world->ClickAt(5.0f, 540.0f);
    EXPECT_EQ(engine::SceneManager::ActiveSceneName(), "MainScene");
    EXPECT_EQ(host->bg.Get()->ChildCount(), 0) << "a press on the dim beside the column closes the shop";
}

} // namespace
