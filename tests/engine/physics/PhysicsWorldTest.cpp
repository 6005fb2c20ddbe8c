/*
 * Drives a PhysicsWorld through collider ids alone, with no engine or nodes around it. A typical
 * test creates colliders, changes poses, calls Step and reads the enter and exit events, or asks
 * the world a ray or sphere question directly. The event lists describe the latest Step only, so
 * they are read before the next one. Most tests work on a fixture world with a mover on one layer
 * and static triggers on another; the last feeds two worlds the same calls and compares their
 * answers.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <limits>
#include <random>

#include <glm/gtc/quaternion.hpp>

using engine::ColliderDef;
using engine::ColliderId;
using engine::ColliderShape;
using engine::ContactEvent;
using engine::LayerBit;
using engine::PhysicsWorld;

namespace {

// Ball and road objects sit on different layers, so a query masked with one layer's bit cannot
// return the other kind.
constexpr int kBallLayer = 1;
constexpr int kCubeCellLayer = 8;
// glm's quaternion constructor takes w first, so this is the identity rotation.
const glm::quat kNoTurn(1, 0, 0, 0);

// A positive angle turns local +x towards -z: at 45 degrees a box long in x runs from (-x, +z) to
// (+x, -z).
glm::quat TurnY(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
}

// A road with a ball on it: the ball is a moving non-trigger sphere, road objects are static triggers.
class PhysicsWorldTest : public ::testing::Test {
protected:
    // Leaves isTrigger and isStatic at their defaults, which make a solid mover; two balls
    // therefore never report each other.
    ColliderId Ball(glm::vec3 at, float radius = 0.5f) {
        return world.CreateCollider(
            {.shape = ColliderShape::Sphere, .radius = radius, .layer = kBallLayer, .position = at});
    }
    ColliderId Trigger(glm::vec3 at, glm::vec3 half, glm::quat turn = kNoTurn) {
        return world.CreateCollider({.halfExtents = half,
                                     .layer = kCubeCellLayer,
                                     .isTrigger = true,
                                     .isStatic = true,
                                     .position = at,
                                     .rotation = turn});
    }
    // Moves without the teleport flag, so the next Step tests the path from the previous stepped
    // pose. It also resets the rotation. A failed ASSERT here returns from this helper only; the
    // calling test goes on.
    void MoveTo(ColliderId id, glm::vec3 at) { ASSERT_TRUE(world.SetPose(id, at, kNoTurn)); }
    bool Entered(ColliderId x, ColliderId y) const { return Has(world.EnterEvents(), x, y); }
    bool Exited(ColliderId x, ColliderId y) const { return Has(world.ExitEvents(), x, y); }
    // Accepts the pair in either order, so tests need not know which collider the world lists
    // first.
    static bool Has(const std::vector<ContactEvent>& events, ColliderId x, ColliderId y) {
        return std::any_of(events.begin(), events.end(), [&](const ContactEvent& e) {
            return (e.a == x && e.b == y) || (e.a == y && e.b == x);
        });
    }

    PhysicsWorld world;
};

} // namespace

TEST_F(PhysicsWorldTest, EnterIsReportedOncePerOverlapAndAgainAfterSeparating) {
    const ColliderId coin = Trigger({0, 0, 10}, {0.3f, 0.3f, 0.3f});
    const ColliderId ball = Ball({0, 0, 8.0f});
    // Small steps, so each is tested where it ends.
    const float path[] = {8.0f, 8.4f, 8.8f, 9.1f, 9.5f, 9.9f, 10.3f, 10.7f, 11.1f, 10.7f};
    std::vector<std::string> seen;
    for (float z : path) {
        MoveTo(ball, {0, 0, z});
        world.Step();
        // Joins both answers in one string, so a step that reported enter and exit together would
        // show as "enterexit" and fail the comparison.
        seen.push_back(std::string(Entered(ball, coin) ? "enter" : "") + (Exited(ball, coin) ? "exit" : ""));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "", "", "enter", "", "", "", "exit", "enter"}));
}

// The box spans z 9.75 to 10.25. Going from 7.5 to 12.5 the ball touches it at neither end,
// reaching 8.0 at the start and back to 12.0 at the finish, so only a test along the path finds
// it. In the next lane the ball's edge is at x 0.5 and the box's at 0.25, a miss all the way.
TEST_F(PhysicsWorldTest, FastMoverIsTestedAlongItsPath) {
    // A 0.5 ball covering 5 units in one step against a 0.5-unit trigger box in the middle lane.
    struct Case {
        const char* name;
        glm::vec3 from, to;
        bool enters;
    } cases[] = {
        {"crosses the trigger", {0, 0, 7.5f}, {0, 0, 12.5f}, true},
        {"crosses it backwards", {0, 0, 12.5f}, {0, 0, 7.5f}, true},
        {"runs in the next lane", {1, 0, 7.5f}, {1, 0, 12.5f}, false},
        {"stops before it", {0, 0, 3.0f}, {0, 0, 8.0f}, false},
        {"changes lane across it", {-2, 0, 9.0f}, {2, 0, 11.0f}, true},
        {"changes lane behind it", {-2, 0, 5.0f}, {2, 0, 8.0f}, false},
    };
    for (const Case& c : cases) {
        // A new world for each case, so no collider or remembered overlap carries over from the
        // case before.
        world = PhysicsWorld();
        const ColliderId cube = Trigger({0, 0, 10}, {0.25f, 0.25f, 0.25f});
        const ColliderId ball = Ball(c.from);
        // Settles the start pose. Without this Step the ball would have no earlier stepped pose,
        // and the move below would count as its first placing rather than a path.
        world.Step();
        MoveTo(ball, c.to);
        world.Step();
        EXPECT_EQ(Entered(ball, cube), c.enters) << c.name;
    }
}

// The gap closes at 12 units per step, so the centres coincide a quarter of the way through, at z
// 8.5. Sweeping either one against the other's final pose would miss: the ball's path 7 to 13
// stays 3 units from z 4, more than the radii's sum of 0.9.
TEST_F(PhysicsWorldTest, TwoFastMoversMeetHalfWay) {
    // Each moves 6 units towards the other; at the step's end they have passed each other.
    const ColliderId ai = world.CreateCollider({.shape = ColliderShape::Sphere,
                                                .radius = 0.4f,
                                                .layer = 2,
                                                .isTrigger = true,
                                                .position = {0, 0, 10}});
    const ColliderId ball = Ball({0, 0, 7});
    world.Step();
    MoveTo(ai, {0, 0, 4});
    MoveTo(ball, {0, 0, 13});
    world.Step();
    EXPECT_TRUE(Entered(ai, ball));
}

TEST_F(PhysicsWorldTest, FirstPoseAndTeleportStartANewPath) {
    const ColliderId cube = Trigger({0, 0, 10}, {0.25f, 0.25f, 0.25f});
    // Both poses are clear of the cube at z 10, but a path from 0 to 20 would cross it, so an
    // enter event would betray a sweep from the creation pose.
    const ColliderId placed = Ball({0, 0, 0}); // created, then placed far down the road before any step
    MoveTo(placed, {0, 0, 20});
    world.Step();
    EXPECT_TRUE(world.EnterEvents().empty()) << "creation pose is not a path";

    // This ball is stepped first, so it does have a previous pose; only the teleport flag keeps
    // the move from 20 to 0 from sweeping through the cube.
    const ColliderId revived = Ball({0, 0, 20});
    world.Step();
    ASSERT_TRUE(world.SetPose(revived, {0, 0, 0}, kNoTurn, glm::vec3(1), /*teleport=*/true));
    world.Step();
    EXPECT_FALSE(Entered(revived, cube)) << "a teleport does not sweep";
    EXPECT_TRUE(world.EnterEvents().empty());
}

