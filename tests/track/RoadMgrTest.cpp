/*
 * Checks how a race is planned from the configuration tables: which segments are drawn, in what
 * order, how they bend and which obstacles carry coins. The fixture writes a small set of tables
 * and loads them once. Each test then calls Plan, which replaces the manager, seeds the global
 * random source and runs LoadRoadCfg, so a level and a seed together fix the result. The tests
 * read the manager's public lists afterwards, and the error cases compare the captured log line by
 * line.
 */
#include "track/RoadMgr.h"
#include "config/CfgMgr.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "support/CfgFixture.h"

#include <algorithm>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <set>

using engine::LogCapture;
using engine::LogLevel;
using testing::Each;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;
using testsupport::LevelRow;
using testsupport::ObjRow;
using testsupport::Rows;

namespace {

// Difficulties 1–3 hold segments 1–3, 4–6 and 7–9; difficulties 4–6 one segment each (10, 11, 12);
// difficulty 7 only segment 13, which has nothing but ramps and a speed pad. Every other segment
// has one obstacle (row 1) between a ramp and a speed pad, and segment s bends (s, -s/10).
class RoadMgrTest : public testsupport::CfgFixture {
protected:
    // Writes the tables in the order they refer to each other and loads them last, as CreateCfgMgr
    // has to find them complete. A table changed after that needs another LoadConfigs, as the
    // refusal test does.
    RoadMgrTest() {
        WriteMinimalTables();
        Write("Cfg/路段总配置表", R"~([{"ID":"1","StartCfgID":"1","EndCfgID":"3"},
            {"ID":"2","StartCfgID":"4","EndCfgID":"6"},{"ID":"3","StartCfgID":"7","EndCfgID":"9"},
            {"ID":"4","StartCfgID":"10","EndCfgID":"10"},{"ID":"5","StartCfgID":"11","EndCfgID":"11"},
            {"ID":"6","StartCfgID":"12","EndCfgID":"12"},{"ID":"7","StartCfgID":"13","EndCfgID":"13"}])~");
        std::string bends = "[";
        for (int s = 1; s <= 13; ++s) {
            // The obstacle has ID 2 in segments 1 to 12, which is the cubeId the gold tests look
            // for. Segment 13 has IDs 1 to 3 too, but none of them is an obstacle.
            Write("Cfg/CurveObjCfg/路段物体配置表" + std::to_string(s),
                  s == 13 ? Rows({ObjRow(1, "Ramp2", "20", 2), ObjRow(2, "Speed_Cell", "60", 3),
                                  ObjRow(3, "Ramp6", "90", 3)})
                          : Rows({ObjRow(1, "Ramp1", "10", 1), ObjRow(2, "Cube2_Cell", "50", 2),
                                  ObjRow(3, "Speed_Cell", "90", 4)}));
            // A comma goes before each entry but the first, so the array stays valid JSON. Segment
            // 7 becomes the pair (7,-0.7).
            bends += fmt::format(R"~({}{{"ID":"{}","CurveRotates":"({},{})"}})~", s == 1 ? "" : ",", s, s,
                                 -s / 10.0);
        }
        Write("Cfg/路段弯曲配置表", bends + "]");
        // The first list holds (difficulty, number of segments) pairs, the second (coins, rows,
        // least distance) triples, with % between entries. Level 3 thus draws 3 + 4 + 3 = 10
        // segments and asks for 3 rows of 4 coins starting 2.5 from their obstacle. (0,0,0) asks
        // for no gold. Level 9 has no row on purpose, as a test needs a missing level.
        Write("Cfg/关卡配置表", Rows({
                                    LevelRow(1, "(1,2)", "(0,0,0)"),
                                    LevelRow(2, "(1,3)%(2,4)%(3,2)", "(0,0,0)"),
                                    LevelRow(3, "(1,3)%(2,4)%(3,3)", "(4,3,2.5)"),
                                    LevelRow(4, "(1,3)", "(5,2,1)%(3,4,1)"),
                                    LevelRow(6, "(4,3)%(5,4)%(6,2)", "(0,0,0)"),
                                    LevelRow(7, "(4,2)", "(4,1,2.0)"),
                                    LevelRow(8, "(7,2)", "(3,1,2.0)"),
                                    LevelRow(10, "(1,2)%(99,1)", "(0,0,0)"),
                                    LevelRow(11, "(1,1)", "(0,0,0)"),
                                }));
        cfg = CreateCfgMgr();
    }

