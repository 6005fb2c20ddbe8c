/*
 * Checks the objects on the road: where obstacles, coins, ramps and speed pads are put, how blocks
 * and figures move, and when an object is removed behind the player. Most tests build a table row,
 * hand it to the spawner through NewAt and step the engine with Frames. Others go through
 * StartLevel, so the plan decides what is laid. The spawner adds an obstacle to cubeRoot before
 * its coins, and several tests rely on that order when they pick objects by index.
 */
#include <climits>
#include <cmath>
#include <functional>
#include <set>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/core/Placeholder.h"
#include "track/DieEffect.h"
#include "track/TrackFixture.h"

using engine::LogCapture;
using testing::ElementsAre;
using tracktest::TrackFixture;

namespace {

class RoadObjectsTest : public TrackFixture {
protected:
    // Creates one object of the row at 600 + its distance, as the spawner does for plan position 3.
    engine::Node* NewAt(const std::shared_ptr<CurveObjCfg>& row, const CubeGoldInfo* gold = nullptr) {
        // The new object lands at the old child count, and its coins follow behind it. Asking for
        // the last child instead would return a coin whenever gold is given.
        const int before = cubeRoot->ChildCount();
        // 600 is where plan position 3 begins, with segments 200 long, and 4 is the theme, seen
        // later as the tag skin4.
        spawner->New(600.0f, 4, gold, row);
        return cubeRoot->GetChild(before);
    }
    void Frames(double seconds, double dt = 0.01) {
        // The small slack absorbs the rounding error of adding dt again and again. Without it a
        // sum just short of the end would run one frame too many. Zero or negative seconds run
        // none.
        for (double t = 0.0; t < seconds - 1e-9; t += dt) {
            engine.Step(dt);
        }
    }
    // The figure's swing: the angle its pivot has turned about the road's forward axis.
    static float SwingDegrees(const engine::Node& pivot) {
        // A turn by angle a about the forward axis takes the up vector to (-sin a, cos a), so
        // atan2(-x, y) gives a back with its sign. A quarter turn to (-1, 0) reads +90.
        const glm::vec3 up = pivot.localRotation() * glm::vec3(0.0f, 1.0f, 0.0f);
        return glm::degrees(std::atan2(-up.x, up.y));
    }
};

} // namespace

TEST_F(RoadObjectsTest, ObjectsStandAtTheirDistanceInTheirLaneOrTheirKindsFixedPlace) {
    struct Case {
        ObjType kind;
        int lane;
        float x;
    };
    // A lane places an object at lane - 3, so lanes 1 to 5 run from -2 to 2. Some kinds ignore the
    // lane: Cube3_2Left in lane 4 stands at -2 and not at 1, and Cube7_Lock in lane 1 stands at 0.
    const Case cases[] = {
        {ObjType::Cube2_Cell, 4, 1.0f},   {ObjType::Cube1_Cell, 1, -2.0f},  {ObjType::F_Cell, 3, 0.0f},
        {ObjType::Cube5_2Right, 2, 2.0f}, {ObjType::Cube3_2Left, 4, -2.0f}, {ObjType::Cube4_1Right, 1, 2.0f},
        {ObjType::Cube7_Lock, 1, 0.0f},   {ObjType::Cube11_Lock, 5, 0.0f},  {ObjType::M_Lock, 3, 0.0f},
        {ObjType::W_Lock, 3, 0.0f},       {ObjType::Man_Cell, 5, 2.0f},     {ObjType::Speed_Cell, 2, -1.0f},
        {ObjType::Ramp4, 1, 0.0f},
    };
    for (const Case& c : cases) {
        const engine::Node* obj = NewAt(Row(c.kind, 50.0f, c.lane));
        EXPECT_EQ(obj->tag(), "skin4");
        EXPECT_EQ(obj->localPosition(), glm::vec3(c.x, 0.0f, 650.0f)) << ObjTypeName(c.kind);
    }

    // Through the plan: segment 1 at plan position 3 puts its lane-4 block at 650.
    ASSERT_TRUE(road->StartLevel(1, 4, 101, 101));
    ASSERT_EQ(road->allCurvesIdList[3], 1);
    // StartLevel has already laid positions 0 and 1. They are cleared so that the objects counted
    // below come from position 3 alone, which starts at 3 · 200 = 600.
    spawner->ClearAllObjs();
    EXPECT_TRUE(Objects().empty());
    road->CreateCurveRoadObjs(3);
    const auto objs = Objects();
    ASSERT_EQ(objs.size(), 3u);
    EXPECT_EQ(objs[0]->localPosition(), glm::vec3(1.0f, 0.0f, 650.0f));
    EXPECT_EQ(objs[1]->localPosition(), glm::vec3(-1.0f, 0.0f, 700.0f));
    EXPECT_FLOAT_EQ(objs[2]->localPosition().z, 750.0f);
    ASSERT_NE(objs[0]->GetComponent<CubeItem>(), nullptr);
    // Compares pointers: the component refers to the table's own row and not to a copy of it.
    EXPECT_EQ(objs[0]->GetComponent<CubeItem>()->cfg, cfg->Get<CurveObjTable>(CfgType::CurveObj, 1)->Get(1));
    EXPECT_NE(objs[1]->GetComponent<SpeedCell>()->cfg, nullptr);
}

