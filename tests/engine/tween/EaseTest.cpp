/*
 * Checks EaseValue by numbers: a table of points worked out by hand for the basic curves, then the
 * two ends of each curve up to OutBack.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

using engine::Ease;
using engine::EaseValue;

TEST(Ease, TheFourCurvesTheGameNamesFollowTheirFormulas) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    };
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},         {Ease::Linear, 0.75f, 0.75f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::InQuad, 0.2f, 0.04f},        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::OutQuad, 0.2f, 0.36f},
        {Ease::InOutCubic, 0.25f, 0.0625f},                                     // u = 0.5: 0.5 u³
        {Ease::InOutCubic, 0.5f, 0.5f},     {Ease::InOutCubic, 0.75f, 0.9375f}, // u = 1.5: 0.5((u − 2)³ + 2)
        {Ease::InOutCubic, 0.9f, 0.996f},
    };
    // The last row, for example: t = 0.9 gives u = 1.8, and 0.5 × ((-0.2)³ + 2) = 0.996.
    for (const auto& c : cases) {
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-6f)
            << "ease " << static_cast<int>(c.ease) << " t " << c.t;
    }
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Counts on the enumerators being consecutive from 0 with OutBack last; a curve added after it
    // needs a new bound here.
    for (int e = 0; e <= static_cast<int>(Ease::OutBack); ++e) {
        const auto ease = static_cast<Ease>(e);
        EXPECT_NEAR(EaseValue(ease, 0.0f), 0.0f, 1e-6f) << e;
        EXPECT_NEAR(EaseValue(ease, 1.0f), 1.0f, 1e-6f) << e;
    }
}