    // A fresh manager planned for level with the game-wide source seeded.
    RoadMgr* Plan(int level, uint64_t seed, bool expectPlanned = true) {
        // The old manager goes at once, so RoadMgr::Ins can be checked against the new one.
        // Pointers and references taken from an earlier Plan are dead after this.
        if (road != nullptr) {
            engine::DestroyImmediate(&road->node());
        }
        road = engine::Node::Create("RoadMgr")->AddComponent<RoadMgr>();
        road->level = level;
        // Seeded directly before planning, so that the first number LoadRoadCfg draws is the first
        // one of the seed. A draw placed in between would shift the whole race and break the
        // replay test.
        engine::Random::SeedGlobal(seed);
        EXPECT_EQ(road->LoadRoadCfg(), expectPlanned) << "level " << level;
        return road;
    }

    CfgMgr* cfg = nullptr;
    // Null until the first Plan. The component belongs to its node, so it is destroyed through the
    // node.
    RoadMgr* road = nullptr;
};

// The bend of a straight, level segment, expected for the last two positions of a plan.
const CurveRotateInfo kFlat{0.0f, 0.0f};

} // namespace

TEST_F(RoadMgrTest, ATwoSegmentRaceDrawsBothFromDifficultyOneAndEndsFlat) {
    ASSERT_FALSE(cfg->IsLoadFailed());
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Plan(1, seed);
        EXPECT_EQ(RoadMgr::Ins.Get(), road);
        EXPECT_EQ(road->roadCfg, cfg->Get<LevelCfg>(CfgType::Level, 1));
        // Level 1 asks for two segments of difficulty 1, which covers segments 1 to 3, and the
        // same one may come twice. Both are among the last two of the race, so their own bends are
        // replaced by flat ones.
        ASSERT_EQ(road->allCurvesIdList.size(), 2u);
        EXPECT_THAT(road->allCurvesIdList, Each(testing::AllOf(testing::Ge(1), testing::Le(3))));
        EXPECT_THAT(road->allCurvesRotateList, ElementsAre(kFlat, kFlat));
    }
}

TEST_F(RoadMgrTest, TheFirstGroupsFirstTwoDrawsOpenAndCloseTheRaceAndTheRestIsShuffledBetween) {
    // One segment per difficulty shows which group each position came from.
    std::set<std::vector<int>> orders;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        const auto& ids = Plan(6, seed)->allCurvesIdList;
        ASSERT_EQ(ids.size(), 9u);
        EXPECT_EQ(ids.front(), 10);
        EXPECT_EQ(ids.back(), 10);
        // The pool is 10 three times, 11 four times and 12 twice. Two of the 10s are taken for the
        // ends, which leaves one 10 among the seven in the middle.
        EXPECT_THAT(std::vector<int>(ids.begin() + 1, ids.end() - 1),
                    UnorderedElementsAreArray({10, 11, 11, 11, 11, 12, 12}));
        orders.insert(ids);
    }
    // A fixed middle would give one order for all 30 seeds. The seven middle segments can stand in
    // 7! / (4! · 2!) = 105 different orders.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(RoadMgrTest, DrawsAreMadeInTheirFixedOrderFromTheSeededSource) {
    // Each group draws with repetition from its range, in list order; then the rest of the pool is
    // drawn without repetition. The same seed replayed by hand gives the same race.
    constexpr uint64_t kSeed = 77;
    engine::Random replay(kSeed);
    std::vector<int> pool;
    // Each pair is the first segment of a difficulty and the number of draws, as level 2 asks for.
    // Range leaves out its upper bound, so Range(0, 3) on top of 4 gives segments 4 to 6.
    for (const auto& [first, count] : {std::pair{1, 3}, std::pair{4, 4}, std::pair{7, 2}}) {
        for (int i = 0; i < count; ++i) {
            pool.push_back(first + replay.Range(0, 3));
        }
    }
    // The first two draws are set aside as start and finish. The shuffle works on pool[2] to
    // pool[8], and each pick is erased so that it can't come again.
    std::vector<int> expected{pool[0]};
    std::vector<int> rest(pool.begin() + 2, pool.end());
    while (!rest.empty()) {
        const int index = replay.Range(0, static_cast<int>(rest.size()));
        expected.push_back(rest[index]);
        rest.erase(rest.begin() + index);
    }
    expected.push_back(pool[1]);

    // Planned twice, because a new manager with the same seed must not be influenced by the race
    // planned before it.
    EXPECT_EQ(Plan(2, kSeed)->allCurvesIdList, expected);
    EXPECT_EQ(Plan(2, kSeed)->allCurvesIdList, expected);
}

