/*
 * Plays sequences on a manual clock and checks where the target value stands and in which order
 * and at what time callbacks fire. Tweens are first made by the TweenManager and then handed to a
 * Sequence, which places them on its own timeline and plays them from there. Run moves the clock
 * and the manager together, so the times in the log are those of the frame in which something
 * happened.
 */
#include "engine/Log.h"
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Lines = std::vector<std::string>;

// One float target, a manual clock and a log of "name@time" entries.
struct SequenceTest : ::testing::Test {
    TweenManager tweens;
    float x = 0.0f;
    double now = 0.0;
    Lines log;

    // end is a target, not a distance; the start is read through the getter when the tween starts.
    // Linear easing keeps the expected values easy to work out, and a test can still set another
    // ease on the result.
    Tween& ToX(float end, float duration) {
        return tweens.To<float>([this] { return x; }, [this](float v) { x = v; }, end, duration)
            .SetEase(Ease::Linear);
    }
    // The name is copied into the callback, but now is read when the callback fires, so the entry
    // shows that moment's time.
    Tween::Callback Note(const std::string& name) {
        return [this, name] {
            std::ostringstream s;
            s << name << "@" << now;
            log.push_back(s.str());
        };
    }
    // The clock moves before the update, so callbacks see the end of the frame: what starts in the
    // first frame of 0.125 s is logged at 0.125, not 0. The 1e-9 keeps rounding in the sum from
    // adding a frame.
    void Run(double seconds, float dt) {
        for (double t = 0; t < seconds - 1e-9; t += dt) {
            now += dt;
            tweens.Update(dt, dt);
        }
    }
};

} // namespace

TEST_F(SequenceTest, IntervalsAndCallbacksFireWhereThePlayheadReachesThem) {
    // Move up, wait, move on, wait, settle: the shape of the finishing shot.
    Sequence& seq = tweens.CreateSequence();
    seq.OnStart(Note("seq.start")).OnComplete(Note("seq.complete"));
    seq.Append(ToX(1, 0.5f).SetEase(Ease::InQuad).OnStart(Note("a.start")).OnComplete(Note("a.complete")))
        .AppendInterval(0.25f)
        .Append(ToX(2, 1.0f).OnStart(Note("b.start")).OnComplete(Note("b.complete")))
        .AppendCallback(Note("callback"))
        .AppendInterval(0.25f)
        .Append(ToX(3, 0.5f).OnStart(Note("c.start")).OnComplete(Note("c.complete")));
    // 0.5 + 0.25 + 1 + 0.25 + 0.5: callbacks take no time, intervals do.
    EXPECT_FLOAT_EQ(seq.Duration(), 2.5f);
    // Steps of 0.125 are exact in binary, so the playhead lands right on the item borders and the
    // logged times print cleanly.
    Run(3.0, 0.125f);
    EXPECT_EQ(log,
              (Lines{"seq.start@0.125", "a.start@0.125", "a.complete@0.5", "b.start@0.75", "b.complete@1.75",
                     "callback@1.75", "c.start@2", "c.complete@2.5", "seq.complete@2.5"}));
    EXPECT_FLOAT_EQ(x, 3.0f);
}

TEST_F(SequenceTest, EveryItemCompletesWhenFrameTimesDoNotAddUpExactly) {
    // 0.33 + 0.05 + 1.5 + 0.3 + 0.3 s played at 60 frames a second.
    int completes = 0;
    double finishedAt = 0.0;
    Sequence& seq = tweens.CreateSequence();
    seq.Append(ToX(1, 0.33f).OnComplete([&] { ++completes; }))
        .AppendInterval(0.05f)
        .Append(ToX(2, 1.5f).OnComplete([&] { ++completes; }))
        .AppendInterval(0.3f)
        .Append(ToX(3, 0.3f).OnComplete([&] { ++completes; }))
        .OnComplete([&] { finishedAt = now; });
    Run(3.0, 1.0f / 60.0f);
    EXPECT_EQ(completes, 3);
    // The items add up to 2.48 s, which falls between two frames, so the end may be up to one
    // frame off.
    EXPECT_NEAR(finishedAt, 2.48, 1.0 / 60.0);
    EXPECT_FLOAT_EQ(x, 3.0f);
}