TEST_F(PhysicsWorldTest, RotatedBoxIsTestedByItsShapeNotItsBounds) {
    // A swinging figure's arm: a long thin box turned 45 degrees over the road.
    const ColliderId arm = Trigger({0, 0, 10}, {2.0f, 0.2f, 0.2f}, TurnY(45));
    // Offset (1, -1) from the arm's centre in x and z: 1.41 along its length, inside the half
    // length of 2, and 0 across it.
    const ColliderId underArm = Ball({1.0f, 0, 9.0f}, 0.3f);      // on the arm's diagonal
    // The turned arm's bounds reach about 1.56 in x and z, so an offset of 1.2 in both is inside
    // them. Measured across the arm it is 1.70 away, far beyond the 0.2 half width plus the 0.3
    // radius.
    const ColliderId inBoundsOnly = Ball({1.2f, 0, 11.2f}, 0.3f); // inside the arm's bounds, off the arm
    world.Step();
    EXPECT_TRUE(Entered(arm, underArm));
    EXPECT_FALSE(Entered(arm, inBoundsOnly));

    // Swing the arm a quarter turn: now it lies along the other diagonal.
    ASSERT_TRUE(world.SetPose(arm, {0, 0, 10}, TurnY(-45)));
    // Only the arm has moved, and it was created static: a posed static must have its pairs tested
    // again against movers standing still.
    world.Step();
    EXPECT_TRUE(Exited(arm, underArm));
    EXPECT_TRUE(Entered(arm, inBoundsOnly));
}

