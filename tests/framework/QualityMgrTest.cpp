/*
 * Simulates frame rates and checks which quality level is picked, applied and stored.
 * GameQualityMgr samples the frames drawn through a camera, picks a level from their average and
 * saves it under its key, while QualitySettingMgr applies a level saved earlier. Both act on
 * process-wide state (quality, target frame rate, preferences), so the fixture resets it before
 * each test.
 */
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Quality.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "framework/GameQualityMgr.h"
#include "framework/QualitySettingMgr.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

using engine::LogLevel;

namespace {

struct QualityFixture : testing::Test {
    // Declared before the store, so the folder is destroyed after it and outlives the database
    // file's user.
    testsupport::TempDir dir;
    engine::Prefs prefs;
    engine::LogCapture log;
    engine::Engine engine;
    void SetUp() override {
        ASSERT_TRUE(prefs.Open(dir.File("prefs.db")));
        engine::PlayerPrefs::Install(&prefs);
        engine::Quality::Reset();
        // Values unlike the 120 and true that the tests expect later, so those can only come from
        // the managers.
        engine::Application::SetTargetFrameRate(-1);
        engine::Application::SetKeepScreenOn(false);
    }
    // PlayerPrefs was given a pointer to the fixture's store, so it is withdrawn before that
    // member is destroyed.
    void TearDown() override { engine::PlayerPrefs::Install(nullptr); }
    // Runs frames of a steady rate until the measurement is over (bounded), through a camera
    // (a race) unless told otherwise.
    void RunAt(double fps, GameQualityMgr& mgr, bool camera = true) {
        engine::Node* eye = nullptr;
        if (camera) {
            eye = engine::Node::Create("camera");
            eye->AddComponent<engine::Camera>();
        }
        // A measurement takes about 4.5 s, which at 130 frames a second is some 585 frames. The
        // limit of 2000 only ends a run that would never finish.
        for (int i = 0; i < 2000 && mgr.isCountFrame; ++i) {
            engine.Step(1.0 / fps);
        }
        if (eye != nullptr) {
            engine::DestroyImmediate(eye);
        }
    }
};

} // namespace

TEST_F(QualityFixture, SteadyRaceFrameRatesPickAndStoreTheRichestLevelThatHolds) {
    // Measured at the default level 4: 60 a second holds it (a display's pace hides more), 75 is
    // not enough for 5, 130 is for 6, 40 only for 2, 30 for nothing above 1.
    const struct {
        double fps;
        int level;
    } cases[] = {{60, 4}, {30, 1}, {75, 4}, {130, 6}, {40, 2}};
    for (const auto& c : cases) {
        // The previous case left its pick both in the store and as the current level. Each case
        // must start from the default level with nothing stored.
        prefs.DeleteAll();
        engine::Quality::Reset();
        auto* mgr = engine::Node::Create("quality")->AddComponent<GameQualityMgr>();
        RunAt(c.fps, *mgr);
        ASSERT_FALSE(mgr->isCountFrame) << c.fps;
        ASSERT_EQ(mgr->frameList.size(), 5u);
        for (float sample : mgr->frameList) {
            EXPECT_NEAR(sample, c.fps, c.fps * 0.05);
        }
        EXPECT_EQ(engine::Quality::QualityLevel(), c.level) << c.fps;
        EXPECT_EQ(engine::Application::targetFrameRate(), 120);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GameQualityMgr::GameQualityKey), c.level);
        // The pick is announced at Error level, so the capture is asked for that level although
        // nothing failed.
        EXPECT_TRUE(log.Contains(LogLevel::Error, "采用质量" + std::to_string(c.level)));
        engine::DestroyImmediate(&mgr->node());
    }
}

TEST_F(QualityFixture, OnlyFramesDrawnThroughACameraForTwoSecondsAreMeasured) {
    auto* mgr = engine::Node::Create("quality")->AddComponent<GameQualityMgr>();
    // Start-up and menus (no camera): nothing counted, however long.
    for (int i = 0; i < 600; ++i) {
        engine.Step(1.0 / 30.0);
    }
    EXPECT_TRUE(mgr->frameList.empty());
    EXPECT_TRUE(mgr->isCountFrame);
    // A race: its first two seconds are left out, then five half-second samples.
    engine::Node* eye = engine::Node::Create("camera");
    eye->AddComponent<engine::Camera>();
    // 110 frames are about 1.83 s, still inside the two seconds left out.
    for (int i = 0; i < 110; ++i) {
        engine.Step(1.0 / 60.0);
    }
    EXPECT_TRUE(mgr->frameList.empty());
    // Up to 200 more frames bring the race to about 5.2 s, enough for the two seconds left out and
    // five half-second samples.
    for (int i = 0; i < 200 && mgr->isCountFrame; ++i) {
        engine.Step(1.0 / 60.0);
    }
    EXPECT_FALSE(mgr->isCountFrame);
    EXPECT_EQ(engine::Quality::QualityLevel(), 4);
}

TEST_F(QualityFixture, TheLevelThatHoldsFollowsEachLevelsCost) {
    const struct {
        float average;
        int measured;
        int level;
    } cases[] = {
        {66.0f, 4, 4}, {65.0f, 4, 4}, {57.0f, 4, 4}, {56.0f, 4, 3}, {200.0f, 4, 6},
        {10.0f, 4, 1}, {66.0f, 6, 6}, {40.0f, 6, 4}, {66.0f, 1, 1}, {120.0f, 1, 3},
    };
    for (const auto& c : cases) {
        // At measured level 4 the edge lies between 57, which keeps the level, and 56, which drops
        // one. An average of 10 still gives 1, not 0.
        EXPECT_EQ(GameQualityMgr::LevelThatHolds(c.average, c.measured), c.level)
            << c.average << " at " << c.measured;
    }
    // Starts at 1 because each level is compared with the one below, which covers 0 to 6. Costs
    // must rise strictly, or a richer level could look no dearer than a plainer one.
    for (int level = 1; level <= 6; ++level) {
        EXPECT_GT(GameQualityMgr::LevelCost(level), GameQualityMgr::LevelCost(level - 1));
    }
}

TEST_F(QualityFixture, AStoredChoiceIsAppliedAndNothingIsMeasured) {
    engine::PlayerPrefs::SetInt(GameQualityMgr::GameQualityKey, 3);
    engine::Node* node = engine::Node::Create("quality");
    auto* measure = node->AddComponent<GameQualityMgr>();
    node->AddComponent<QualitySettingMgr>();
    // Supplies the camera and steady rate that fill the list in the other tests, so an empty list
    // shows that the stored level prevented the sampling.
    RunAt(60, *measure);
    EXPECT_TRUE(measure->frameList.empty());
    EXPECT_EQ(engine::Quality::QualityLevel(), 3);
    EXPECT_EQ(engine::Application::targetFrameRate(), 120);
    EXPECT_TRUE(engine::Application::keepScreenOn());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "采用上次设置质量3"));
}

TEST_F(QualityFixture, WithoutAStoredChoiceTheSettingManagerOnlyKeepsTheScreenAwake) {
    const int before = engine::Quality::QualityLevel();
    engine::Node::Create("settings")->AddComponent<QualitySettingMgr>();
    engine.Step(0.016);
    EXPECT_EQ(engine::Quality::QualityLevel(), before);
    EXPECT_TRUE(engine::Application::keepScreenOn());
    // Applying a stored level logs at Error level, so a count of zero confirms that none was
    // applied.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}
