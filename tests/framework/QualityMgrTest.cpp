#include "engine/Application.h"
#include "engine/Log.h"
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
    testsupport::TempDir dir;
    engine::Prefs prefs;
    engine::LogCapture log;
    engine::Engine engine;
    void SetUp() override {
        ASSERT_TRUE(prefs.Open(dir.File("prefs.db")));
        engine::PlayerPrefs::Install(&prefs);
        engine::Quality::Reset();
        engine::Application::SetTargetFrameRate(-1);
        engine::Application::SetKeepScreenOn(false);
    }
    void TearDown() override { engine::PlayerPrefs::Install(nullptr); }
    // Runs frames of a steady rate until the measurement is over (bounded).
    void RunAt(double fps, GameQualityMgr& mgr) {
        for (int i = 0; i < 2000 && mgr.isCountFrame; ++i) {
            engine.Step(1.0 / fps);
        }
    }
};

} // namespace

TEST_F(QualityFixture, SteadyFrameRatesPickAndStoreTheirLevel) {
    const struct {
        double fps;
        int level;
    } cases[] = {{60, 4}, {30, 1}, {75, 6}};
    for (const auto& c : cases) {
        prefs.DeleteAll();
        auto* mgr = engine::Node::Create("quality")->AddComponent<GameQualityMgr>();
        RunAt(c.fps, *mgr);
        ASSERT_FALSE(mgr->isCountFrame) << c.fps;
        ASSERT_EQ(mgr->frameList.size(), 5u);
        // The first sample is one frame over the one-second wait; the rest are the real rate.
        EXPECT_LT(mgr->frameList[0], 2.0f);
        EXPECT_NEAR(mgr->frameList[4], c.fps, c.fps * 0.05);
        EXPECT_EQ(engine::Quality::QualityLevel(), c.level) << c.fps;
        EXPECT_EQ(engine::Application::targetFrameRate(), 120);
        EXPECT_EQ(engine::PlayerPrefs::GetInt(GameQualityMgr::GameQualityKey), c.level);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "采用质量" + std::to_string(c.level)));
        engine::DestroyImmediate(&mgr->node());
    }
}

TEST_F(QualityFixture, ThresholdsAreInclusiveAtTheirLowerBound) {
    const struct {
        float average;
        int level;
    } cases[] = {{39.99f, 1}, {40, 2}, {43.9f, 2},  {44, 3}, {48, 4},
                 {50.9f, 4},  {51, 5}, {54.99f, 5}, {55, 6}};
    for (const auto& c : cases) {
        EXPECT_EQ(GameQualityMgr::LevelForFrameRate(c.average), c.level) << c.average;
    }
}

TEST_F(QualityFixture, AStoredChoiceIsAppliedAndNothingIsMeasured) {
    engine::PlayerPrefs::SetInt(GameQualityMgr::GameQualityKey, 3);
    engine::Node* node = engine::Node::Create("quality");
    auto* measure = node->AddComponent<GameQualityMgr>();
    node->AddComponent<QualitySettingMgr>();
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
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
}