TEST_F(PhysicsWorldTest, OnlyPairsWithATriggerAMoverAndCollidingLayersAreTested) {
    // The fixture's world serves only the symmetry check at the end; each case builds its own
    // world and sets the same layer rule there.
    world.SetLayersCollide(3, kCubeCellLayer, false);
    struct Case {
        const char* name;
        ColliderDef first, second;
        bool reported;
    } cases[] = {
        {"static triggers overlapping",
         {.isTrigger = true, .isStatic = true},
         {.isTrigger = true, .isStatic = true},
         false},
        {"mover and static, neither a trigger", {}, {.isStatic = true}, false},
        {"mover against static trigger", {}, {.isTrigger = true, .isStatic = true}, true},
        {"two movers, one a trigger", {.isTrigger = true}, {}, true},
        {"layers set not to collide",
         {.layer = 3},
         {.layer = kCubeCellLayer, .isTrigger = true, .isStatic = true},
         false},
        {"disabled trigger", {}, {.isTrigger = true, .isStatic = true, .enabled = false}, false},
    };
    for (const Case& c : cases) {
        PhysicsWorld fresh;
        fresh.SetLayersCollide(3, kCubeCellLayer, false);
        const ColliderId a = fresh.CreateCollider(c.first);
        // The table entry is const, so a copy takes the position. The small offset keeps the two
        // default boxes overlapping, so a pair that goes unreported was filtered out, not missed
        // by distance.
        ColliderDef second = c.second;
        second.position = {0.2f, 0, 0.3f};
        const ColliderId b = fresh.CreateCollider(second);
        fresh.Step();
        EXPECT_EQ(Has(fresh.EnterEvents(), a, b), c.reported) << c.name;
    }
    // The rule was set as (3, 8) and is read back as (8, 3).
    EXPECT_FALSE(world.LayersCollide(kCubeCellLayer, 3)) << "the matrix is symmetric";
}

// An id must stop working once its collider is destroyed, even when the slot is taken again. The
// index repeats, so the ids have to differ in something else, and calls with the old one return
// false or 0 instead of reaching the new collider.
TEST_F(PhysicsWorldTest, DestroyedColliderIdIsStaleAndItsPairsDropSilently) {
    const ColliderId cube = Trigger({0, 0, 10}, {0.5f, 0.5f, 0.5f});
    const ColliderId ball = Ball({0, 0, 10});
    world.Step();
    ASSERT_TRUE(Entered(ball, cube));

    ASSERT_TRUE(world.DestroyCollider(cube));
    const ColliderId reused = Trigger({0, 0, 10}, {0.5f, 0.5f, 0.5f}); // takes the freed slot
    EXPECT_EQ(reused.index, cube.index);
    EXPECT_NE(reused, cube);
    EXPECT_FALSE(world.IsValid(cube));
    EXPECT_FALSE(world.DestroyCollider(cube));
    EXPECT_FALSE(world.SetPose(cube, {0, 0, 0}, kNoTurn));
    EXPECT_FALSE(world.SetEnabled(cube, false));
    EXPECT_EQ(world.UserId(cube), 0u);
    EXPECT_FALSE(world.IsValid(ColliderId{}));

    world.Step();
    EXPECT_TRUE(world.ExitEvents().empty()) << "no exit for the destroyed cube";
    EXPECT_TRUE(Entered(ball, reused)) << "the new cube is a new overlap";
    // The mask leaves out the ball, which overlaps the cube and would otherwise compete for the
    // hit.
    const auto hit = world.Raycast({0, 0, 0}, {0, 0, 1}, 30.0f, LayerBit(kCubeCellLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, reused);
}

// Disabling forgets the overlap without an exit event. The ball never moves, so the second enter
// comes purely from the pad being enabled again.
TEST_F(PhysicsWorldTest, DisabledColliderLeavesQuietlyAndEntersAgainWhenEnabled) {
    const ColliderId pad = Trigger({0, 0, 10}, {0.5f, 0.1f, 0.5f});
    const ColliderId ball = Ball({0, 0, 10});
    world.Step();
    ASSERT_TRUE(world.SetEnabled(pad, false));
    world.Step();
    EXPECT_TRUE(world.ExitEvents().empty());
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}, 30.0f, LayerBit(kCubeCellLayer)));
    ASSERT_TRUE(world.SetEnabled(pad, true));
    world.Step();
    EXPECT_TRUE(Entered(ball, pad));
}

