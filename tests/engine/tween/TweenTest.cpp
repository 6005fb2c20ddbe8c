/*
 * Pins down what a tween does over time: callback order, easing, delay, loops, killing,
 * completing, pausing and the value types it can move. The fixture holds one manager, a float x
 * and a log; ToX builds a tween on x, and Logged adds callbacks that write to the log. A test
 * steps time with Update, then compares x or the log with values worked out by hand. Clearing the
 * log between steps leaves just the callbacks since the last comparison.
 */
#include "engine/tween/TweenManager.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

// A float target and a log of callback names, the value shown at each on-update.
struct TweenTest : ::testing::Test {
    TweenManager tweens;
    float x = 0.0f;
    std::vector<std::string> log;

    // The getter is not a snapshot: x may still change between this call and the tween's first
    // running update, and the later value becomes the start.
    Tween& ToX(float end, float duration) {
        return tweens.To<float>([this] { return x; }, [this](float v) { x = v; }, end, duration);
    }
    // Returns the same tween, so calls can be chained. Since on-update logs x itself, the log also
    // proves that the setter ran before the callback.
    Tween& Logged(Tween& t) {
        return t.OnStart([this] { log.emplace_back("start"); })
            .OnUpdate([this] { log.emplace_back("update " + std::to_string(x)); })
            .OnStepComplete([this] { log.emplace_back("step"); })
            .OnComplete([this] { log.emplace_back("complete"); })
            .OnKill([this] { log.emplace_back("kill"); });
    }
};

using Lines = std::vector<std::string>;

} // namespace