TEST_F(SequenceTest, OneUpdateOverAWholeNestedTweenStillPlaysItAndItsCallbacks) {
    Sequence& seq = tweens.CreateSequence();
    seq.OnStart(Note("seq.start")).OnUpdate(Note("seq.update")).OnComplete(Note("seq.complete"));
    seq.AppendInterval(0.25f)
        .Append(
            ToX(5, 0.25f).OnStart(Note("a.start")).OnUpdate(Note("a.update")).OnComplete(Note("a.complete")))
        .AppendCallback(Note("callback"))
        .AppendInterval(0.25f);
    // A single update of 1 s passes the whole 0.75 s timeline. The nested tween still starts,
    // updates once and completes, in timeline order, and the sequence's own update comes after its
    // items.
    Run(1.0, 1.0f);
    EXPECT_EQ(log, (Lines{"seq.start@1", "a.start@1", "a.update@1", "a.complete@1", "callback@1",
                          "seq.update@1", "seq.complete@1"}));
    EXPECT_FLOAT_EQ(x, 5.0f);
}

TEST_F(SequenceTest, EachTweenStartsFromWhatTheItemsBeforeItLeft) {
    float startOfB = -1.0f;
    Sequence& seq = tweens.CreateSequence();
    seq.Append(ToX(10, 1.0f)).Append(ToX(20, 1.0f).OnStart([&] { startOfB = x; }));
    x = 4.0f; // after creation, before the first update
    Run(0.5, 0.5f);
    // Halfway from 4 to 10, so the start was read at the first update and not when the tween was
    // made.
    EXPECT_FLOAT_EQ(x, 7.0f);
    Run(1.0, 1.0f);
    EXPECT_FLOAT_EQ(startOfB, 10.0f);
    // The 1 s update finishes the first tween at 10 and spends the remaining 0.5 s on the second,
    // halfway from 10 to 20.
    EXPECT_FLOAT_EQ(x, 15.0f);
    // The nested tweens are the sequence's, not the manager's.
    EXPECT_EQ(tweens.ActiveCount(), 1u);
}

TEST_F(SequenceTest, JoinInsertAndDelaysPlaceItems) {
    Sequence& seq = tweens.CreateSequence();
    float y = 0.0f;
    auto toY = [&](float duration) -> Tween& {
        return tweens.To<float>([&] { return y; }, [&](float v) { y = v; }, 1.0f, duration);
    };
    // Join starts an item together with the last appended one, even if that is an interval: the
    // interval runs from 1 to 1.5, so its partner starts at 1. Insert places at an absolute time,
    // here 2 to 2.5, and so moves the end. The last Append then begins at 2.5, waits out its delay
    // until 3 and ends at 3.25.
    seq.Append(toY(1.0f).OnStart(Note("a")))
        .Join(toY(0.5f).OnStart(Note("joined a")))
        .AppendInterval(0.5f)
        .Join(toY(0.25f).OnStart(Note("joined the interval")))
        .Insert(2.0f, toY(0.5f).OnStart(Note("inserted")))
        .Append(toY(0.25f).SetDelay(0.5f).OnStart(Note("delayed")));
    EXPECT_FLOAT_EQ(seq.Duration(), 3.25f);
    Run(3.5, 0.25f);
    EXPECT_EQ(log, (Lines{"a@0.25", "joined a@0.25", "joined the interval@1", "inserted@2", "delayed@3"}));
}

