/*
 * Checks the order in which event handlers run and what happens when connections change during a
 * dispatch or outlive the event. A plain Connection must be disconnected by hand, while a
 * ScopedConnection does so when it goes out of scope.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::Connection;
using engine::Event;

TEST(Event, HandlersRunInSubscriptionOrder) {
    Event<int> e;
    std::vector<std::pair<char, int>> seen;
    auto a = e.Connect([&](int v) { seen.emplace_back('a', v); });
    auto b = e.Connect([&](int v) { seen.emplace_back('b', v); });
    e.Invoke(1);
    b.Disconnect();
    e.Invoke(2);
    EXPECT_EQ(seen, (std::vector<std::pair<char, int>>{{'a', 1}, {'b', 1}, {'a', 2}}));
}

TEST(Event, HandlerMayUnsubscribeItselfAndOthersDuringDispatch) {
    Event<> e;
    std::vector<std::string> seen;
    // Declared before the handlers so that the first can capture them by reference and disconnect
    // them.
    Connection first, second, third;
    first = e.Connect([&] {
        seen.push_back("first");
        first.Disconnect();
        third.Disconnect();
    });
    second = e.Connect([&] {
        seen.push_back("second");
        (void)e.Connect([&] { seen.push_back("added"); }); // runs from the next dispatch on
    });
    third = e.Connect([&] { seen.push_back("third"); });
    e.Invoke();
    // The third handler was removed before its turn, so it is skipped within the same dispatch.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "second"}));
    seen.clear();
    // "second" subscribes another handler here, yet "added" appears once, from the earlier
    // subscription.
    e.Invoke();
    EXPECT_EQ(seen, (std::vector<std::string>{"second", "added"}));
}

TEST(Event, ScopedConnectionDisconnectsAndOutlivingTheEventIsSafe) {
    std::vector<int> seen;
    engine::ScopedConnection outer;
    {
        Event<int> e;
        {
            engine::ScopedConnection c = e.Connect([&](int v) { seen.push_back(v); });
            e.Invoke(1);
        }
        e.Invoke(2);
        outer = e.Connect([&](int v) { seen.push_back(v * 10); });
        e.Invoke(3);
        EXPECT_TRUE(outer.Connected());
    }
    EXPECT_FALSE(outer.Connected());
    // The 2 is missing because no handler was connected then; 3 arrives as 30 through the outer
    // one.
    EXPECT_EQ(seen, (std::vector<int>{1, 30}));
}