TEST_F(PhysicsWorldTest, MovedStaticIsFoundAtItsNewPlace) {
    // A moving block is static to the broad phase but may still move along the road.
    std::vector<ColliderId> row;
    for (int i = 0; i < 50; ++i) {
        row.push_back(Trigger({-2, 0, 20.0f * i}, {0.5f, 0.5f, 0.5f}));
    }
    // Starts at z 60 and goes to 505, past the 22 row boxes from 80 to 500, so any order the world
    // keeps by position has to be updated.
    const ColliderId block = row[3];
    ASSERT_TRUE(world.SetPose(block, {0, 0, 505}, kNoTurn));
    const ColliderId oldPlace = Ball({0, 0, 60});
    const ColliderId newPlace = Ball({0, 0, 505});
    world.Step();
    EXPECT_FALSE(Entered(oldPlace, block));
    EXPECT_TRUE(Entered(newPlace, block));
    // The rest of the row stands at x -2, out of the ray's way, and the ball at the same spot is
    // off the mask, leaving the block as the one possible hit.
    const auto hit = world.Raycast({0, 0.2f, 400}, {0, 0, 1}, 200.0f, LayerBit(kCubeCellLayer));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, block);
}

// There is no Step here: queries see colliders as soon as they are created. Along the lane at x 0
// the front faces are at z 4.5 for the ball, 9.5 for near, 14.5 for solid and 19.5 for far.
TEST_F(PhysicsWorldTest, RaycastFindsTheNearestHitOnTheMaskedLayers) {
    const ColliderId near = Trigger({0, 0, 10}, {0.5f, 0.5f, 0.5f});
    const ColliderId far = Trigger({0, 0, 20}, {0.5f, 0.5f, 0.5f});
    const ColliderId solid =
        world.CreateCollider({.layer = kCubeCellLayer, .isStatic = true, .position = {0, 0, 15}});
    const ColliderId ball = Ball({0, 0, 5});
    const ColliderId ramp =
        world.CreateCollider({.layer = 4, .isTrigger = true, .isStatic = true, .position = {1, 0, 3}});
    const std::uint32_t cubeCells = LayerBit(kCubeCellLayer);
    struct Case {
        const char* name;
        glm::vec3 origin, direction;
        float maxDistance;
        std::uint32_t mask;
        bool includeTriggers;
        ColliderId expected; // null: no hit
        // Measured in world units whatever the direction's length, so (0, 0, 7) still gives 9.5. A
        // ray starting inside a collider hits it at 0, and looking back from z 12 meets near's
        // rear face at 10.5, giving 1.5.
        float distance;
    } cases[] = {
        {"nearest of several", {0, 0, 0}, {0, 0, 1}, 30, cubeCells, true, near, 9.5f},
        {"direction need not be unit length", {0, 0, 0}, {0, 0, 7}, 30, cubeCells, true, near, 9.5f},
        {"other layers are not seen", {0, 0, 0}, {0, 0, 1}, 30, LayerBit(kBallLayer), true, ball, 4.5f},
        {"ball layer skipped under the cube mask", {0, 0, 4}, {0, 0, 1}, 30, cubeCells, true, near, 5.5f},
        {"triggers left out", {0, 0, 0}, {0, 0, 1}, 30, cubeCells, false, solid, 14.5f},
        {"beyond the reach", {0, 0, 0}, {0, 0, 1}, 9.4f, cubeCells, true, {}, 0},
        {"from inside", {0, 0, 20.2f}, {0, 0, 1}, 30, cubeCells, true, far, 0},
        {"looking back", {0, 0, 12}, {0, 0, -1}, 30, cubeCells, true, near, 1.5f},
        {"a lane with nothing in it", {2, 0, 0}, {0, 0, 1}, 30, engine::kAllLayers, true, {}, 0},
        {"ramp lane, all layers", {1, 0, 0}, {0, 0, 1}, 30, engine::kAllLayers, true, ramp, 2.5f},
        {"unbounded reach",
         {0, 0, 0},
         {0, 0, 1},
         std::numeric_limits<float>::infinity(),
         cubeCells,
         true,
         near,
         9.5f},
        {"across the road", {-3, 0, 10}, {1, 0, 0}, 30, cubeCells, true, near, 2.5f},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, 30, cubeCells, true, {}, 0},
    };
    for (const Case& c : cases) {
        const auto hit = world.Raycast(c.origin, c.direction, c.maxDistance, c.mask, c.includeTriggers);
        // Cases without a hit stop here, before anything dereferences the empty result.
        if (c.expected.IsNull()) {
            EXPECT_FALSE(hit) << c.name;
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->id, c.expected) << c.name;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.name;
    }

    // Hits come back nearest first, with triggers included by default. The point is where the ray
    // enters, 20 - 0.5 = 19.5, and the normal faces back along the ray.
    const auto all = world.RaycastAll({0, 0, 0}, {0, 0, 1}, 30.0f, cubeCells);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].id, near);
    EXPECT_EQ(all[1].id, solid);
    EXPECT_EQ(all[2].id, far);
    EXPECT_FLOAT_EQ(all[2].point.z, 19.5f);
    EXPECT_FLOAT_EQ(all[2].normal.z, -1.0f);
}

