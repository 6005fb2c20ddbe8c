/*
 * Tests the frame loop as a whole: the order of its stages, the number of fixed steps, scaled and
 * unscaled time, delayed destruction and the paced Run loop. Tests that run frames build their own
 * engine and feed it chosen deltas through Step, or let Run work against a manual clock, so
 * results do not depend on real time. Stages are handed over as plain pointers or references that
 * the test owns, so they are removed before they go out of scope.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "Recorder.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/tween/TweenManager.h"

using coretest::Log;
using coretest::Recorder;
using engine::Engine;
using engine::Handle;
using engine::Node;
using testing::ElementsAre;

namespace {

// Writes the stages it stands at into the same log as the recorders.
struct StageRecorder : engine::PhysicsStage, engine::NetworkPollStage, engine::RenderStage {
    explicit StageRecorder(Log& l) : log(l) {}
    Log& log;
    // to_string writes six decimals, so the first four characters turn 0.020000 into "0.02".
    void FixedStep(float dt) override { log.push_back("stage.FixedStep " + std::to_string(dt).substr(0, 4)); }
    void PollNetwork(float) override { log.push_back("stage.NetworkPoll"); }
    void Render() override { log.push_back("stage.Render"); }
};

TEST(Engine, RunsTheStagesOfAFrameInOrder) {
    Log log;
    Engine engine;
    engine.time().fixedDeltaTime = 0.02f;
    StageRecorder stage(log);
    engine.SetPhysicsStage(&stage);
    engine.AddNetworkPoll(stage);
    engine.SetRenderer(&stage);
    engine::SceneManager::Register("Next", [&](engine::Scene&) { log.push_back("scene.Build"); });

    Node* n = Node::Create("n");
    auto* r = n->AddComponent<Recorder>(log, "r");
    // A frame of zero length gets r's Start out of the way, so the log cleared next holds only the
    // frame under test.
    engine.Step(0.0);
    log.clear();

    // Created after the warm-up frame, so its Start falls inside the measured one.
    Node* doomed = Node::Create("doomed");
    doomed->AddComponent<Recorder>(log, "d");
    r->on["Update"] = [&] {
        r->on["Update"] = nullptr;
        log.push_back("input.down=" + std::to_string(engine::Input::GetMouseButtonDown(0)));
        // A zero delay still does not run the call on the spot: it comes due after the frame's
        // updates, ahead of the tweens.
        r->Invoke("later", 0.0f, [&] { log.push_back("invoke.Due"); });
        engine.tweens().To<float>([] { return 0.0f; }, [&](const float&) { log.push_back("tween.Tweens"); },
                                  1.0f, 1.0f);
        engine::Destroy(doomed);
        // Only requests the scene. The old nodes are destroyed and the new scene is built after
        // LateUpdate.
        engine::SceneManager::LoadScene("Next");
    };
    // Pushed before the step, so the press is already visible to Update in that frame.
    engine::Input::PushPointerDown(10, 10);
    engine.Step(0.04); // two fixed steps
    // doomed goes first through its own Destroy; r goes next, because loading the scene clears the
    // old one. Only then is the new scene built, and rendering comes last.
    EXPECT_THAT(coretest::Only(log, {"FixedUpdate", "FixedStep 0.02", "Start", "Update", "Due", "Tweens",
                                     "NetworkPoll", "LateUpdate", "OnDestroy", "Build", "Render", "down=1"}),
                ElementsAre("r.FixedUpdate", "stage.FixedStep 0.02", "r.FixedUpdate", "stage.FixedStep 0.02",
                            "d.Start", "r.Update", "input.down=1", "d.Update", "invoke.Due", "tween.Tweens",
                            "stage.NetworkPoll", "r.LateUpdate", "d.LateUpdate", "d.OnDestroy", "r.OnDestroy",
                            "scene.Build", "stage.Render"));
    // stage is declared after the engine and so is destroyed before it; removing it here leaves
    // the engine no pointer to a dead object.
    engine.RemoveNetworkPoll(stage);
    engine.SetRenderer(nullptr);
    engine.SetPhysicsStage(nullptr);
}

TEST(Engine, FixedStepsFollowTheScaledClampedDeltas) {
    // expectedSteps is the total over all the deltas of a case. With steps of 0.02 s, a delta of
    // 0.05 runs two and keeps 0.01, which a further 0.01 turns into a third.
    struct Case {
        std::vector<double> deltas;
        float timeScale;
        int maxSteps;
        int expectedSteps;
    };
    // In the clamp case, 5 s becomes 1/3 s, which holds 16 whole steps of 0.02. In the cap cases,
    // 0.2 s would give 10 steps but only 4 run, and the empty frame after it adds none.
    const Case cases[] = {
        {{0.01, 0.01, 0.01, 0.01}, 1.0f, 20, 2}, // the accumulator carries the remainder
        {{0.016, 0.016, 0.016, 0.016, 0.016}, 1.0f, 20, 4},
        {{0.05}, 1.0f, 20, 2}, // 0.01 left over
        {{0.05, 0.01}, 1.0f, 20, 3},
        {{0.1, 0.1}, 0.5f, 20, 5}, // time scale slows the steps
        {{0.1, 0.1}, 0.0f, 20, 0}, // and pauses them
        {{5.0}, 1.0f, 20, 16},     // the frame clamp: 1/3 s at most
        {{0.2}, 1.0f, 4, 4},       // the per-frame cap drops the excess...
        {{0.2, 0.0}, 1.0f, 4, 4},  // ...rather than running it later
    };
    for (const Case& c : cases) {
        Engine engine;
        engine.time().fixedDeltaTime = 0.02f;
        engine.pauses().SetGameScale(c.timeScale);
        engine.time().maximumFixedStepsPerFrame = c.maxSteps;
        int steps = 0;
        // A local class cannot use the function's local variables, so it counts through a pointer
        // set below.
        struct Counter : engine::PhysicsStage {
            int* steps;
            void FixedStep(float) override { ++*steps; }
        } counter;
        counter.steps = &steps;
        engine.SetPhysicsStage(&counter);
        for (double d : c.deltas) {
            engine.Step(d);
        }
        EXPECT_EQ(steps, c.expectedSteps) << "first delta " << c.deltas[0] << ", scale " << c.timeScale;
        engine.SetPhysicsStage(nullptr);
    }
}

TEST(Engine, TimeScaleAndClampShapeGameTimeButNotUnscaledTime) {
    Engine engine;
    engine.Step(0.1);
    engine::Time::SetTimeScale(0.5f);
    engine.Step(0.1);
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.05f);
    engine.Step(1.0); // clamped to 1/3 s, then scaled
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.5f / 3.0f);
    // The unscaled delta ignores both the scale and the clamp.
    EXPECT_FLOAT_EQ(engine::Time::UnscaledDeltaTime(), 1.0f);
    // Game time adds up to about 0.317 s, while the unscaled clocks below reach 0.1 + 0.1 + 1.0 =
    // 1.2 s.
    EXPECT_NEAR(engine::Time::GameTime(), 0.1 + 0.05 + 0.5 / 3.0, 1e-6);
    EXPECT_NEAR(engine::Time::UnscaledTime(), 1.2, 1e-6);
    EXPECT_NEAR(engine::Time::RealtimeSinceStartup(), 1.2, 1e-6);
    EXPECT_EQ(engine::Time::FrameCount(), 3);

    engine::LogCapture capture;
    engine::Time::SetTimeScale(-1.0f);
    // A negative scale is refused: the earlier 0.5 stays and one warning is logged.
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 1u);
}

TEST(Engine, DelayedDestroyWaitsForGameTimeAndHandlesReadNullAfterwards) {
    Engine engine;
    Node* n = Node::Create("n");
    Handle<Node> h(n);
    // The delay counts game time: two steps use 0.2 s of it, the paused second uses none, and the
    // last step brings it to 0.3.
    engine::Destroy(n, 0.3f);
    engine.Step(0.1);
    engine.Step(0.1);
    EXPECT_TRUE(h);
    engine::Time::SetTimeScale(0.0f);
    engine.Step(1.0);
    EXPECT_TRUE(h) << "paused game time holds the delayed destroy";
    engine::Time::SetTimeScale(1.0f);
    engine.Step(0.1);
    EXPECT_FALSE(h);
}

TEST(Engine, RunLoopsOnTheClockUntilQuitAndSendsApplicationQuit) {
    Log log;
    Engine engine;
    // The test never moves this clock itself; Run advances it while pacing the frames.
    engine::ManualClock clock;
    engine.targetFrameRate = 50;
    Node* n = Node::Create("n");
    auto* r = n->AddComponent<Recorder>(log, "r");
    int updates = 0;
    r->on["Update"] = [&] {
        if (++updates == 10) {
            engine.Quit();
        }
    };
    engine.Run(clock);
    EXPECT_EQ(updates, 10);
    // Quit comes during the tenth update, and that frame still takes its full 0.02 s, so the clock
    // ends at 0.2 s.
    EXPECT_NEAR(clock.Now(), 10 * 0.02, 1e-9);
    EXPECT_NEAR(engine::Time::GameTime(), 9 * 0.02, 1e-6); // the first frame has no delta
    EXPECT_EQ(coretest::Only(log, {"Quit"}).size(), 1u);
}

// A window's loop never runs unpaced: an idle screen without a target set keeps the display's
// rate (60 where the display does not tell), and a target never goes past what the display shows.
TEST(Engine, FramePaceIsTheTargetHeldToTheDisplaysRate) {
    struct Case {
        int target, display, pace;
    };
    // Each row is target, display rate and expected pace. A display rate of 0 means unknown, so
    // 120 is then kept as it is. Targets of -1 and 0 both count as unset and take the display's
    // rate, or 60 without one.
    const Case cases[] = {{120, 0, 120}, {120, 60, 60}, {120, 144, 120},
                          {-1, 0, 60},   {0, 75, 75},   {30, 60, 30}};
    for (const Case& c : cases) {
        EXPECT_EQ(engine::Application::FramePace(c.target, c.display), c.pace)
            << c.target << " on " << c.display;
    }
}

TEST(Engine, FixedUpdateSeesTheFixedDeltaAndFixedTime) {
    Log log;
    Engine engine;
    engine.time().fixedDeltaTime = 0.025f;
    Node* n = Node::Create("n");
    auto* r = n->AddComponent<Recorder>(log, "r");
    std::vector<std::pair<float, double>> seen;
    // Sampled inside the callback, because there DeltaTime and GameTime report the fixed step and
    // not the frame.
    r->on["FixedUpdate"] = [&] { seen.emplace_back(engine::Time::DeltaTime(), engine::Time::GameTime()); };
    engine.Step(0.0);
    // Two steps of 0.025 s fit in this frame, so the second sample stands at 0.05 s.
    engine.Step(0.05);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[0].first, 0.025f);
    EXPECT_NEAR(seen[1].second, 0.05, 1e-6);
}

} // namespace
