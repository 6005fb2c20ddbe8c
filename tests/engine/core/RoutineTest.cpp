/*
 * Steps coroutine routines and delayed calls through engine frames and checks the frame in which
 * their parts run. StartRoutine runs a routine up to its first wait inside the call, and
 * engine.Step resumes it later. The routines write "what@frame" into a log owned by the fixture,
 * so one comparison covers both order and timing. A counter of live coroutine frames shows whether
 * a stopped routine was really destroyed and not just left suspended.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"

using engine::Engine;
using engine::Handle;
using engine::Node;
using engine::Routine;
using testing::ElementsAre;

namespace {

// Records the frame at which each step of its routines runs; a local object in the routine frame
// tells when that frame is destroyed.
class Runner : public engine::Component {
public:
    explicit Runner(std::vector<std::string>& log) : log_(log) {}

    struct Alive {
        int* count;
        explicit Alive(int* c) : count(c) { ++*count; }
        // Destroying a suspended coroutine runs the destructors of its locals, so the count also
        // drops for a routine stopped halfway.
        ~Alive() { --*count; }
    };
    int aliveFrames = 0;

    Routine Waits(float seconds) {
        Alive alive(&aliveFrames);
        Mark("begin");
        co_await engine::Wait(seconds);
        Mark("waited");
    }
    Routine Frames() {
        Alive alive(&aliveFrames);
        for (int i = 0; i < 3; ++i) {
            Mark("frame");
            // The third mark is followed by one more wait, so the routine finishes in the frame
            // after its last mark.
            co_await engine::NextFrame();
        }
    }
    Routine Forever() {
        Alive alive(&aliveFrames);
        // This loop has no exit, so the routine ends when something stops it or destroys its
        // owner.
        for (;;) {
            co_await engine::Wait(0.1f);
            Mark("tick");
        }
    }
    Routine Inner() {
        Alive alive(&aliveFrames);
        Mark("inner.begin");
        co_await engine::NextFrame();
        Mark("inner.end");
    }
    Routine Outer() {
        Alive alive(&aliveFrames);
        Mark("outer.begin");
        // Inner starts within this await, and Outer goes on in the same frame in which Inner ends.
        co_await Inner();
        Mark("outer.after");
        // The condition is read through this, so the component has to stay alive while the routine
        // waits here.
        co_await engine::WaitUntil([this] { return ready; });
        Mark("outer.ready");
    }
    Routine Unscaled() {
        co_await engine::WaitUnscaled(0.2f);
        Mark("unscaled");
    }
    Routine Throws() {
        // Waiting first moves the throw out of StartRoutine and into a later engine.Step.
        co_await engine::NextFrame();
        throw std::runtime_error("bad");
    }
    bool ready = false;

    void Mark(const std::string& what) {
        log_.push_back(what + "@" + std::to_string(engine::Time::FrameCount()));
    }

private:
    std::vector<std::string>& log_;
};

struct Routines : testing::Test {
    // Declared before the engine so that it is destroyed after it: the runner keeps a reference to
    // this log.
    std::vector<std::string> log;
    Engine engine;
    Node* node = Node::Create("runner");
    Runner* runner = node->AddComponent<Runner>(log);
    // With the default step, n frames advance unscaled time by n times 0.1 s.
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) {
            engine.Step(dt);
        }
    }
};

TEST_F(Routines, FirstSegmentRunsAtOnceAndWaitUsesGameTimeThatPausesWithTimeScaleZero) {
    engine.Step(0.1); // frame 1
    runner->StartRoutine(runner->Waits(0.3f));
    EXPECT_THAT(log, ElementsAre("begin@1"));
    Frames(2); // frames 2, 3: 0.2 s
    // The five paused frames would add 0.5 s, well past the 0.3 s wait, if the time scale were
    // ignored.
    engine::Time::SetTimeScale(0.0f);
    Frames(5); // frames 4..8: paused
    EXPECT_EQ(log.size(), 1u);
    engine::Time::SetTimeScale(1.0f);
    Frames(1); // frame 9: 0.3 s of game time
    EXPECT_THAT(log, ElementsAre("begin@1", "waited@9"));
    EXPECT_EQ(runner->aliveFrames, 0);
}

TEST_F(Routines, NextFrameAndNestedRoutinesAndWaitUntil) {
    engine.Step(0.1);
    runner->StartRoutine(runner->Frames());
    runner->StartRoutine(runner->Outer());
    Frames(3);
    // Frames 2 to 4 have run with the condition false, so Outer is still waiting; it passes in
    // frame 5.
    runner->ready = true;
    Frames(1);
    EXPECT_THAT(log, ElementsAre("frame@1", "outer.begin@1", "inner.begin@1", "frame@2", "inner.end@2",
                                 "outer.after@2", "frame@3", "outer.ready@5"));
    // Frames ended in frame 4 and Outer in frame 5, so no coroutine frame is left.
    EXPECT_EQ(runner->aliveFrames, 0);
}

TEST_F(Routines, WaitUnscaledGoesOnWhileThePauseHoldsGameTime) {
    engine::Time::SetTimeScale(0.0f);
    runner->StartRoutine(runner->Unscaled());
    Frames(3);
    // Two frames of 0.1 s cover the 0.2 s wait although game time stands still.
    EXPECT_THAT(log, ElementsAre("unscaled@2"));
}

TEST_F(Routines, StopWhenTheNodeIsDestroyedOrDeactivatedButNotWhenDisabled) {
    runner->StartRoutine(runner->Forever());
    runner->StartRoutine(runner->Outer()); // suspended inside its nested routine
    // One frame for Forever, one for Outer and one for the Inner it awaits.
    EXPECT_EQ(runner->aliveFrames, 3);
    // Disabling the component does not stop its routines: both go on in frame 1.
    runner->SetEnabled(false);
    Frames(1);
    EXPECT_THAT(log, ElementsAre("outer.begin@0", "inner.begin@0", "tick@1", "inner.end@1", "outer.after@1"));
    runner->SetEnabled(true);

    node->SetActive(false);
    EXPECT_EQ(runner->aliveFrames, 0) << "deactivation destroys the routine frames, nested ones too";
    node->SetActive(true);
    // Activating the node again does not bring the old routines back, so the log keeps its 5
    // entries.
    Frames(2);
    EXPECT_EQ(log.size(), 5u);

    engine::LogCapture capture;
    node->SetActive(false);
    // An inactive node cannot start a routine: the returned handle is false and one error is
    // logged.
    EXPECT_FALSE(runner->StartRoutine(runner->Forever()));
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1u);
    EXPECT_EQ(runner->aliveFrames, 0);
    node->SetActive(true);

    runner->StartRoutine(runner->Forever());
    engine::Destroy(node);
    // Destroy is deferred, so the routine lives on until the next step.
    EXPECT_EQ(runner->aliveFrames, 1);
    Frames(1);
    // This asks the engine and not the runner, which was destroyed with its node.
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(Routines, StopRoutineAndStopAllRoutinesIncludingFromInsideARoutine) {
    // Both handles come from the same coroutine function on the same component, so stopping a has
    // to go by handle and leave b running.
    auto a = runner->StartRoutine(runner->Forever());
    auto b = runner->StartRoutine(runner->Forever());
    runner->StopRoutine(a);
    EXPECT_FALSE(engine.routines().IsRunning(a));
    EXPECT_TRUE(engine.routines().IsRunning(b));
    Frames(1);
    // One tick and not two: b alone reached frame 1.
    EXPECT_THAT(log, ElementsAre("tick@1"));
    runner->StopAllRoutines();
    EXPECT_EQ(runner->aliveFrames, 0);

    // A routine that destroys its own node goes on to its next wait, then ends.
    struct Self : engine::Component {
        int after = 0;
        Routine Run() {
            engine::DestroyImmediate(&node());
            ++after;
            co_await engine::NextFrame();
            ++after;
        }
    };
    Node* other = Node::Create("other");
    auto* self = other->AddComponent<Self>();
    self->StartRoutine(self->Run());
    EXPECT_EQ(self->after, 1);
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
    Frames(1);
}

TEST_F(Routines, AThrowingRoutineIsLoggedAndEnds) {
    engine::LogCapture capture;
    runner->StartRoutine(runner->Throws());
    // The first frame resumes the routine into its throw; the second shows that the engine goes on
    // after it.
    Frames(2);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "Routine stopped by an exception: bad"));
    EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

TEST_F(Routines, InvokeRunsAfterItsDelayInGameTimeAndCancelInvokeStopsIt) {
    int once = 0, repeated = 0, cancelled = 0;
    // The delay falls between two frames, at 0.2 s and 0.3 s, so the call comes in the third
    // frame.
    runner->Invoke("Once", 0.25f, [&] { ++once; });
    // The first number is the delay before the first call, the second the interval between calls.
    runner->InvokeRepeating("Tick", 0.1f, 0.2f, [&] { ++repeated; });
    runner->Invoke("Never", 0.1f, [&] { ++cancelled; });
    EXPECT_TRUE(runner->IsInvoking("Never"));
    runner->CancelInvoke("Never");
    EXPECT_FALSE(runner->IsInvoking("Never"));
    Frames(2);
    EXPECT_EQ(once, 0);
    Frames(1); // 0.3 s
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(runner->IsInvoking("Once"));
    Frames(2); // 0.5 s: ticks at 0.1, 0.3, 0.5
    EXPECT_EQ(repeated, 3);
    EXPECT_EQ(cancelled, 0);
    // Without a name it cancels what is still pending on the component, here the repeating call.
    runner->CancelInvoke();
    Frames(3);
    EXPECT_EQ(repeated, 3);
}

TEST_F(Routines, InvokesEndWithTheirComponent) {
    int calls = 0;
    runner->InvokeRepeating("Tick", 0.0f, 0.1f, [&] { ++calls; });
    Frames(2);
    EXPECT_EQ(calls, 2);
    engine::Destroy(runner);
    Frames(3);
    // The first of the three frames makes the third call; the other two add none, because the
    // component is gone.
    EXPECT_EQ(calls, 3) << "the frame of the Destroy call still runs its calls";
}

} // namespace
