// The race HUD: its labels, the try-out buttons and their rules, the hiding at the first touch,
// and the offered skin's draw.

#include <set>

#include <gtest/gtest.h>

#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "track/RoadSkin.h"
#include "ui/kit/UiKit.h"
#include "ui/screens/gift/GiftPacks.h"
#include "ui/screens/gift/PlayGiftPanel.h"
#include "ui/screens/pause/RacePopup.h"
#include "ui/screens/race/RaceScreenWorld.h"

namespace racescreen {
namespace {

class GameSceneUITest : public RaceScreenTest {};

engine::Node* Child(engine::Node* button, const char* name) {
    return button != nullptr ? button->Find(name) : nullptr;
}

TEST_F(GameSceneUITest, ShowsTheLevelTheLastPlaceAndTheGold) {
    Open(12, [](engine::Prefs& p) { p.SetInt("goldCnt", 345); });
    EXPECT_EQ(hud->leveText->text(), "LEVEL 12");
    world->Frame();
    EXPECT_EQ(hud->goldCntText->text(), "345");
    world->hub->ChangeGold(5);
    world->Frame();
    EXPECT_EQ(hud->goldCntText->text(), "350");
    world->hub->ChangeGameProgress(0.25f);
    EXPECT_FLOAT_EQ(hud->progressSlider->value(), 0.25f);
}

TEST_F(GameSceneUITest, TheRankStartsAtTheLastPlace) {
    Seed([](engine::Prefs& p) { p.SetInt("curLevelID", 3); });
    Start(true);
    int first = 0;
    auto c = world->hub->OnChangeGameRankEvent.Connect([&](int rank) {
        if (first == 0) {
            first = rank;
        }
    });
    world->Load("Game");
    EXPECT_EQ(first, RoadMgr::Ins->roadCfg->AiAmount + 1);
    EXPECT_EQ(engine::FindObjectOfType<GameSceneUI>()->rankText->text(), std::to_string(first));
    c.Disconnect();
}

// Counts above 0 show "x" and the count; a count of 0 shows the AD tag.
TEST_F(GameSceneUITest, TheBadgesShowTheStockOrTheAdvert) {
    Open(4, [](engine::Prefs& p) {
        p.SetInt("tryPlayBallSkin", 2);
        p.SetInt("tryPlayRoadSkin", 0);
    });
    engine::Node* ball = hud->ballSkinBtn.Get();
    EXPECT_TRUE(Child(ball, "PopUp")->activeSelf());
    EXPECT_FALSE(Child(ball, "AD")->activeSelf());
    EXPECT_EQ(Child(ball, "PopUp/Cnt")->GetComponentInChildren<engine::Text>(true)->text(), "x2");
    for (engine::Node* b : {hud->shieldSkinBtn.Get(), hud->roadSkinBtn.Get()}) {
        EXPECT_FALSE(Child(b, "PopUp")->activeSelf());
        EXPECT_TRUE(Child(b, "AD")->activeSelf());
    }
}

// A pack bought in the race shows in the badges at once.
TEST_F(GameSceneUITest, TheBadgesFollowAPackBoughtInTheRace) {
    Open(4, [](engine::Prefs& p) {
        p.SetInt("tryPlayRoadSkin", 0);
        p.SetInt("shieldCnt", 0);
    });
    engine::Node* road = hud->roadSkinBtn.Get();
    ASSERT_TRUE(Child(road, "AD")->activeSelf());
    gift::GrantPack(1002);
    EXPECT_TRUE(Child(road, "PopUp")->activeSelf());
    EXPECT_FALSE(Child(road, "AD")->activeSelf());
    EXPECT_EQ(Child(road, "PopUp/Cnt")->GetComponentInChildren<engine::Text>(true)->text(),
              "x" + std::to_string(world->hub->tryPlayRoadSkin));
    EXPECT_EQ(world->hub->tryPlayRoadSkin, 10);
}

TEST_F(GameSceneUITest, TheGiftButtonOpensTheOfferAndHidesOnceBothOffersAreOwned) {
    Open(4, [](engine::Prefs&) {});
    world->Frame();
    ASSERT_NE(hud->giftBtn.Get(), nullptr);
    EXPECT_TRUE(hud->giftBtn->activeSelf());
    hud->giftBtn->GetComponent<engine::Button>()->onClick();
    world->Frame();
    EXPECT_NE(engine::FindObjectOfType<PlayGiftPanel>(), nullptr);

    world->hub->haveMallItemIDList.push_back(1001);
    world->Frame();
    EXPECT_TRUE(hud->giftBtn->activeSelf()) << "pack 1002 is still offered";
    world->hub->haveMallItemIDList.push_back(1002);
    world->Frame();
    EXPECT_FALSE(hud->giftBtn->activeSelf());
}

TEST_F(GameSceneUITest, WithoutACountryOnlyTheRoadIsOffered) {
    Open(4, [](engine::Prefs& p) { p.SetInt("myCountryID", 0); });
    EXPECT_FALSE(hud->ballSkinBtn->activeSelf());
    EXPECT_FALSE(hud->shieldSkinBtn->activeSelf());
    EXPECT_TRUE(hud->roadSkinBtn->activeSelf());
}

// A count pays first; then a no-ads period grants without an advert; else an advert, whose
// failure grants nothing.
TEST_F(GameSceneUITest, ATryOutIsPaidByItsCountTheNoAdsPeriodOrAnAdvert) {
    Open(4, [](engine::Prefs& p) {
        p.SetInt("tryPlayBallSkin", 1);
        p.SetInt("noADStopTime", 0);
    });
    std::vector<int> used;
    int shields = 0;
    auto c1 = world->hub->OnUseBallOnGameEvent.Connect([&](int id) { used.push_back(id); });
    auto c2 = world->hub->OnUseShieldOnGameEvent.Connect([&] { ++shields; });

    world->Click(*hud->ballSkinBtn);
    EXPECT_EQ(used, std::vector<int>{hud->ballId});
    EXPECT_EQ(world->hub->tryPlayBallSkin, 0);
    EXPECT_FALSE(hud->ballSkinBtn->activeSelf());
    EXPECT_EQ(RewardedAdsAsked(), 0);

    // The shield by an advert that fails: nothing, the button stays.
    world->host->SetRewardedAd(bridge::DesktopNativeHost::RewardedAd::Fail);
    world->Click(*hud->shieldSkinBtn);
    world->Run(0.1);
    EXPECT_EQ(RewardedAdsAsked(), 1);
    EXPECT_EQ(shields, 0);
    EXPECT_TRUE(hud->shieldSkinBtn->activeSelf());
    EXPECT_TRUE(Sent("TryShieldLevel"));

    // In a no-ads period the shield comes without an advert and the count stays 0.
    world->hub->ChangeNoADStopTime(3600);
    world->Click(*hud->shieldSkinBtn);
    EXPECT_EQ(shields, 1);
    EXPECT_EQ(world->hub->shieldCnt, 0);
    EXPECT_EQ(RewardedAdsAsked(), 1);
    EXPECT_FALSE(hud->shieldSkinBtn->activeSelf());

    // The road: another theme than the one in use.
    world->Click(*hud->roadSkinBtn);
    ASSERT_EQ(used.size(), 2u);
    EXPECT_LT(used[1], 100);
    EXPECT_NE(used[1], world->hub->usingRoadSkinID);
    c1.Disconnect();
    c2.Disconnect();
}

TEST_F(GameSceneUITest, TheFirstTouchHidesThePreRaceControlsAndWithdrawsFullScreenAdverts) {
    Open(4);
    EXPECT_TRUE(hud->fingerObj->activeInHierarchy());
    Go();
    EXPECT_TRUE(world->hub->isPlaying);
    EXPECT_FALSE(hud->fingerObj->activeInHierarchy());
    EXPECT_FALSE(hud->roadSkinBtn->activeInHierarchy());
    EXPECT_EQ(world->host->CallsTo(".InterstitialAD", "DestroyAd").size(), 1u);
    EXPECT_EQ(world->host->CallsTo(".AppOpenAD", "NotShowAppOpenAD").size(), 1u);
}

TEST_F(GameSceneUITest, TheFingerSweepsBackAndForth) {
    Open(4);
    engine::Node* finger = hud->fingerObj.Get();
    float lo = 0.0f;
    float hi = 0.0f;
    for (int f = 0; f < 150; ++f) {
        world->Frame();
        lo = std::min(lo, finger->localPosition().x);
        hi = std::max(hi, finger->localPosition().x);
    }
    EXPECT_NEAR(hi, 443.0f, 1.0f);
    EXPECT_NEAR(lo, -443.0f, 1.0f);
}

// The skin in use is offered only when the first draw and all nine redraws hit it.
TEST(OfferedBall, IsTheSkinInUseOnlyWhenTenDrawsHitIt) {
    int hitTen = 0;
    for (uint64_t seed = 1; seed <= 3000; ++seed) {
        engine::Random::SeedGlobal(seed);
        std::vector<int> draws;
        for (int i = 0; i < 10; ++i) {
            draws.push_back(engine::Random::Ui().Range(101, 109));
        }
        engine::Random::SeedGlobal(seed);
        const int offered = GameSceneUI::DrawOfferedBall(101);
        int expected = 101;
        for (int d : draws) {
            if (d != 101) {
                expected = d;
                break;
            }
        }
        hitTen += expected == 101 ? 1 : 0;
        ASSERT_EQ(offered, expected) << seed;
        ASSERT_GE(offered, 101);
        ASSERT_LT(offered, 109);
    }
    EXPECT_EQ(hitTen, 0); // 8^-10: never in 3000 seeds
}

// A paid road try-out always changes the road: each of the four other themes, never the one on screen.
TEST(OfferedRoad, IsEveryThemeButTheOneOnScreen) {
    engine::Random::SeedGlobal(7);
    for (int onScreen = 1; onScreen <= RoadSkinCount; ++onScreen) {
        std::set<int> offered;
        for (int i = 0; i < 200; ++i) {
            const int road = GameSceneUI::DrawOfferedRoad(onScreen);
            ASSERT_NE(road, onScreen);
            ASSERT_GE(road, 1);
            ASSERT_LE(road, RoadSkinCount);
            offered.insert(road);
        }
        EXPECT_EQ(offered.size(), 4u) << onScreen;
    }
}

namespace racescreen {
namespace {

// Which occasion of the gift offer the HUD records, and when: the fail box on failures 1, 3 and 7
// off level 1 (0.5 s later); the success box on level 6 at once, elsewhere after 1, 5 or 10
// revive offers (0.5 s later); nothing while the first gift pack is owned.
TEST_F(GameSceneUITest, TheGiftChannelFollowsTheOccasion) {
    struct Case {
        int level;
        bool fail;
        int failCnt; // before the box
        int recoverCnt;
        bool ownsGift;
        int channelAtOnce;
        int channelLater;
    };
    const Case cases[] = {
        {4, true, 0, 0, false, 0, 4},  {4, true, 1, 0, false, 0, 0},  {4, true, 2, 0, false, 0, 4},
        {1, true, 0, 0, false, 0, 0},  {6, false, 0, 0, false, 1, 1}, {4, false, 0, 5, false, 0, 3},
        {4, false, 0, 2, false, 0, 0}, {4, true, 0, 0, true, 0, 0},
    };
    Open(4);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << (c.fail ? " fail " : " success ") << c.failCnt);
        world->Load("Game");
        UserManager& hub = *world->hub;
        hub.curLevelID = c.level;
        hub.curGameLevelID = c.level; // the race on screen is on that level
        hub.failCnt = c.failCnt;
        hub.curGameRecoverCnt = c.recoverCnt;
        hub.buyGiftChannel = 0;
        hub.haveMallItemIDList = c.ownsGift ? std::vector<int>{1, 101, 1001} : std::vector<int>{1, 101};
        if (c.fail) {
            hub.ShowFailBox();
        } else {
            hub.ShowSuccessBox();
        }
        EXPECT_EQ(hub.buyGiftChannel, c.channelAtOnce);
        world->Run(0.6);
        EXPECT_EQ(hub.buyGiftChannel, c.channelLater);
    }
}

} // namespace
} // namespace racescreen