TEST_F(RoadMgrTest, BendsFollowTheBendTableExceptTheLastTwoSegments) {
    const RoadMgr* plan = Plan(3, 5);
    ASSERT_EQ(plan->allCurvesIdList.size(), 10u);
    ASSERT_EQ(plan->allCurvesRotateList.size(), 10u);
    // Ten segments less the two flat ones leave positions 0 to 7. A segment's bend depends on its
    // id and not on its position, so segment 7 gives (7, -0.7) wherever it stands.
    for (size_t k = 0; k < 8; ++k) {
        const int s = plan->allCurvesIdList[k];
        EXPECT_EQ(plan->allCurvesRotateList[k], (CurveRotateInfo{static_cast<float>(s), -s / 10.0f})) << k;
    }
    EXPECT_EQ(plan->allCurvesRotateList[8], kFlat);
    EXPECT_EQ(plan->allCurvesRotateList[9], kFlat);
}

TEST_F(RoadMgrTest, GoldGoesOnlyOnObstaclesAndEachCandidateAtMostOnce) {
    LogCapture log;
    const RoadMgr* plan = Plan(3, 9);
    EXPECT_TRUE(log.Lines().empty());
    // Ten segments offer ten obstacles. Three get a row of gold and leave the list of candidates,
    // so seven remain in roadCubesList.
    ASSERT_EQ(plan->cubeGoldInfoDic.size(), 3u);
    EXPECT_EQ(plan->roadCubesList.size(), 7u);
    std::set<int> positions;
    for (const auto& [cube, gold] : plan->cubeGoldInfoDic) {
        EXPECT_EQ(cube.cubeId, 2); // the obstacle row; never the ramp or the speed pad
        // position is an index into the plan and not a distance. It is what tells two occurrences
        // of the same segment apart.
        EXPECT_EQ(cube.curveId, plan->allCurvesIdList[cube.position]);
        EXPECT_EQ(gold.goldAmount, 4);
        EXPECT_FLOAT_EQ(gold.minDistance, 2.5f);
        positions.insert(cube.position);
    }
    EXPECT_EQ(positions.size(), 3u);
    EXPECT_THAT(plan->roadCubesList, Each(testing::Field(&CurveCubeInfo::cubeId, 2)));

    // A segment made of ramps and a speed pad offers nothing, which is reported like any shortage.
    log.Clear();
    // Level 8 is segment 13 twice and asks for one row of gold. The shortage is logged, yet the
    // planning itself still succeeds.
    EXPECT_TRUE(Plan(8, 1)->cubeGoldInfoDic.empty());
    EXPECT_THAT(log.Formatted(), ElementsAre("[E] 错误：关卡8的金币组数比障碍物总数还大！"));
}

