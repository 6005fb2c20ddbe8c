/*
 * Checks TimeSystem's two clocks: its per-second and per-minute events follow real time, while
 * delayed calls follow game time and stop with the pause. The tests set the time scale to zero to
 * separate the two, then step the engine by quarters of a second. The system is reachable through
 * a static instance pointer until its node is destroyed.
 */
#include "framework/TimeSystem.h"

#include <gtest/gtest.h>
#include <vector>

#include "engine/Event.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "framework/EventClass.h"

using engine::Node;

namespace {

struct TimeSystemTest : testing::Test {
    engine::Engine engine;

    // Whole quarters of a second keep every sum exact.
    void StepFor(double seconds) {
        // Counts the seconds handed to the engine, not game time, so the loop also ends while the
        // time scale is zero.
        for (double t = 0; t < seconds; t += 0.25) {
            engine.Step(0.25);
        }
    }
};

} // namespace

TEST_F(TimeSystemTest, TicksComeOnRealTimeFromTheLastTickEvenWhileThePauseHoldsGameTime) {
    // Starting at 5 s shows that the first mark is the creation time, not zero.
    StepFor(5.0);
    TimeSystem* system = Node::Create("TimeSystem")->AddComponent<TimeSystem>();
    EXPECT_EQ(TimeSystem::Instance, system);
    EXPECT_EQ(system->lastSecCountTime, 5.0);

    std::vector<double> seconds;
    std::vector<double> minutes;
    // The handlers refer to the local vectors, so the connections are declared after them and
    // destroyed first.
    engine::ScopedConnection perSec(EventClass::OnTimerPerSecond.Connect(
        [&] { seconds.push_back(engine::Time::RealtimeSinceStartup()); }));
    engine::ScopedConnection perMin(
        EventClass::OnTimerPerMin.Connect([&] { minutes.push_back(engine::Time::RealtimeSinceStartup()); }));
    engine::Time::SetTimeScale(0.0f);
    StepFor(125.0);

    // "More than 1 s" first holds 1.25 s after the mark, and each mark is reset to its tick.
    ASSERT_EQ(seconds.size(), 100u);
    EXPECT_EQ(seconds.front(), 6.25);
    for (size_t i = 1; i < seconds.size(); ++i) {
        EXPECT_EQ(seconds[i] - seconds[i - 1], 1.25) << "tick " << i;
    }
    // The minute mark also starts at 5, so more than 60 s first holds at 65.25 and next at 125.5.
    // A third tick would need 185.75, beyond the 130 s reached here.
    EXPECT_EQ(minutes, (std::vector<double>{65.25, 125.5}));
    EXPECT_EQ(system->lastSecCountTime, seconds.back());
    EXPECT_EQ(engine::Time::GameTime(), 5.0);
}

TEST_F(TimeSystemTest, DelayCallWaitsGameTimeAndCallsOnce) {
    TimeSystem* system = Node::Create("TimeSystem")->AddComponent<TimeSystem>();
    int calls = 0;
    system->DelayCall(1.0f, [&] { ++calls; });
    system->DelayCall(0.5f, nullptr); // an empty call is simply skipped

    engine::Time::SetTimeScale(0.0f);
    StepFor(3.0);
    EXPECT_EQ(calls, 0) << "the pause holds it";
    engine::Time::SetTimeScale(1.0f);
    StepFor(0.75);
    EXPECT_EQ(calls, 0);
    // Completes exactly one second of game time, which is enough here, whereas the per-second
    // event needs more than its interval.
    StepFor(0.25);
    EXPECT_EQ(calls, 1);
    StepFor(2.0);
    EXPECT_EQ(calls, 1);
}

TEST_F(TimeSystemTest, DelayCallIsDroppedWhenTheTimeSystemGoesFirst) {
    TimeSystem* system = Node::Create("TimeSystem")->AddComponent<TimeSystem>();
    bool called = false;
    system->DelayCall(0.5f, [&] { called = true; });
    engine::Destroy(&system->node());
    StepFor(2.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(TimeSystem::Instance, nullptr);
}