engine::Rect ScreenRectOf(engine::Node& n) {
    engine::Canvas::UpdateAllLayouts(n.engine());
    return n.GetComponent<engine::RectTransform>()->ScreenRect();
}
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Every pop-up of the race dims it and takes the presses around its card: pressed before the first
// touch on the try-out buttons, the road and the screen's edges, none starts the race, takes a
// try-out or asks for an advert, and the pop-up stays. A box's title plate stays clear of the
// HUD's gold counter.
TEST_F(GameSceneUITest, APressBesideARacePopUpChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(GameSceneUI&, UserManager&)> open;
    };
    const std::vector<Case> cases = {
        {"recover box",
         [](GameSceneUI& ui, UserManager&) { ui.CreateBoxWithTemplate(ui.recoverBoxTemplate); }},
        {"fail box", [](GameSceneUI& ui, UserManager&) { ui.CreateBoxWithTemplate(ui.failBoxTemplate); }},
        {"success box",
         [](GameSceneUI& ui, UserManager&) { ui.CreateBoxWithTemplate(ui.successBoxTemplate); }},
        {"first-success box",
         [](GameSceneUI& ui, UserManager&) { ui.CreateBoxWithTemplate(ui.firstSuccessBoxTemplate); }},
        {"gift offer", [](GameSceneUI& ui, UserManager&) { ui.ShowPlayGiftPanel(); }},
        {"item box", [](GameSceneUI&, UserManager& h) { h.ShowGetItem(2, 1); }},
        {"vote box", [](GameSceneUI&, UserManager& h) { h.ShowVoteBox(102); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(4, [](engine::Prefs& p) {
            p.SetInt("tryPlayBallSkin", 1);
            p.SetInt("tryPlayRoadSkin", 1);
            p.SetInt("shieldCnt", 1);
        });
        world->hub->curGameGoldID = 30;
        c.open(*hud, *world->hub);
        world->Run(0.4); // popped in
        ASSERT_NE(Box<RacePopup>(), nullptr);
        engine::Node* popup = &Box<RacePopup>()->node();
        EXPECT_NE(popup->Find("Backdrop"), nullptr);

        for (engine::Node* button :
             {hud->ballSkinBtn.Get(), hud->shieldSkinBtn.Get(), hud->roadSkinBtn.Get(), hud->giftBtn.Get()}) {
            ASSERT_NE(button, nullptr);
            world->Click(*button);
        }
        for (glm::vec2 at :
             {glm::vec2(270, 120), glm::vec2(8, 480), glm::vec2(532, 480), glm::vec2(270, 952)}) {
            world->ClickAt(at.x, at.y);
        }
        EXPECT_FALSE(world->hub->isPlaying);
        EXPECT_FALSE(player->isCanRun);
        EXPECT_EQ(world->hub->tryPlayBallSkin, 1);
        EXPECT_EQ(world->hub->tryPlayRoadSkin, 1);
        EXPECT_EQ(world->hub->shieldCnt, 1);
        EXPECT_TRUE(hud->ballSkinBtn->activeSelf());
        EXPECT_TRUE(hud->shieldSkinBtn->activeSelf());
        EXPECT_TRUE(hud->roadSkinBtn->activeSelf());
        EXPECT_EQ(RewardedAdsAsked(), 0);
        EXPECT_EQ(Box<PlayGiftPanel>() != nullptr, std::string(c.name) == "gift offer");
        EXPECT_EQ(engine::FindObjectsOfType<RacePopup>(),
                  std::vector<RacePopup*>{popup->GetComponent<RacePopup>()})
            << "the pop-up stays, alone";

        if (engine::Node* title = popup->Find("Card/Title")) {
            engine::Node* counter = hud->goldCntText->node().parent()->parent(); // Coins/Amount/Label
            EXPECT_FALSE(Overlap(ScreenRectOf(*title), ScreenRectOf(*counter)));
        }
    }
}

} // namespace
} // namespace racescreen

