/*
 * Drives punch tweens by hand through TweenManager::Update and checks the waypoints they build as
 * well as the values they write. A punch swings out by the given vector, then back and forth in
 * ever smaller swings, and ends exactly at the value its getter returned when it started. Each
 * swing takes longer than the one before.
 */
#include "engine/tween/TweenManager.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, const char* what) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(a[i], b[i], 1e-4f) << what << " axis " << i;
    }
}

} // namespace

TEST(PunchTween, TenSwingsASecondOverThreeTenthsGiveThreeSegments) {
    TweenManager tweens;
    const glm::vec3 start(1, 2, 3), punch(0, 0.6f, 0);
    glm::vec3 p = start;
    // The fluent calls return the base tween; the cast reaches the segment data.
    auto& t = static_cast<PunchTween&>(
        tweens.Punch([&] { return p; }, [&](const glm::vec3& v) { p = v; }, punch, 0.3f, 10, 0.5f)
            .SetEase(Ease::InQuad)); // ignored
    ASSERT_EQ(t.SegmentEnds().size(), 3u);
    EXPECT_NEAR(t.SegmentEnds()[0], 1.0f / 6, 1e-6f); // lengths 1 : 2 : 3
    EXPECT_NEAR(t.SegmentEnds()[1], 3.0f / 6, 1e-6f);
    ExpectNear(t.WaypointOffsets()[0], punch, "first waypoint");
    // Swings the other way, scaled by the 2/3 that remains and by elasticity 0.5: 0.6 becomes
    // -0.2.
    ExpectNear(t.WaypointOffsets()[1], -punch * (2.0f / 3) * 0.5f, "second waypoint");
    ExpectNear(t.WaypointOffsets()[2], glm::vec3(0), "last waypoint");

    tweens.Update(0.025f, 0.025f); // half the first segment, out-quadratic
    ExpectNear(p, start + punch * 0.75f, "mid first segment");
    tweens.Update(0.025f, 0.025f);
    ExpectNear(p, start + punch, "end of first segment");
    tweens.Update(0.1f, 0.1f);
    ExpectNear(p, start - punch * (1.0f / 3), "end of second segment");
    tweens.Update(0.15f, 0.15f);
    EXPECT_EQ(p, start); // exactly where it started
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(PunchTween, AtLeastTwoSegmentsAndElasticityIsClamped) {
    TweenManager tweens;
    glm::vec3 p(0);
    auto& t = static_cast<PunchTween&>(
        tweens.Punch([&] { return p; }, [&](const glm::vec3& v) { p = v; }, {4, 0, 0}, 0.5f, 1, 3.0f));
    // 0.5 s at 1 swing a second gives less than one segment, so the minimum of two applies.
    ASSERT_EQ(t.WaypointOffsets().size(), 2u);
    EXPECT_NEAR(t.SegmentEnds()[0], 1.0f / 3, 1e-6f);

    auto& odd = static_cast<PunchTween&>(
        tweens.Punch([&] { return p; }, [&](const glm::vec3& v) { p = v; }, {6, 0, 0}, 0.4f, 10, 3.0f));
    ASSERT_EQ(odd.WaypointOffsets().size(), 4u);
    // Four segments leave 3/4 at the second waypoint: -6 × 3/4 × 1 = -4.5.
    EXPECT_FLOAT_EQ(odd.WaypointOffsets()[1].x, -4.5f); // elasticity 3 counts as 1
}

TEST(PunchTween, PunchRotationAddsToTheAnglesCapturedAtItsStart) {
    TweenManager tweens;
    glm::vec3 angles(0, 0, 0);
    tweens.Punch([&] { return angles; }, [&](const glm::vec3& v) { angles = v; }, {2, 2, 2}, 0.3f, 10, 1.0f);
    angles = glm::vec3(10, 20, 350); // turned before the punch starts
    // Ends the first segment, 1/6 of 0.3 s, where the whole punch is added; 352 is the captured
    // 350 plus 2.
    tweens.Update(0.05f, 0.05f);
    ExpectNear(angles, glm::vec3(12, 22, 352), "after the first swing");
    tweens.Update(0.25f, 0.25f);
    EXPECT_EQ(angles, glm::vec3(10, 20, 350));
}
