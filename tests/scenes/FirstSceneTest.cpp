// The first scene's quality managers across two runs, and presses on the race's UI.

#include <gtest/gtest.h>

#include "ui/screens/race/GameSceneUI.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/render/Quality.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "framework/GameQualityMgr.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "ui/ScreenWorld.h"

namespace {

class FirstSceneTest : public screentest::ScreenTest {
protected:
    // The quality level is process-wide state, so a level set by one test would otherwise carry
    // over into the next.
    ~FirstSceneTest() override { engine::Quality::Reset(); }
};

TEST_F(FirstSceneTest, TheFirstRunMeasuresAndStoresTheQualityLaterRunsApplyIt) {
    FirstSceneOptions::placeQualityManagers = true;
    rankReply = "held";
    holdRank = true;
    Seed();
    Start();
    world->Load("Loading");
    // The start-up and the menus are not measured: only frames of a race.
    world->Run(4.0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameQualityMgr::GameQualityKey, -1), -1);
    // A race at a steady 60 frames a second holds the default level.
    world->Load("Game");
    world->Run(5.0);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(GameQualityMgr::GameQualityKey, -1), 4);
    EXPECT_EQ(engine::Quality::QualityLevel(), 4);
    EXPECT_EQ(world->engine().targetFrameRate, 120);

    engine::Quality::SetQualityLevel(1);
    engine::LogCapture log;
    Start();
    world->Load("Loading");
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "采用上次设置质量4"));
    EXPECT_EQ(engine::Quality::QualityLevel(), 4);
    EXPECT_EQ(world->engine().targetFrameRate, 120);
    EXPECT_TRUE(engine::Application::keepScreenOn());
    world->Run(4.0);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "平均帧率为：")) << "no second measurement";
    holdRank = false;
}

TEST_F(FirstSceneTest, APressOnTheRacesUiNeitherStartsTheRaceNorSteers) {
    Seed([](engine::Prefs& p) { p.SetInt("curLevelID", 2); });
    Start();
    world->Load("Game");
    world->Run(0.5);
    // The race screen's road try-out button, under the ball's steering area.
    auto* hud = engine::FindObjectOfType<GameSceneUI>();
    ASSERT_NE(hud, nullptr);
    engine::Node* button = hud->roadSkinBtn.Get();
    ASSERT_NE(button, nullptr);
    int clicks = 0;
    button->GetComponent<engine::Button>()->AddListener([&] { ++clicks; });
    int starts = 0;
    engine::Connection c = world->hub->OnGameStartEvent.Connect([&] { ++starts; });
    world->Frame();

    PlayerBall* player = GameMgr::Ins->player.Get();
    ASSERT_NE(player, nullptr);
    // If the press also reached the ball's steering, starts, isCanRun or isClickDown would change
    // along with the click count.
    world->Click(*button);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(starts, 0);
    EXPECT_FALSE(player->isCanRun);
    EXPECT_FALSE(player->isClickDown);

    // A press off the button does start the race, which proves that the zero starts above came
    // from the button taking the press and not from a race unable to start.
    world->ClickAt(270.0f, 600.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(player->isCanRun);
    // The pre-race controls are gone with the first touch.
    EXPECT_FALSE(button->activeInHierarchy());
    c.Disconnect();
}

} // namespace
