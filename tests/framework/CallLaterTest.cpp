/*
 * Checks that delayed callbacks run once, on the tick in which their time is up.
 */
#include "framework/CallLater.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(CallLater, EntriesRunOnTheTickTheyFallDueInOrder) {
    Common::CallLater later;
    std::vector<std::string> ran;
    later.Add(1.0f, [&] { ran.push_back("second"); });
    later.Add(0.5f, [&] {
        ran.push_back("first");
        // Added while the callbacks are running, so even a delay of 0 waits for the next tick,
        // where it follows "second".
        later.Add(0.0f, [&] { ran.push_back("added"); });
    });
    later.OnUpdate(0.5f);
    EXPECT_EQ(ran, std::vector<std::string>{"first"});
    later.OnUpdate(0.5f);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "added"}));
    EXPECT_EQ(later.Count(), 0u);
}