namespace racescreen {
namespace {

// Under a colour-vision setting the race's marks leave the colours some eyes confuse: the progress
// fill turns deep blue and the player's ring white; the standard set keeps the go green and yellow.
TEST_F(GameSceneUITest, AColourVisionSettingSwapsTheProgressFillAndThePlayersRing) {
    struct Case {
        int stored;
        const char* fill;
        bool whiteRing;
    };
    for (const Case& c :
         {Case{0, "UI/Common/progress_fill", false}, Case{1, "UI/Game/progress_fill_safe", true},
          Case{2, "UI/Game/progress_fill_safe", true}}) {
        SCOPED_TRACE(c.stored);
        Open(3, [&](engine::Prefs& p) { p.SetInt("colourVision", c.stored); });
        ASSERT_NE(hud->progressSlider->fill, nullptr);
        EXPECT_EQ(hud->progressSlider->fill->node().GetComponent<engine::Image>()->sprite(), c.fill);
        const engine::Node* ring = player->node().Find("BallPos/ModelPos/PlayerRing");
        ASSERT_NE(ring, nullptr);
        const engine::Color colour = ring->GetComponent<engine::MeshRenderer>()->material.color();
        EXPECT_EQ(colour.b > 0.9f, c.whiteRing);
        EXPECT_NE(player->node().Find("BallPos/ModelPos/PlayerRingEdge"), nullptr);
    }
}

} // namespace
} // namespace racescreen
