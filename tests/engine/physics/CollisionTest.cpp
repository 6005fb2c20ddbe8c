/*
 * Checks the distance, sweep and ray functions of engine::collision on boxes and spheres placed so
 * that the answer can be worked out by hand. The distance function is compared with brute-force
 * sampling instead. Sweeps are run twice, once from each shape's point of view, and both must
 * agree. The near misses are chosen so that a simpler test, such as comparing bounds or only the
 * end positions, would give the wrong answer.
 */
#include "engine/physics/Collision.h"

#include <gtest/gtest.h>
#include <random>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

using namespace engine::collision;

namespace {

glm::mat3 RotationY(float degrees) {
    return glm::mat3_cast(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)));
}

Box AxisBox(glm::vec3 center, glm::vec3 half) {
    return {center, glm::mat3(1.0f), half};
}

} // namespace

TEST(Collision, SegmentBoxDistanceMatchesDenseSampling) {
    // A fixed seed gives the same 200 rounds on every run with the same library, so a reported
    // round can be found again.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-4.0f, 4.0f);
    std::uniform_real_distribution<float> size(0.05f, 2.0f);
    std::uniform_real_distribution<float> angle(0.0f, 6.2831f);
    for (int round = 0; round < 200; ++round) {
        // Normalizing a zero vector would give NaN; the offset moves an all-zero draw away from
        // it.
        const glm::vec3 axis =
            glm::normalize(glm::vec3(coord(rng), coord(rng), coord(rng)) + glm::vec3(0.01f));
        const Box box{{coord(rng), coord(rng), coord(rng)},
                      glm::mat3_cast(glm::angleAxis(angle(rng), axis)),
                      {size(rng), size(rng), size(rng)}};
        const glm::vec3 from(coord(rng), coord(rng), coord(rng));
        const glm::vec3 to(coord(rng), coord(rng), coord(rng));
        float sampled = 1e30f;
        // The axes form a rotation, so the transpose is its inverse and takes world offsets into
        // the box's frame.
        const glm::mat3 toLocal = glm::transpose(box.axes);
        for (int k = 0; k <= 4000; ++k) {
            const glm::vec3 p = toLocal * (glm::mix(from, to, k / 4000.0f) - box.center);
            // How far the point lies beyond the faces on each axis, and 0 where it is within them:
            // with a half extent of 0.5, a coordinate of 0.8 gives 0.3. A point inside the box
            // gets distance 0.
            const glm::vec3 excess = glm::max(glm::abs(p) - box.halfExtents, glm::vec3(0.0f));
            sampled = std::min(sampled, glm::dot(excess, excess));
        }
        const float exact = SegmentBoxDistanceSq(from, to, box);
        // Samples can only overestimate the smallest distance, so the exact value may not exceed
        // them beyond rounding. The next check catches one that is too small: a segment is at most
        // about 13.9 long, so some sample lies within 0.0018 of the closest point, well under the
        // 0.005 allowed.
        EXPECT_LE(exact, sampled + 1e-4f) << "round " << round;
        EXPECT_NEAR(std::sqrt(exact), std::sqrt(sampled), 5e-3f) << "round " << round;
    }
}