TEST_F(RoadMgrTest, MoreGoldRowsThanObstaclesPlacesWhatFitsInListOrder) {
    LogCapture log;
    const RoadMgr* plan = Plan(4, 3);
    EXPECT_THAT(log.Formatted(), ElementsAre("[E] 错误：关卡4的金币组数比障碍物总数还大！"));
    // Three segments give three obstacles for 2 + 4 = 6 rows. The two rows of 5 coins come first
    // in the list, so one row of 3 still fits and the other three are dropped.
    ASSERT_EQ(plan->cubeGoldInfoDic.size(), 3u);
    EXPECT_EQ(plan->cubeGoldInfoDic[0].second.goldAmount, 5);
    EXPECT_EQ(plan->cubeGoldInfoDic[1].second.goldAmount, 5);
    EXPECT_EQ(plan->cubeGoldInfoDic[2].second.goldAmount, 3);
    EXPECT_TRUE(plan->roadCubesList.empty());
}

TEST_F(RoadMgrTest, NoGoldRowsPlacesNothingAndSaysNothing) {
    LogCapture log;
    EXPECT_TRUE(Plan(1, 4)->cubeGoldInfoDic.empty());
    // With nothing to place, both obstacles stay candidates, and the look-up answers null for an
    // obstacle without gold.
    EXPECT_EQ(road->roadCubesList.size(), 2u);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(road->GetCubeGoldInfo(road->allCurvesIdList[0], 2), nullptr);
}

TEST_F(RoadMgrTest, ASegmentDrawnTwiceShowsItsEarliestBindingAtBothOccurrences) {
    // Level 7 is segment 10 twice with one row of gold; find a seed that binds the second occurrence.
    for (uint64_t seed = 1;; ++seed) {
        // Ends the search with a failure instead of looping for ever if no seed binds the second
        // occurrence.
        ASSERT_LT(seed, 100u);
        const RoadMgr* plan = Plan(7, seed);
        ASSERT_THAT(plan->allCurvesIdList, ElementsAre(10, 10));
        ASSERT_EQ(plan->cubeGoldInfoDic.size(), 1u);
        if (plan->cubeGoldInfoDic[0].first.position != 1) {
            continue;
        }
        // The look-up takes a segment and a row id but no position. The gold bound at position 1
        // is therefore also the answer for the segment at position 0.
        const CubeGoldInfo* gold = plan->GetCubeGoldInfo(10, 2);
        ASSERT_NE(gold, nullptr);
        // The result points into cubeGoldInfoDic and is no copy, so it must not be kept beyond the
        // plan it came from.
        EXPECT_EQ(gold, &plan->cubeGoldInfoDic[0].second);
        EXPECT_EQ(gold->goldAmount, 4);
        EXPECT_EQ(plan->GetCubeGoldInfo(10, 1), nullptr);
        EXPECT_EQ(plan->GetCubeGoldInfo(11, 2), nullptr);
        break;
    }
}

TEST_F(RoadMgrTest, TablesThatCannotMakeTheRaceAreRefusedInsteadOfDrawnFrom) {
    struct Case {
        int level;
        const char* message;
    };
    // Level 9 has no row in the level table. Level 10 begins with a valid difficulty and fails on
    // its second group, and even then no drawn segment may stay in the list. Level 11 has one
    // segment, too few for a start and a finish.
    const Case cases[] = {
        {9, "[E] 错误：关卡9没有配置！"},
        {10, "[E] 错误：关卡10的难度99没有路段！"},
        {11, "[E] 错误：关卡11的路段总数不能小于2！"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Plan(c.level, 1, false);
        EXPECT_THAT(log.Formatted(), ElementsAre(c.message));
        EXPECT_TRUE(road->allCurvesIdList.empty());
    }

    // Nothing is planned on tables that did not load completely.
    Write("Cfg/Language/English/内购商品", "[");
    // A lone bracket is not valid JSON, so the reload fails. The broken table has no part in the
    // road, and level 1 can be planned otherwise, so the refusal comes from the failed load alone.
    EXPECT_FALSE(cfg->LoadConfigs());
    // Captured from here on, so that the messages of the failed reload don't mix with the one from
    // planning.
    LogCapture log;
    Plan(1, 1, false);
    EXPECT_THAT(log.Formatted(), ElementsAre("[E] 错误：配置表没有完整读取，不能规划关卡1！"));
}