TEST_F(RoadObjectsTest, ARowOfCoinsStartsMinDistanceFromItsObstacleOnEitherSideInTheObstaclesLane) {
    const CubeGoldInfo gold{3, 2.5f};
    std::set<float> firstCoins;
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        engine::Random::SeedGlobal(seed);
        spawner->ClearAllObjs();
        NewAt(Row(ObjType::Cube2_Cell, 50.0f, 4), &gold);
        const auto objs = Objects();
        ASSERT_EQ(objs.size(), 4u);
        // The side is random, so it is read from the first coin and the others must follow on it,
        // 2 apart. On the far side that gives 652.5, 654.5 and 656.5.
        const float side = objs[1]->localPosition().z > 650.0f ? 1.0f : -1.0f;
        for (int i = 0; i < 3; ++i) {
            ASSERT_NE(objs[1 + i]->GetComponent<GoldItem>(), nullptr);
            EXPECT_EQ(objs[1 + i]->localPosition(), glm::vec3(1.0f, 0.0f, 650.0f + side * (2.5f + 2.0f * i)));
        }
        firstCoins.insert(objs[1]->localPosition().z);
    }
    // Twelve seeds must show both sides, and the set must hold no third distance. The values can
    // be held exactly as floats, so they are compared without a tolerance.
    EXPECT_THAT(firstCoins, ElementsAre(647.5f, 652.5f));

    // The coins of a lock lie in its way through; ramps and speed pads never get coins.
    spawner->ClearAllObjs();
    NewAt(Row(ObjType::Cube7_Lock, 50.0f, 1), &gold);
    ASSERT_EQ(Objects().size(), 4u);
    // The lock itself stands at x = 0, whatever its lane. Its lane 1 says where the coins go, at 1
    // - 3 = -2.
    EXPECT_FLOAT_EQ(Objects()[3]->localPosition().x, -2.0f);
    spawner->ClearAllObjs();
    NewAt(Row(ObjType::Speed_Cell, 50.0f, 2), &gold);
    NewAt(Row(ObjType::Ramp2, 60.0f, 2), &gold);
    EXPECT_EQ(Objects().size(), 2u);
}

TEST_F(RoadObjectsTest, PlannedGoldIsLaidAtEveryOccurrenceOfItsSegment) {
    // Level 3 is segment 1 twice with one row of four coins on its only obstacle: the look-up by
    // segment and row id shows that row at both occurrences.
    ASSERT_TRUE(road->StartLevel(3, 4, 101, 101));
    ASSERT_THAT(road->allCurvesIdList, ElementsAre(1, 1));
    std::vector<float> coins;
    for (const engine::Node* obj : Objects()) {
        if (obj->GetComponent<GoldItem>() != nullptr) {
            coins.push_back(obj->localPosition().z);
        }
    }
    // One planned row of four gives eight coins, because the look-up doesn't ask which occurrence
    // of the segment is being laid.
    ASSERT_EQ(coins.size(), 8u);
    for (size_t i = 0; i < coins.size(); ++i) {
        // Objects come in the order they were laid, so the first four coins belong to the obstacle
        // at 50 and the rest to the one at 200 + 50. Their distances run 2, 4, 6, 8, and abs
        // leaves the random side open.
        const float obstacle = i < 4 ? 50.0f : 250.0f;
        EXPECT_NEAR(std::abs(coins[i] - obstacle), 2.0f + 2.0f * static_cast<float>(i % 4), 1e-4f) << i;
    }
}