TEST(Collision, SweptSphereAgainstBox) {
    // Spans x from -0.5 to 0.5 and z from 9.75 to 10.25. With a radius of 0.5, a sphere flying
    // along z touches up to x = 1.0, so 0.95 grazes and 1.1 misses. The one that stops short ends
    // at z = 9, its front at 9.5.
    const Box gate = AxisBox({0, 0, 10}, {0.5f, 0.5f, 0.25f});
    struct Case {
        const char* name;
        glm::vec3 start, motion;
        bool touches;
    } cases[] = {
        {"passes straight through", {0, 0, 7.5f}, {0, 0, 5}, true},
        {"passes one lane beside", {1.1f, 0, 7.5f}, {0, 0, 5}, false},
        {"stops short", {0, 0, 4}, {0, 0, 5}, false},
        {"grazes the edge within its radius", {0.95f, 0, 7.5f}, {0, 0, 5}, true},
        // Closest pass 0.64 from the box's edge: inside the box grown by the radius, outside the rounded one.
        {"diagonal path clears the edge", {0.45f, 0, 8.8f}, {1, 0, 1}, false},
        {"resting inside", {0, 0, 10}, {0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SweptOverlap(Sphere{c.start, 0.5f}, gate, c.motion), c.touches) << c.name;
        // The same meeting seen from the box: it moves the other way past the sphere.
        EXPECT_EQ(SweptOverlap(gate, Sphere{c.start + c.motion, 0.5f}, c.motion), c.touches) << c.name;
    }
}

TEST(Collision, BoxAgainstBoxUsesOrientation) {
    // Reaches 0.5 along each axis and 0.707 towards its edges. The diamond's centre is 1.556 away
    // along the diagonal and its face comes back 0.5, to 1.056, so they stay apart although their
    // bounds overlap. The thin box flies from z = -6 to 6 and touches at neither end, so only a
    // test of the whole path finds the hit.
    const Box block = AxisBox({0, 0, 0}, {0.5f, 0.5f, 0.5f});
    struct Case {
        const char* name;
        Box other;
        glm::vec3 motion;
        bool touches;
    } cases[] = {
        // A 45-degree box reaches sqrt(2)*0.5 = 0.707 along x; unrotated it would stop at 0.5.
        {"turned box corner reaches in", {{1.15f, 0, 0}, RotationY(45), {0.5f, 0.5f, 0.5f}}, {}, true},
        {"same box unturned stays apart", AxisBox({1.15f, 0, 0}, {0.5f, 0.5f, 0.5f}), {}, false},
        // Bounds overlap at the corner, the turned box's faces do not.
        {"diamond beside the corner", {{1.1f, 0, 1.1f}, RotationY(45), {0.5f, 0.5f, 0.5f}}, {}, false},
        {"turned about x, clear of the top edge",
         {{0, 0.95f, 0.95f},
          glm::mat3_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0))),
          {0.5f, 0.5f, 0.5f}},
         {},
         false},
        {"thin box flies through", AxisBox({0, 0, -6}, {0.5f, 0.5f, 0.1f}), {0, 0, 12}, true},
        {"thin box flies past beside", AxisBox({1.2f, 0, -6}, {0.5f, 0.5f, 0.1f}), {0, 0, 12}, false},
        // Only the path crossed with an edge separates these two.
        {"diagonal flight misses the corner",
         AxisBox({-2.0f, 0, 0.2f}, {0.1f, 0.5f, 0.1f}),
         {2.0f, 0, 2.0f},
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SweptOverlap(c.other, block, c.motion), c.touches) << c.name;
        // Moving the block by the opposite motion gives the same relative path, so the result must
        // not depend on which box moves.
        EXPECT_EQ(SweptOverlap(block, c.other, -c.motion), c.touches) << c.name << " (seen from the block)";
    }

    // Two ridges crossing at right angles: only the cross product of their edges (y) separates them.
    const Box ridgeAlongZ{{0, 0, 0},
                          glm::mat3_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 0, 1))),
                          {0.5f, 0.5f, 0.5f}};
    const glm::mat3 ridgeAlongX = glm::mat3_cast(glm::angleAxis(glm::radians(45.0f), glm::vec3(1, 0, 0)));
    // Each ridge reaches sqrt(0.5) = 0.707 in y, together 1.414: centres 1.5 apart leave a gap,
    // and 1.35 apart overlap.
    EXPECT_FALSE(SweptOverlap(ridgeAlongZ, Box{{0, 1.5f, 0}, ridgeAlongX, {0.5f, 0.5f, 0.5f}}, {}));
    EXPECT_TRUE(SweptOverlap(ridgeAlongZ, Box{{0, 1.35f, 0}, ridgeAlongX, {0.5f, 0.5f, 0.5f}}, {}));
}

TEST(Collision, RaysAgainstBoxAndSphere) {
    const Box turned{{0, 0, 10}, RotationY(45), {0.5f, 0.5f, 0.5f}};
    const Sphere ball{{0, 0, 10}, 0.5f};
    const glm::vec3 forward(0, 0, 1);

    const auto boxHit = Raycast({0, 0, 0}, forward, 30.0f, turned);
    ASSERT_TRUE(boxHit);
    EXPECT_NEAR(boxHit->distance, 10.0f - std::sqrt(0.5f), 1e-4f); // it meets the front edge
    // Slightly off the edge the ray meets one slanted face, so the normal is well defined; a dot
    // product of 1 means it points the expected way.
    const auto faceHit = Raycast({0.2f, 0, 0}, forward, 30.0f, turned);
    ASSERT_TRUE(faceHit);
    EXPECT_NEAR(glm::dot(faceHit->normal, glm::normalize(glm::vec3(1, 0, -1))), 1.0f, 1e-4f);

    const auto ballHit = Raycast({0, 0, 0}, forward, 30.0f, ball);
    ASSERT_TRUE(ballHit);
    // The ball's near side is at 10 - 0.5 = 9.5, which is also why the reach of 9 below falls
    // short.
    EXPECT_FLOAT_EQ(ballHit->distance, 9.5f);
    EXPECT_FLOAT_EQ(ballHit->normal.z, -1.0f);

    EXPECT_FALSE(Raycast({0, 0, 0}, forward, 9.0f, ball)) << "beyond the ray's reach";
    EXPECT_FALSE(Raycast({0, 0, 0}, -forward, 30.0f, turned)) << "behind the ray";
    EXPECT_FALSE(Raycast({0, 0, 0}, -forward, 30.0f, ball)) << "behind the ray";
    EXPECT_FALSE(Raycast({0, 1, 0}, forward, 30.0f, turned)) << "above the box";

    // The start at z = 10.1 is inside both shapes. There is no surface to take a normal from, so
    // the hit has distance 0 and faces back along the ray.
    for (const auto& hit :
         {Raycast({0, 0, 10.1f}, forward, 30.0f, turned), Raycast({0, 0, 10.1f}, forward, 30.0f, ball)}) {
        ASSERT_TRUE(hit) << "a ray from inside hits where it starts";
        EXPECT_EQ(hit->distance, 0.0f);
        EXPECT_EQ(hit->normal, -forward);
    }
}
