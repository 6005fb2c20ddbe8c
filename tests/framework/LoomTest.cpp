/*
 * Posts work to the Loom, from the main thread and from others, and steps the engine by hand to
 * see on which frame it runs and in what order. Immediate work waits for the next frame, and
 * delayed work for the first frame whose game time reaches its due time. Recorded names show both
 * order and count. The Loom's state is static and outlives an engine, so the fixture resets it
 * before and after each test.
 */
#include "framework/Loom.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

using engine::Node;

namespace {

struct LoomTest : testing::Test {
    engine::Engine engine;
    engine::LogCapture capture;
    std::vector<std::string> ran;

    void SetUp() override { Loom::ResetForTests(); }
    void TearDown() override { Loom::ResetForTests(); }

    // Records its name when run.
    Loom::Action Record(std::string name) {
        return [this, name = std::move(name)](const std::any&) { ran.push_back(name); };
    }
    // Whole quarters of a second keep game time exact.
    void StepTo(double gameTime) {
        // A target that is a multiple of 0.25 is hit exactly; another is passed, so 10.1 would end
        // at 10.25.
        while (engine.time().time < gameTime) {
            engine.Step(0.25);
        }
    }
};

} // namespace

TEST_F(LoomTest, FirstUseMakesOneKeptAliveLoomNode) {
    Loom* loom = Loom::ins();
    ASSERT_NE(loom, nullptr);
    EXPECT_EQ(loom->node().name(), "Loom");
    EXPECT_TRUE(loom->node().IsKeptAlive());
    EXPECT_TRUE(Loom::isInitialized);
    EXPECT_EQ(Loom::ins(), loom);
    EXPECT_EQ(engine.scenes().keepAlive().rootCount(), 1);
}

TEST_F(LoomTest, WorkFromSeveralThreadsRunsOnTheNextFrameInEachThreadsOrder) {
    // The Loom is made on the main thread before a poster starts.
    Loom::ins();
    constexpr int kThreads = 4;
    constexpr int kItems = 200;
    std::vector<std::pair<int, int>> seen; // written only on the main thread
    {
        // The jthreads join at the end of this block, so all 800 items are posted before the first
        // check, and seen is not touched by two threads at once.
        std::vector<std::jthread> posters;
        for (int t = 0; t < kThreads; ++t) {
            posters.emplace_back([t, &seen] {
                for (int i = 0; i < kItems; ++i) {
                    Loom::AddToQueueNoDelay(
                        [&seen](const std::any& p) { seen.push_back(std::any_cast<std::pair<int, int>>(p)); },
                        std::pair{t, i});
                }
            });
        }
    }
    EXPECT_TRUE(seen.empty()) << "nothing runs off the frame loop";
    engine.Step(0.02);
    ASSERT_EQ(seen.size(), size_t{kThreads * kItems});
    // Items of different threads may mix freely; only the order within one thread is promised.
    // next[t] is the item expected from thread t.
    std::vector<int> next(kThreads, 0);
    for (auto [t, i] : seen) {
        EXPECT_EQ(i, next[t]++) << "thread " << t;
    }
    engine.Step(0.02);
    EXPECT_EQ(seen.size(), size_t{kThreads * kItems}) << "each item runs once";
}

TEST_F(LoomTest, WorkPostedByWorkRunsAFrameLater) {
    Loom::AddToQueueNoDelay([this](const std::any&) {
        ran.push_back("first");
        // Posted while the queue is being run, so it must not join the same frame; otherwise work
        // that posts itself again could hold a frame forever.
        Loom::AddToQueueNoDelay(Record("second"), {});
    });
    engine.Step(0.02);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    engine.Step(0.02);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST_F(LoomTest, DelayedWorkRunsOnTheFirstFrameAtOrPastItsTimeInPostingOrder) {
    // Starting at 10 shows that a delay counts from the moment of posting: 0.5 is due at 10.5, not
    // at 0.5.
    StepTo(10.0);
    Loom::AddToQueueHasDelay(Record("half"), {}, 0.5f);
    Loom::AddToQueueHasDelay(Record("sooner"), {}, 0.3f); // posted later, due earlier
    Loom::AddToQueueHasDelay(Record("now"), {}, 0.0f);    // a delay of 0 is immediate work
    Loom::AddToQueueHasDelay(Record("later"), {}, 1.0f);
    engine.Step(0.25); // 10.25
    EXPECT_EQ(ran, std::vector<std::string>{"now"});
    engine.Step(0.25); // 10.5: "half" is due exactly now, "sooner" since 10.3
    // Both became due in the same frame, so posting order decides, although "sooner" had the
    // earlier time.
    EXPECT_EQ(ran, (std::vector<std::string>{"now", "half", "sooner"}));
    engine.Step(0.25);
    EXPECT_EQ(ran.size(), 3u);
    engine.Step(0.25); // 11.0
    EXPECT_EQ(ran.back(), "later");
}

TEST_F(LoomTest, APausedGameClockHoldsDelayedWork) {
    Loom::ins();
    Loom::AddToQueueHasDelay(Record("due"), {}, 0.5f);
    engine::Time::SetTimeScale(0.0f);
    // Ten seconds of steps pass, far more than the 0.5 delay, but game time stands still. Once the
    // scale is back at 1, two steps of 0.25 are needed.
    for (int i = 0; i < 40; ++i) {
        engine.Step(0.25);
    }
    EXPECT_TRUE(ran.empty());
    engine::Time::SetTimeScale(1.0f);
    engine.Step(0.25);
    EXPECT_TRUE(ran.empty());
    engine.Step(0.25);
    EXPECT_EQ(ran, std::vector<std::string>{"due"});
}

TEST_F(LoomTest, PostsWhileTheLoomIsDisabledWaitWithAWarningUntilItIsEnabled) {
    Loom* loom = Loom::ins();
    engine.Step(0.02);
    loom->SetEnabled(false);
    EXPECT_EQ(Loom::ins(), nullptr) << "a disabled Loom is not published, and none is made again";

    // The post is not lost: it stays queued across the idle frame below and runs after the same
    // Loom is enabled again.
    Loom::AddToQueueNoDelay(Record("kept"), {});
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning,
                                 "Loom: no queue is running; the work waits until a Loom is enabled"));
    engine.Step(0.02);
    EXPECT_TRUE(ran.empty());

    loom->SetEnabled(true);
    EXPECT_EQ(Loom::ins(), loom);
    engine.Step(0.02);
    EXPECT_EQ(ran, std::vector<std::string>{"kept"});
}

TEST_F(LoomTest, ALoomPlacedLaterTakesOverAndWorkRunsOnce) {
    Loom* first = Loom::ins();
    // Adding the component is enough to replace the published Loom. The test leaves the first one
    // in place, so this also checks that two Looms do not both run the item.
    Loom* placed = Node::Create("SceneLoom")->AddComponent<Loom>();
    EXPECT_EQ(Loom::ins(), placed);
    EXPECT_NE(first, placed);
    Loom::AddToQueueNoDelay(Record("once"), {});
    engine.Step(0.02);
    EXPECT_EQ(ran, std::vector<std::string>{"once"});
}