TEST_F(PhysicsWorldTest, OverlapSphereFindsTheMaskedCollidersItTouches) {
    const ColliderId ahead = Trigger({0, 0, 10}, {0.5f, 0.5f, 0.5f});
    Trigger({0, 0, 13}, {0.5f, 0.5f, 0.5f});                  // out of reach
    const ColliderId ball = Ball({0.8f, 0, 11});              // in reach, other layer
    Trigger({1.6f, 0, 11.6f}, {0.5f, 0.5f, 0.5f}, TurnY(45)); // bounds in reach, shape not
    EXPECT_EQ(world.OverlapSphere({0, 0, 11}, 1.0f, LayerBit(kCubeCellLayer)),
              std::vector<ColliderId>{ahead});
    // Without a mask the ball's layer counts too. Comparing vectors also fixes the order of the
    // result.
    EXPECT_EQ(world.OverlapSphere({0, 0, 11}, 1.0f), (std::vector<ColliderId>{ahead, ball}));
}

TEST(PhysicsWorld, SortedBroadPhaseReportsExactlyWhatAllPairsDoes) {
    // Two worlds fed the same calls, one testing every pair: same events, step after step.
    PhysicsWorld sorted;
    PhysicsWorld allPairs;
    allPairs.SetBroadPhase(PhysicsWorld::BroadPhase::AllPairs);
    PhysicsWorld* worlds[] = {&sorted, &allPairs};
    // A fixed seed repeats the same scene on each run, so a failing step can be reproduced.
    std::mt19937 rng(2024);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    // Picks a whole-number lane from -2 to 2: a draw of 0.7 gives 3.5, cut to 3, less 2 is lane 1.
    auto lane = [&] { return static_cast<float>(static_cast<int>(unit(rng) * 5.0f) - 2); };

    std::vector<ColliderId> statics;
    std::vector<ColliderId> movers;
    // Creates the collider in both worlds and expects equal ids, which lets one id address its
    // twin in either. This holds only while both worlds see creations and destructions in the same
    // order.
    auto create = [&](const ColliderDef& def) {
        const ColliderId id = sorted.CreateCollider(def);
        EXPECT_EQ(allPairs.CreateCollider(def), id);
        return id;
    };
    for (int i = 0; i < 150; ++i) {
        const bool sphere = unit(rng) < 0.2f;
        // Braced initialisers are evaluated left to right, so the random draws have a fixed order.
        // One box in ten may have a half depth of up to 8.1, overlapping many neighbours along z,
        // a hard case for a sorted search.
        statics.push_back(
            create({.shape = sphere ? ColliderShape::Sphere : ColliderShape::Box,
                    .halfExtents = {0.2f + unit(rng), 0.5f, 0.1f + unit(rng) * (i % 10 == 0 ? 8 : 1)},
                    .radius = 0.3f,
                    .isTrigger = unit(rng) < 0.8f,
                    .isStatic = true,
                    .position = {lane(), 0, unit(rng) * 300.0f},
                    .rotation = TurnY(unit(rng) * 90.0f)}));
    }
    std::vector<glm::vec3> at;
    std::vector<float> speed;
    for (int i = 0; i < 30; ++i) {
        at.push_back({lane(), 0, unit(rng) * 100.0f});
        // Up to 1.2 units a step for most, up to 8.2 for every fourth, so long swept paths are
        // compared as well as short ones.
        speed.push_back(0.2f + unit(rng) * (i % 4 == 0 ? 8.0f : 1.0f)); // a few fast ones
        movers.push_back(create({.shape = i % 5 == 0 ? ColliderShape::Box : ColliderShape::Sphere,
                                 .halfExtents = glm::vec3(0.3f),
                                 .radius = 0.5f,
                                 .isTrigger = i % 3 == 0,
                                 .position = at.back()}));
    }

    std::size_t enters = 0;
    for (int step = 0; step < 80; ++step) {
        for (std::size_t i = 0; i < movers.size(); ++i) {
            at[i].z += speed[i];
            if (unit(rng) < 0.1f) {
                at[i].x = std::clamp(at[i].x + (unit(rng) < 0.5f ? -1.0f : 1.0f), -2.0f, 2.0f);
            }
            // The random draws happen before this loop, so both worlds receive the same pose.
            for (PhysicsWorld* w : worlds) {
                w->SetPose(movers[i], at[i], TurnY(step * 5.0f));
            }
        }
        // A moving block slides, an object behind is removed and a new one spawned ahead.
        const glm::vec3 blockAt(std::sin(step * 0.3f) * 2.0f, 0, 40.0f + step);
        // May pick index 0, the sliding block itself. It is then destroyed right after being
        // moved, and its replacement does the sliding from the next step on.
        const std::size_t victim = static_cast<std::size_t>(unit(rng) * statics.size());
        const glm::vec3 spawnAt(lane(), 0, 100.0f + step * 3.0f);
        for (PhysicsWorld* w : worlds) {
            w->SetPose(statics[0], blockAt, kNoTurn);
            w->DestroyCollider(statics[victim]);
        }
        // Storing the new id over the destroyed one keeps the list at 150 live colliders, so later
        // steps never pose or destroy a stale id.
        statics[victim] = create({.isTrigger = true, .isStatic = true, .position = spawnAt});

        sorted.Step();
        allPairs.Step();
        // ASSERT stops at the first step that differs; once the worlds disagree, later differences
        // would only be noise. The order of events is compared too.
        ASSERT_EQ(sorted.EnterEvents(), allPairs.EnterEvents()) << "step " << step;
        ASSERT_EQ(sorted.ExitEvents(), allPairs.ExitEvents()) << "step " << step;
        // Pairs compare by first index, then by second: (2, 9) comes before (3, 4).
        auto byIds = [](const ContactEvent& x, const ContactEvent& y) {
            return std::pair(x.a.index, x.b.index) < std::pair(y.a.index, y.b.index);
        };
        EXPECT_TRUE(std::is_sorted(sorted.EnterEvents().begin(), sorted.EnterEvents().end(), byIds));
        for (const ContactEvent& e : sorted.EnterEvents()) {
            // Within an event the lower index comes first, so a pair has a single spelling.
            EXPECT_LT(e.a.index, e.b.index);
        }
        enters += sorted.EnterEvents().size();
        const glm::vec3 eye(lane(), 0.2f, step * 2.0f);
        const auto hitSorted = sorted.Raycast(eye, {0, 0, 1}, 30.0f);
        const auto hitAll = allPairs.Raycast(eye, {0, 0, 1}, 30.0f);
        ASSERT_EQ(hitSorted.has_value(), hitAll.has_value());
        if (hitSorted) {
            EXPECT_EQ(hitSorted->id, hitAll->id);
        }
    }
    // Two worlds that reported nothing would also agree, so the run must produce a real number of
    // contacts.
    EXPECT_GT(enters, 50u) << "the scene should be busy enough to mean something";
}