TEST_F(TweenTest, OneUpdateFiresStartValueUpdateStepsAndCompleteInThatOrder) {
    Handle<Tween> h = &Logged(ToX(10.0f, 1.0f).SetEase(Ease::Linear).SetLoops(2));
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(log, (Lines{"start", "update 5.000000"}));
    log.clear();
    tweens.Update(0.5f, 0.5f); // the first loop ends: the next one shows the start value again
    EXPECT_EQ(log, (Lines{"update 0.000000", "step"}));
    log.clear();
    EXPECT_TRUE(h);
    // Far more than the 1 s left: the surplus is dropped, and the last loop gives one step and one
    // complete.
    tweens.Update(5.0f, 5.0f);
    EXPECT_EQ(log, (Lines{"update 10.000000", "step", "complete", "kill"}));
    EXPECT_FALSE(h);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndZeroDurationJumpsToTheEnd) {
    Tween& eased = ToX(10.0f, 1.0f);
    EXPECT_EQ(eased.GetEase(), Ease::OutQuad);
    tweens.Update(0.5f, 0.5f);
    // Out-quadratic at half time is 1 - 0.5² = 0.75, so 7.5 of 10.
    EXPECT_FLOAT_EQ(x, 7.5f);
    // Ends the first tween, which would otherwise go on writing x beside the next one.
    tweens.KillAll();

    Logged(ToX(-3.0f, 0.0f));
    // Even an update of no time at all runs a zero-duration tween from start to kill.
    tweens.Update(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(x, -3.0f);
    EXPECT_EQ(log, (Lines{"start", "update -3.000000", "step", "complete", "kill"}));
}

TEST_F(TweenTest, StartValueIsCapturedAtTheFirstUpdateAfterTheDelay) {
    ToX(10.0f, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f);
    x = 4.0f; // changed after creation
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(x, 4.0f);  // still waiting
    x = 6.0f;                  // changed during the delay
    tweens.Update(0.5f, 0.5f); // the delay ends with 0.25 s to spare
    // 0.25 + 0.5 s less the 0.5 s delay leaves 0.25 s of running, from 6 towards 10: x is 7.
    EXPECT_FLOAT_EQ(x, 6.0f + 4.0f * 0.25f);
    tweens.Update(0.75f, 0.75f);
    EXPECT_FLOAT_EQ(x, 10.0f);
}

TEST_F(TweenTest, LoopTypesGiveTheirValuesAndCallbackCounts) {
    struct Case {
        LoopType type;
        int loops;
        // Times count from the tween's creation. For Incremental at 1.5 s, the second loop starts
        // from 10 and adds 10 × 0.5², giving 12.5.
        std::vector<std::pair<float, float>> timeline; // (elapsed, expected x)
        int steps;
    };
    // In-quadratic, 0 → 10 in 1 s: a yoyo's way back is the exact time-reverse (10 × 0.75² at 1.25 s),
    // not the mirrored curve.
    const Case cases[] = {
        {LoopType::Restart, 3, {{0.5f, 2.5f}, {1.25f, 0.625f}, {2.5f, 2.5f}, {3.0f, 10.0f}}, 3},
        {LoopType::Yoyo, 2, {{0.5f, 2.5f}, {1.25f, 5.625f}, {1.5f, 2.5f}, {2.0f, 0.0f}}, 2},
        {LoopType::Incremental, 2, {{0.5f, 2.5f}, {1.5f, 12.5f}, {2.0f, 20.0f}}, 2},
        {LoopType::Restart, 0, {{0.5f, 2.5f}, {1.0f, 10.0f}}, 1}, // 0 loops count as 1
    };
    for (const auto& c : cases) {
        x = 0.0f;
        int steps = 0, completes = 0;
        ToX(10.0f, 1.0f)
            .SetEase(Ease::InQuad)
            .SetLoops(c.loops, c.type)
            .OnStepComplete([&] { ++steps; })
            .OnComplete([&] { ++completes; });
        float elapsed = 0.0f;
        for (const auto& [at, expected] : c.timeline) {
            // Update wants the time since the last call, so the step from 0.5 to 1.25 passes 0.75.
            tweens.Update(at - elapsed, at - elapsed);
            elapsed = at;
            EXPECT_NEAR(x, expected, 1e-5f) << "loop type " << static_cast<int>(c.type) << " at " << at;
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(completes, 1);
        EXPECT_EQ(tweens.ActiveCount(), 0u);
    }
}

TEST_F(TweenTest, InfiniteLoopsCountStepsButNeverComplete) {
    int steps = 0, completes = 0;
    ToX(10.0f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnStepComplete([&] { ++steps; }).OnComplete([&] {
        ++completes;
    });
    // 40 × 0.125 s is 5 s, or ten loops of 0.5 s. An eighth is exact in binary, so no rounding
    // error can shift a loop's end into the next update.
    for (int i = 0; i < 40; ++i) {
        tweens.Update(0.125f, 0.125f);
    }
    EXPECT_EQ(steps, 10);
    EXPECT_EQ(completes, 0);
    EXPECT_FLOAT_EQ(x, 0.0f); // ten loops: back at the start
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(TweenTest, KillStopsWithoutCompletingWhileKillTrueJumpsToTheEnd) {
    Handle<Tween> h = &Logged(ToX(10.0f, 1.0f).SetEase(Ease::Linear));
    tweens.Update(0.5f, 0.5f);
    log.clear();
    h->Kill();
    EXPECT_EQ(log, (Lines{"kill"}));
    EXPECT_FALSE(h); // null at once, freed after the next update
    tweens.Update(0.5f, 0.5f);
    // The value stays where the kill found it, halfway to 10.
    EXPECT_FLOAT_EQ(x, 5.0f);

    // Killed with completion before it ever ran: no on-start, but the end value and on-complete.
    log.clear();
    Tween& t = Logged(ToX(4.0f, 1.0f).SetRelative());
    t.Kill(true);
    EXPECT_FLOAT_EQ(x, 9.0f); // relative to the 5 it found
    EXPECT_EQ(log, (Lines{"update 9.000000", "step", "complete", "kill"}));
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CompleteFromInsideItsOwnCallbackFinishesAfterThatUpdate) {
    Tween* self = nullptr;
    Tween& t = ToX(10.0f, 1.0f).SetEase(Ease::Linear);
    self = &t;
    int completes = 0;
    t.OnStart([&] { self->Complete(); }).OnComplete([&] { ++completes; });
    // On-start asks for completion during this very update. x must end it at 10, not at the 2.5
    // that a quarter second would give, and on-complete must run just once.
    tweens.Update(0.25f, 0.25f);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, ScaledAndUnscaledTimeAndPause) {
    float y = 0.0f;
    ToX(1.0f, 1.0f).SetEase(Ease::Linear);
    tweens.To<float>([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true);
    // The first argument is scaled time, the second unscaled. Only the tween with SetUpdate(true)
    // follows the second, so y moves while x stands still.
    tweens.Update(0.0f, 0.5f); // the game is paused
    EXPECT_FLOAT_EQ(x, 0.0f);
    EXPECT_FLOAT_EQ(y, 0.5f);

    Tween& paused = ToX(-1.0f, 1.0f);
    paused.Pause();
    tweens.Update(0.25f, 0.25f);
    // A paused tween does not even start, so its start value is not yet captured.
    EXPECT_FALSE(paused.HasStarted());
    paused.Play();
    EXPECT_TRUE(paused.IsPlaying());
}

TEST_F(TweenTest, CreatedDuringTheUpdateRunsNextFrameAndKilledDuringItIsNotRunAgain) {
    float y = 0.0f;
    Tween* later = nullptr;
    Tween* created = nullptr;
    // Both pointers act as one-time guards: later is killed once and then forgotten, and a single
    // new tween is created however often this callback runs.
    ToX(10.0f, 1.0f).OnUpdate([&] {
        if (later != nullptr) {
            later->Kill();
            later = nullptr;
        }
        if (created == nullptr) {
            created = &tweens.To<float>([&] { return y; }, [&](float v) { y = v; }, 1.0f, 1.0f)
                           .SetEase(Ease::Linear);
        }
    });
    bool laterRan = false;
    // Created after the tween that kills it, so it is still waiting its turn when the kill comes.
    later = &tweens.To<float>([] { return 0.0f; }, [&](float) { laterRan = true; }, 1.0f, 1.0f);
    tweens.Update(0.5f, 0.5f);
    EXPECT_FALSE(laterRan);
    EXPECT_FALSE(created->HasStarted());
    // The tween on x and the one just created; the killed one no longer counts.
    EXPECT_EQ(tweens.ActiveCount(), 2u);
    tweens.Update(0.25f, 0.25f);
    // Just this update counts: the 0.5 s of the update that created the tween is not added.
    EXPECT_FLOAT_EQ(y, 0.25f);
}

TEST_F(TweenTest, VectorQuaternionAndColourValues) {
    glm::vec3 p(0.0f);
    tweens.To<glm::vec3>([&] { return p; }, [&](const glm::vec3& v) { p = v; }, glm::vec3(2, 4, -8), 1.0f)
        .SetEase(Ease::Linear);
    glm::quat q(1, 0, 0, 0);
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    tweens.To<glm::quat>([&] { return q; }, [&](const glm::quat& v) { q = v; }, quarterTurn, 1.0f)
        .SetEase(Ease::Linear);
    Color c = Color::White();
    tweens.To<Color>([&] { return c; }, [&](const Color& v) { c = v; }, Color::White().WithAlpha(0.0f), 1.0f)
        .SetEase(Ease::Linear);
    tweens.Update(0.5f, 0.5f);
    EXPECT_EQ(p, glm::vec3(1, 2, -4));
    // Half of a quarter turn is 45 degrees about the same axis. The quaternion goes through
    // trigonometry, hence the tolerance, while the vector halves exactly.
    EXPECT_NEAR(glm::degrees(glm::angle(q)), 45.0f, 1e-3f);
    EXPECT_NEAR(glm::axis(q).y, 1.0f, 1e-5f);
    EXPECT_EQ(c, Color::White().WithAlpha(0.5f));
}