TEST_F(RoadObjectsTest, AMovingBlockWaitsThenSweepsAcrossTheRoadAndBackForEver) {
    engine::Node* left = NewAt(Row(ObjType::Cube1_Cell, 50.0f, 1, true, 1.0f, 2.0f));
    engine::Node* right = NewAt(Row(ObjType::Cube1_Cell, 60.0f, 5, true, 1.0f, 2.0f));
    engine::Node* middle = NewAt(Row(ObjType::Cube1_Cell, 70.0f, 3, true, 1.0f, 2.0f));
    engine::Node* still = NewAt(Row(ObjType::Cube1_Cell, 80.0f, 1, false, 1.0f, 2.0f));
    // Times after the creation, and where the lane-1 block stands then (a sweep takes 5 / 2 s).
    struct Sample {
        double at;
        float x;
    };
    // One second of waiting, then 2.5 s each way: across at 3.5, back at 6.0. The wait isn't
    // repeated, as 7.25 already finds the block in the middle again. A round takes 5 s, so 18.5 is
    // 1 + 3 · 5 + 2.5 and the block is at the far side.
    const Sample samples[] = {{0.5, -2.0f}, {0.99, -2.0f}, {2.25, 0.0f}, {3.5, 2.0f},
                              {4.75, 0.0f}, {6.0, -2.0f},  {7.25, 0.0f}, {18.5, 2.0f}};
    double now = 0.0;
    for (const Sample& s : samples) {
        Frames(s.at - now);
        now = s.at;
        EXPECT_NEAR(left->localPosition().x, s.x, 0.05f) << s.at;
        // The block from lane 5 runs as the mirror image. The one in lane 3 has no side to cross
        // from and stays, though its row says it moves.
        EXPECT_NEAR(right->localPosition().x, -s.x, 0.05f) << s.at;
        EXPECT_FLOAT_EQ(middle->localPosition().x, 0.0f) << s.at;
        EXPECT_FLOAT_EQ(still->localPosition().x, -2.0f) << s.at;
        EXPECT_FLOAT_EQ(left->localPosition().z, 650.0f);
    }
}

TEST_F(RoadObjectsTest, AMovingBlockWithoutASpeedStaysWhereItStands) {
    engine::Node* block = NewAt(Row(ObjType::Cube1_Cell, 50.0f, 1, true, 0.0f, 0.0f));
    Frames(3.0, 0.05);
    // A sweep lasts 5 / speed, which has no value at speed 0. Comparing the whole position exactly
    // would also catch a NaN in it.
    EXPECT_EQ(block->localPosition(), glm::vec3(-2.0f, 0.0f, 650.0f));
}

TEST_F(RoadObjectsTest, AFigureSwingsTowardsTheRoadFromTheEdgesAndToARandomSideInTheMiddle) {
    engine::Node* left = NewAt(Row(ObjType::Man_Cell, 50.0f, 1, false, 0.0f, 0.5f));
    engine::Node* right = NewAt(Row(ObjType::Man_Cell, 60.0f, 5, false, 0.0f, 0.5f));
    engine::Node* middle = NewAt(Row(ObjType::Man_Cell, 70.0f, 3, false, 0.0f, 0.5f));
    const engine::Node& leftPivot = *left->GetComponent<CubeItem>()->manRotateTrans;
    const engine::Node& rightPivot = *right->GetComponent<CubeItem>()->manRotateTrans;
    const engine::Node& middlePivot = *middle->GetComponent<CubeItem>()->manRotateTrans;

    // The swing time of 0.5 s covers the way down to 90 degrees. Half of it gives 45, and after
    // another 0.5 s the figure is upright again. Lane 1 falls to the negative side and lane 5 to
    // the positive one, both towards the middle.
    Frames(0.25);
    EXPECT_NEAR(SwingDegrees(leftPivot), -45.0f, 0.5f);
    EXPECT_NEAR(SwingDegrees(rightPivot), 45.0f, 0.5f);
    Frames(0.25);
    EXPECT_NEAR(SwingDegrees(leftPivot), -90.0f, 0.5f);
    EXPECT_NEAR(SwingDegrees(rightPivot), 90.0f, 0.5f);
    Frames(0.5);
    EXPECT_NEAR(SwingDegrees(leftPivot), 0.0f, 0.5f);
    EXPECT_NEAR(SwingDegrees(rightPivot), 0.0f, 0.5f);

    // Over many swings the edge figures keep their side; the middle one takes both.
    std::set<int> leftSides;
    std::set<int> middleSides;
    int middleSwings = 0;
    int lastMiddle = 0;
    for (int frame = 0; frame < 2000; ++frame) {
        engine.Step(0.01);
        if (std::abs(SwingDegrees(leftPivot)) > 80.0f) {
            leftSides.insert(SwingDegrees(leftPivot) > 0 ? 1 : -1);
        }
        const float m = SwingDegrees(middlePivot);
        const int side = std::abs(m) > 80.0f ? (m > 0 ? 1 : -1) : 0;
        // A figure stays beyond 80 degrees for several frames, so a swing is counted when it
        // enters that range and not on each frame in it.
        if (side != 0 && lastMiddle == 0) {
            ++middleSwings;
            middleSides.insert(side);
        }
        lastMiddle = side;
    }
    EXPECT_THAT(leftSides, ElementsAre(-1));
    // 2000 frames of 0.01 s are 20 s, and a swing down and up takes about one. Asking for 15
    // leaves room for frame rounding.
    EXPECT_GE(middleSwings, 15);
    EXPECT_THAT(middleSides, ElementsAre(-1, 1));
}