TEST_F(SequenceTest, NothingCanBeAddedOnceItHasStarted) {
    LogCapture capture;
    Sequence& seq = tweens.CreateSequence();
    seq.Append(ToX(1, 1.0f));
    Run(0.25, 0.25f);
    Tween& late = ToX(5, 1.0f);
    seq.Append(late).AppendInterval(1.0f);
    EXPECT_EQ(seq.ItemCount(), 1u);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
    // One error for the refused tween and one for the refused interval.
    EXPECT_EQ(capture.Count(LogLevel::Error), 2u);
    EXPECT_FALSE(late.IsNested()); // still the manager's own
}

TEST_F(SequenceTest, RestartLoopsRewindTheItemsAndCompleteThemAgain) {
    int aCompletes = 0, bCompletes = 0, steps = 0, completes = 0;
    Sequence& seq = tweens.CreateSequence();
    seq.Append(ToX(10, 0.5f).OnComplete([&] { ++aCompletes; }))
        .Append(ToX(20, 0.5f).OnComplete([&] { ++bCompletes; }))
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    x = 2.0f;
    Run(1.25, 0.25f);
    // 1.25 s is 0.25 s into the second loop of 1 s, halfway from 2 to 10.
    EXPECT_FLOAT_EQ(x, 6.0f); // the second loop starts again from the 2 captured at the first start
    EXPECT_EQ(aCompletes, 1);
    EXPECT_EQ(bCompletes, 1);
    Run(1.75, 0.25f);
    EXPECT_FLOAT_EQ(x, 20.0f);
    // Each item completes once per loop, and so does the step callback, while the sequence's
    // OnComplete waits for the last loop.
    EXPECT_EQ(aCompletes, 3);
    EXPECT_EQ(bCompletes, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
    int turns = 0, startsOfA = 0;
    Sequence& seq = tweens.CreateSequence();
    seq.Append(ToX(10, 1.0f).SetEase(Ease::InQuad).OnStart([&] { ++startsOfA; }))
        .AppendCallback([&] { ++turns; })
        .SetLoops(-1, LoopType::Yoyo);
    Run(1.25, 0.25f);
    EXPECT_FLOAT_EQ(x, 5.625f); // 10 × 0.75²: the time-reverse of the way out
    EXPECT_EQ(turns, 1);
    // Now at 2 s, the end of the way back, where the value is at its start again.
    Run(0.75, 0.25f);
    EXPECT_FLOAT_EQ(x, 0.0f);
    Run(1.0, 0.25f);
    EXPECT_FLOAT_EQ(x, 10.0f);
    // The callback sits at the end of the timeline and fires on arrival at 1 s and 3 s; setting
    // off backwards does not fire it a second time.
    EXPECT_EQ(turns, 2); // once per turn at the far end
    EXPECT_EQ(startsOfA, 1);
}

TEST_F(SequenceTest, KillingASequenceKillsItsTweens) {
    Sequence& seq = tweens.CreateSequence();
    int completes = 0;
    // A Handle turns false once its tween is gone, which lets the test ask about tweens it no
    // longer owns a valid reference to.
    Handle<Tween> a = &ToX(10, 1.0f).OnComplete([&] { ++completes; });
    Handle<Tween> b = &ToX(20, 1.0f).OnComplete([&] { ++completes; });
    seq.Append(*a).Append(*b).OnComplete([&] { ++completes; });
    Run(0.5, 0.5f);
    seq.Kill();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    Run(1.0, 0.5f);
    // A plain kill leaves the value halfway from 0 to 10 and fires no completion.
    EXPECT_FLOAT_EQ(x, 5.0f);
    EXPECT_EQ(completes, 0);

    // With completion the rest of the timeline plays out at once.
    Sequence& other = tweens.CreateSequence();
    other.Append(ToX(1, 1.0f).OnComplete([&] { ++completes; }))
        .Append(ToX(2, 1.0f).OnComplete([&] { ++completes; }))
        .OnComplete([&] { ++completes; });
    Run(0.5, 0.5f);
    other.Kill(true);
    EXPECT_FLOAT_EQ(x, 2.0f);
    // The two tweens and the sequence itself each complete once, including the second tween, which
    // had not started when the kill came.
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}
