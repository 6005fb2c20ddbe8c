/*
 * Exercises the generator through its public calls, with fixed seeds so that a failure repeats.
 * Sequence checks compare lists of integer draws, while range checks draw many times and test the
 * bounds on each draw. Most tests own a local generator; the last one reseeds the process-wide
 * source, whose state outlives the test.
 */
#include "engine/Random.h"

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using engine::Random;

namespace {

// Takes the generator by reference, so a second call on it continues the sequence instead of
// repeating it.
std::vector<int> Draw(Random& r, int n) {
    std::vector<int> out;
    for (int i = 0; i < n; ++i) {
        out.push_back(r.Range(0, 1000));
    }
    return out;
}

} // namespace

TEST(Random, SameSeedGivesSameSequenceAndReseedingRestartsIt) {
    Random a(42);
    Random b(42);
    const auto first = Draw(a, 50);
    EXPECT_EQ(first, Draw(b, 50));
    EXPECT_NE(first, Draw(a, 50));
    a.Seed(42);
    EXPECT_EQ(first, Draw(a, 50));
    Random other(43);
    EXPECT_NE(first, Draw(other, 50));
}

// Races are replayed from their seed, so the mapping from generator to ranges must never change.
TEST(Random, SequenceForAFixedSeedIsPinned) {
    Random r(7);
    std::vector<int> ints;
    for (int i = 0; i < 6; ++i) {
        ints.push_back(r.Range(0, 1000));
    }
    // The two floats below come from the same generator after these six integers, so the order of
    // the calls is part of what is pinned.
    EXPECT_EQ(ints, (std::vector<int>{15, 250, 878, 46, 421, 428}));
    EXPECT_FLOAT_EQ(r.Value(), 0.832522988f);
    EXPECT_FLOAT_EQ(r.Range(-2.0f, 2.0f), 1.60284209f);
}

TEST(Random, IntegerRangeExcludesItsUpperBoundAndReachesEveryValue) {
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        const int v = r.Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
    }
    // From -3 up to but not including 4 there are seven values, -3 to 3.
    EXPECT_EQ(seen.size(), 7u);
}

TEST(Random, EmptyOrReversedIntegerRangeGivesItsStart) {
    Random r(1);
    EXPECT_EQ(r.Range(5, 5), 5);
    EXPECT_EQ(r.Range(5, 2), 5);
    // The difference of these bounds does not fit in an int, so a signed subtraction would
    // overflow.
    EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, WidestIntegerRangeStaysInBounds) {
    Random r(3);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        const int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative = negative || v < 0;
        positive = positive || v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(Random, FloatsStayInTheirClosedRange) {
    Random r(9);
    for (int i = 0; i < 5000; ++i) {
        const float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const float f = r.Range(0.1f, 0.3f);
        ASSERT_GE(f, 0.1f);
        ASSERT_LE(f, 0.3f);
        // Reversed float bounds still span the interval between them, unlike reversed integer
        // bounds, which give the start.
        const float reversed = r.Range(3.0f, -1.0f);
        ASSERT_GE(reversed, -1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, GlobalSourceIsSeedable) {
    Random::SeedGlobal(11);
    const auto first = Draw(Random::Global(), 20);
    Random::SeedGlobal(11);
    EXPECT_EQ(first, Draw(Random::Global(), 20));
    Random same(11);
    EXPECT_EQ(first, Draw(same, 20));
}