TEST_F(RoadObjectsTest, AFigureOutOfPlaceOrWithoutASwingTimeStandsStill) {
    LogCapture log;
    engine::Node* lane2 = NewAt(Row(ObjType::Man_Cell, 50.0f, 2, false, 0.0f, 0.5f));
    // Figures belong in lanes 1, 3 and 5. One in lane 2 is reported when it is created and is
    // still put on the road, but does not swing.
    EXPECT_THAT(log.Formatted(), ElementsAre("[E] 错误：Man_Cell的Y_Cell为2,配置异常！"));
    engine::Node* slow = NewAt(Row(ObjType::Man_Cell, 60.0f, 1, false, 0.0f, 0.005f));
    Frames(1.0);
    for (const engine::Node* obj : {lane2, slow}) {
        EXPECT_FLOAT_EQ(SwingDegrees(*obj->GetComponent<CubeItem>()->manRotateTrans), 0.0f);
    }
}

TEST_F(RoadObjectsTest, ObjectsGoMoreThanThirtyUnitsBehindTheRunningPlayer) {
    const std::vector<std::pair<const char*, std::function<void(engine::Node&)>>> kinds = {
        {"CubeItem", [](engine::Node& n) { n.AddComponent<CubeItem>(); }},
        {"SpeedCell", [](engine::Node& n) { n.AddComponent<SpeedCell>(); }},
        {"GoldItem", [](engine::Node& n) { n.AddComponent<GoldItem>(); }},
        {"RampItem", [](engine::Node& n) { n.AddComponent<RampItem>(); }},
        {"DieEffect", [](engine::Node& n) { n.AddComponent<DieEffect>(); }},
    };
    for (const auto& [name, add] : kinds) {
        engine::Node* obj = engine::Node::Create(name, cubeRoot);
        obj->SetLocalPosition({0.0f, 0.0f, 100.0f});
        add(*obj);
        // The handle turns false once the node is destroyed, while the raw pointer would dangle.
        const engine::Handle<engine::Node> handle(obj);

        runner->isCanRun = false;
        // The object is 100 behind the player here and must stay, because the rule applies while
        // isCanRun is set. The flag is switched on afterwards, together with a position inside the
        // limit.
        StepAt(200.0f);
        EXPECT_TRUE(handle) << name << ": nothing goes while the player is not running";
        runner->isCanRun = true;
        // Exactly 30 behind is still kept, as the limit is a strict comparison. One hundredth
        // further and the object goes.
        StepAt(130.0f);
        EXPECT_TRUE(handle) << name << " at 30";
        StepAt(130.01f);
        EXPECT_FALSE(handle) << name << " at 30.01";
    }
}

TEST_F(RoadObjectsTest, AKindWithoutATemplateLeavesAPlaceholderAndTheRestGoesOn) {
    engine::Templates::Unregister(RoadObj_Logic::TemplatePath(4, "Cube2_Cell"));
    LogCapture log;
    const CubeGoldInfo gold{2, 2.0f};
    engine::Node* obj = NewAt(Row(ObjType::Cube2_Cell, 50.0f, 4), &gold);
    EXPECT_THAT(log.Formatted(), ElementsAre("[E] Template not found: Game/ObjType/4/Cube2_Cell"));
    EXPECT_NE(obj->GetComponent<engine::Placeholder>(), nullptr);
    EXPECT_FLOAT_EQ(obj->localPosition().z, 650.0f);
    // The placeholder and two coins. The coins have a template of their own, so the missing one
    // does not affect them.
    EXPECT_EQ(Objects().size(), 3u); // its coins are still laid
    engine.Step(0.02);
}

// A lane a table puts at the ends of the 32-bit range is kept, and placed without overflow.
TEST(CubeItemPlace, ALaneAtTheEndsOfThe32BitRangeIsPlacedWithoutOverflow) {
    CurveObjCfg row;
    row.objType = ObjType::Cube2_Cell;
    // Subtracting 3 from INT_MIN as an int would overflow, which is undefined in C++. The lane
    // therefore has to become a float first. Lane 3 is the ordinary case and gives 0.
    for (const int lane : {INT_MIN, INT_MAX, 3}) {
        row.Y_Cell = lane;
        EXPECT_FLOAT_EQ(CubeItem::PosX(row), static_cast<float>(lane) - 3.0f);
    }
}
