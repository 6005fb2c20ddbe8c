/*
 * Checks the road as it runs past the player: the level start, the ring of road pieces, the bends
 * between segments, the change of theme and the decorations at the side. StartLevel plans and lays
 * out the road, then StepAt puts the player at a distance and runs a frame. The tests compare the
 * counters, positions and bends after each step. Pieces are 5 long and come in a ring of 16, and
 * segments are 200 long, so most of the expected numbers follow from these.
 */
#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/render/RenderSettings.h"
#include "profile/UserManager.h"
#include "track/TrackFixture.h"

using engine::LogCapture;
using testing::ElementsAre;
using tracktest::TrackFixture;

namespace {

class RoadStreamTest : public TrackFixture {
protected:
    // Null except in the theme test, which creates it because the change of look arrives through
    // it.
    UserManager* hub = nullptr;

    // A moved piece keeps its child index, so i names the same piece however often it has gone
    // round the ring.
    float PieceZ(int i) const { return pieces->GetChild(i)->localPosition().z; }
    // The objects that stand at or beyond this distance.
    int ObjectsFrom(float z) const {
        const auto objs = Objects();
        return static_cast<int>(std::count_if(
            objs.begin(), objs.end(), [z](const engine::Node* n) { return n->localPosition().z >= z; }));
    }
};

} // namespace

TEST_F(RoadStreamTest,
       TheLevelStartLaysOutTheRoadGateAndFirstTwoSegmentsThenStartsTheRaceAfterATenthOfASecond) {
    runner->MoveTo(0.0f);
    ASSERT_TRUE(road->StartLevel(1, 4, 103, 205));

    // 16 pieces of 5 make the ring length of 80, the distance a piece jumps when it moves to the
    // front.
    ASSERT_EQ(pieces->ChildCount(), 16);
    ASSERT_EQ(road->loopRoadPieces.size(), 16u);
    EXPECT_FLOAT_EQ(road->LoopRoadLength, 80.0f);
    for (int i = 0; i < 16; ++i) {
        const engine::Node* piece = pieces->GetChild(i);
        EXPECT_EQ(piece->tag(), "skin4");
        // The piece's own sideways and vertical place is kept.
        EXPECT_EQ(piece->localPosition(), glm::vec3(0.25f, -0.5f, 5.0f * static_cast<float>(i))) << i;
    }
    EXPECT_EQ(engine::RenderSettings::Global().skybox.tint(), tracktest::SkyTint(4));
    // The fog is the haze at the sky's horizon, so the far road melts into the sky.
    EXPECT_TRUE(engine::RenderSettings::Global().fog);
    EXPECT_EQ(engine::RenderSettings::Global().fogColor, engine::RenderSettings::Global().skyHorizonColor());

    EXPECT_EQ(door->localPosition(), glm::vec3(0.0f, 0.0f, 370.0f));
    EXPECT_EQ(endLine->localPosition(), glm::vec3(1.0f, 2.0f, 332.0f));
    ASSERT_EQ(runner->inits.size(), 1u);
    EXPECT_EQ(runner->inits[0].ballId, 103);
    EXPECT_EQ(runner->inits[0].nationId, 205);
    EXPECT_FLOAT_EQ(runner->inits[0].initSpeed, 12.0f);

    // Positions 0 and 1 only: segment 1's three objects, then the two of segment 2 or the one of 3.
    const int second = road->allCurvesIdList[1];
    // The second segment is drawn from 2 and 3, which hold different numbers of objects, so the
    // expected count depends on the draw.
    EXPECT_EQ(static_cast<int>(Objects().size()), 3 + (second == 2 ? 2 : 1));
    EXPECT_EQ(ObjectsFrom(200.0f), second == 2 ? 2 : 1);
    // Position 2 would begin at 2 · 200 = 400. It is laid later, when the player passes the first
    // boundary.
    EXPECT_EQ(ObjectsFrom(400.0f), 0);

    // Four frames of 0.02 s make 0.08 s, still short of the delay. The next 0.03 s reach 0.11 s
    // and start the race once, which the long frame after it confirms.
    for (int frame = 0; frame < 4; ++frame) {
        StepAt(0.0f, 0.02);
    }
    EXPECT_EQ(runner->startUpdates, 0);
    EXPECT_TRUE(rivals->inits.empty());
    StepAt(0.0f, 0.03);
    EXPECT_EQ(runner->startUpdates, 1);
    EXPECT_THAT(rivals->inits, ElementsAre(std::pair{9, 340.0f}));
    StepAt(0.0f, 1.0);
    EXPECT_EQ(runner->startUpdates, 1);
}

TEST_F(RoadStreamTest, ALevelThatCannotBePlannedLaysNothingOut) {
    LogCapture log;
    EXPECT_FALSE(road->StartLevel(9, 4, 101, 101));
    EXPECT_EQ(pieces->ChildCount(), 0);
    EXPECT_TRUE(Objects().empty());
    EXPECT_FALSE(road->isInitRoad);
    // The frame is longer than the start delay, so a race start left pending by the refused level
    // would show up here.
    StepAt(50.0f, 0.5);
    EXPECT_TRUE(runner->inits.empty());
    EXPECT_EQ(runner->startUpdates, 0);
}

TEST_F(RoadStreamTest, PiecesMoveToTheFrontOnePieceLengthAtATimeFromTwentyUnitsOn) {
    ASSERT_TRUE(road->StartLevel(1, 4, 101, 101));
    struct Move {
        float at;
        int piece;
        float z;
    };
    std::vector<Move> moves;
    for (float d = 0.0f; d <= 100.0f; d += 0.5f) {
        const int before = road->movePieceCount;
        // Read before the step, because the move advances willMoveIndex to the next piece. Steps
        // of 0.5 are shorter than a piece, so at most one piece moves per frame and is the one
        // noted.
        const int next = road->willMoveIndex;
        StepAt(d);
        if (road->movePieceCount != before) {
            moves.push_back({d, next, PieceZ(next)});
        }
    }
    // A piece moves at 20, 25 and so on up to 100, which is (100 - 20) / 5 + 1 = 17 moves. The
    // 17th is piece 0 again, now at 80 + 16 · 5 = 160.
    ASSERT_EQ(moves.size(), 17u);
    EXPECT_FLOAT_EQ(moves[0].at, 20.0f);
    EXPECT_EQ(moves[0].piece, 0);
    EXPECT_FLOAT_EQ(moves[0].z, 80.0f);
    EXPECT_FLOAT_EQ(moves[1].at, 25.0f);
    EXPECT_EQ(moves[1].piece, 1);
    EXPECT_FLOAT_EQ(moves[1].z, 85.0f);
    EXPECT_FLOAT_EQ(moves[16].at, 100.0f);
    EXPECT_EQ(moves[16].piece, 0);
    EXPECT_FLOAT_EQ(moves[16].z, 160.0f);
    EXPECT_EQ(pieces->GetChild(0)->localPosition(), glm::vec3(0.25f, -0.5f, 160.0f));
}

// A player who jumps ahead (a long frame, the revive's boost) is never drawn beyond the road: every
// piece it left behind moves to the front in that same frame.
TEST_F(RoadStreamTest, AJumpOfManyPiecesMovesThemAllInTheSameFrame) {
    ASSERT_TRUE(road->StartLevel(1, 4, 101, 101));
    // Returns the near and far edge of the road. Positions are sorted because the ring's first
    // piece can be any index, and the last piece's own length of 5 is added.
    auto ends = [this] {
        std::vector<float> zs;
        for (int i = 0; i < 16; ++i) {
            zs.push_back(PieceZ(i));
        }
        std::sort(zs.begin(), zs.end());
        return std::pair{zs.front(), zs.back() + 5.0f};
    };
    // 60 − 5·k ≥ 20 holds for k = 0 … 8: nine moves, all at once.
    StepAt(60.0f);
    EXPECT_EQ(road->movePieceCount, 9);
    EXPECT_EQ(road->willMoveIndex, 9);
    // Pieces 0 to 8 now stand at 80 to 120, and piece 9 at 45 is the nearest. The road still
    // covers 80 without a hole at its ends.
    EXPECT_EQ(ends(), (std::pair{45.0f, 125.0f}));
    // The same distance again moves nothing, so the count depends on where the player is and not
    // on how many frames have run.
    StepAt(60.0f);
    EXPECT_EQ(road->movePieceCount, 9);
    // Further than the whole ring: every piece moves, and piece 9 goes round a second time.
    StepAt(200.0f);
    // 200 - 5·k ≥ 20 holds for k = 0 to 36, so 37 moves in total. 37 mod 16 leaves piece 5 next,
    // and the road starts at 37 · 5 = 185.
    EXPECT_EQ(road->movePieceCount, 37);
    EXPECT_EQ(road->willMoveIndex, 5);
    EXPECT_EQ(ends(), (std::pair{185.0f, 265.0f}));
}

TEST_F(RoadStreamTest, TheSegmentCounterAdvancesOnlyPastTheBoundaryAndBendsBlendAcrossEachSegment) {
    ASSERT_TRUE(road->StartLevel(1, 4, 101, 101));
    const auto& plan = road->allCurvesRotateList;
    ASSERT_EQ(plan.size(), 4u);
    ASSERT_EQ(plan[0], (CurveRotateInfo{1.0f, 0.5f}));
    EXPECT_FLOAT_EQ(bend.sideways(), 1.0f);
    EXPECT_FLOAT_EQ(bend.vertical(), 0.5f);
    const CurveRotateInfo b1 = plan[1];

    // Half of segment 0: the bend is the average of its own value and the next segment's.
    StepAt(100.0f);
    EXPECT_FLOAT_EQ(bend.sideways(), (1.0f + b1.curveLeftSize) / 2.0f);
    EXPECT_FLOAT_EQ(bend.vertical(), (0.5f + b1.curveUpSize) / 2.0f);

    StepAt(200.0f);
    // At exactly 200 the blend has arrived at the next bend, but the counter has not moved and
    // position 2 isn't laid yet.
    EXPECT_EQ(road->CurveRoadIndex, 0);
    EXPECT_FLOAT_EQ(bend.sideways(), b1.curveLeftSize);
    EXPECT_FLOAT_EQ(bend.vertical(), b1.curveUpSize);
    EXPECT_EQ(ObjectsFrom(400.0f), 0);

    // Set up before the crossing, as the segment id is logged in the same frame.
    LogCapture log;
    StepAt(200.01f);
    EXPECT_EQ(road->CurveRoadIndex, 1);
    // The boundary itself is stored and not the player's 200.01, so overshoot does not add up from
    // one segment to the next.
    EXPECT_FLOAT_EQ(road->LastCurveRoadPosZ, 200.0f);
    EXPECT_FLOAT_EQ(road->lastCurveLeftSize, b1.curveLeftSize);
    // Position 2 is the other of segments 2 and 3; its id goes to the log as it is spawned.
    const int third = road->allCurvesIdList[2];
    EXPECT_EQ(ObjectsFrom(400.0f), third == 2 ? 2 : 1);
    EXPECT_THAT(log.Formatted(), ElementsAre("[I] " + std::to_string(third)));

    // From the second-to-last segment on the road is straight and flat, also beyond the plan.
    StepAt(300.0f);
    // Halfway through segment 1, which blends from its own bend to the flat one of position 2.
    EXPECT_FLOAT_EQ(bend.sideways(), b1.curveLeftSize / 2.0f);
    for (float d = 301.0f; d <= 900.0f; d += 1.0f) {
        StepAt(d);
        if (d >= 400.0f) {
            ASSERT_FLOAT_EQ(bend.sideways(), 0.0f) << d;
            ASSERT_FLOAT_EQ(bend.vertical(), 0.0f) << d;
        }
    }
    // Boundaries at 200, 400, 600 and 800 are passed, so the counter goes one beyond the last
    // index of 3. The bend must stay flat there and no objects may be laid for a position 4.
    EXPECT_EQ(road->CurveRoadIndex, 4);
    EXPECT_EQ(ObjectsFrom(800.0f), 0);
}

TEST_F(RoadStreamTest, ATwoSegmentRaceIsStraightAndFlatAndSpawnsNothingBeyondItsSecondSegment) {
    ASSERT_TRUE(road->StartLevel(2, 4, 101, 101));
    const size_t spawned = Objects().size();
    EXPECT_EQ(spawned, 6u);
    // Runs well past the end of the plan at 400, so crossing the boundaries must neither lay
    // anything nor bend the road.
    for (float d = 0.0f; d <= 700.0f; d += 25.0f) {
        StepAt(d);
        EXPECT_FLOAT_EQ(bend.sideways(), 0.0f) << d;
        EXPECT_FLOAT_EQ(bend.vertical(), 0.0f) << d;
    }
    EXPECT_EQ(Objects().size(), spawned);
}

TEST_F(RoadStreamTest, AThemeChangeReLaysTheRoadAndItsObjectsFromTheStart) {
    hub = engine::Node::Create("UserManager")->AddComponent<UserManager>();
    ASSERT_TRUE(road->StartLevel(1, 4, 101, 101));
    for (float d = 0.0f; d <= 250.0f; d += 1.0f) {
        StepAt(d);
    }
    const int moved = road->movePieceCount;
    // More than 16 moves mean that each piece has left its first place, so finding them at 5 · i
    // below proves that the road was laid anew.
    ASSERT_GT(moved, 16);
    ASSERT_EQ(road->CurveRoadIndex, 1);

    // The change comes through the profile hub's use-in-race notification; ball skins are not ours.
    ASSERT_NE(hub, nullptr);
    // Ball and road looks come through the same call. Id 102 must leave the road alone, while 3
    // changes its theme.
    hub->UseBallSkinOnGame(102);
    EXPECT_EQ(road->roadSkin, RoadSkin::F1);
    EXPECT_EQ(pieces->GetChild(0)->tag(), "skin4");

    hub->UseBallSkinOnGame(3);
    EXPECT_EQ(road->roadSkin, RoadSkin::Sandbeach);
    // Still 16 and not 32: the old pieces are gone in the same call that lays the new ones.
    ASSERT_EQ(pieces->ChildCount(), 16);
    ASSERT_EQ(road->loopRoadPieces.size(), 16u);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(pieces->GetChild(i)->tag(), "skin3");
        EXPECT_FLOAT_EQ(PieceZ(i), 5.0f * static_cast<float>(i));
    }
    EXPECT_EQ(engine::RenderSettings::Global().fogColor, engine::RenderSettings::Global().skyHorizonColor());
    // Positions 0 and 1 again, in the new look; the counters are left as they were.
    EXPECT_EQ(road->CurveRoadIndex, 0);
    EXPECT_EQ(road->movePieceCount, moved);
    EXPECT_FLOAT_EQ(road->LastCurveRoadPosZ, 200.0f);
    const auto objs = Objects();
    const int second = road->allCurvesIdList[1];
    EXPECT_EQ(static_cast<int>(objs.size()), 3 + (second == 2 ? 2 : 1));
    for (const engine::Node* obj : objs) {
        EXPECT_EQ(obj->tag(), "skin3");
        // Position 2 was laid when the player crossed 200. Its objects from 400 on must be gone
        // with the old look.
        EXPECT_LT(obj->localPosition().z, 400.0f);
    }
}

TEST_F(RoadStreamTest, SideDecorationsAreLaidOnlyForTheStadiumAndStopPastTheGoalGate) {
    ASSERT_TRUE(road->StartLevel(4, 1, 101, 101));
    engine::Node* root = sides->root.Get();
    // Ten decorations stand 32 apart from 30 to 318, so the next free place is 30 + 10 · 32 = 350,
    // where the first one goes when the player reaches 160.
    ASSERT_EQ(root->ChildCount(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(root->GetChild(i)->localPosition(), glm::vec3(0.0f, 0.0f, 30.0f + 32.0f * i));
    }
    StepAt(159.0f);
    EXPECT_EQ(sides->movePieceCount, 0);
    StepAt(160.0f);
    EXPECT_EQ(sides->movePieceCount, 1);
    EXPECT_FLOAT_EQ(root->GetChild(0)->localPosition().z, 350.0f);

    // Places run on 32 apart while they stay within 40 beyond the goal gate.
    for (float d = 160.0f; d <= 1200.0f; d += 1.0f) {
        StepAt(d);
    }
    const float last = road->roadCfg->DoorPos + 40.0f;
    // Counts the places 350, 382, 414 and so on up to the limit. A limit of 414 would give
    // floor(64 / 32) + 1 = 3.
    const int moves = static_cast<int>(std::floor((last - 350.0f) / 32.0f)) + 1;
    // Makes sure the numbers of this level test something: the furthest decoration has to stand
    // beyond the gate.
    EXPECT_GT(30.0f + 32.0f * static_cast<float>(moves + 9), road->roadCfg->DoorPos);
    EXPECT_EQ(sides->movePieceCount, moves);
    EXPECT_FALSE(sides->isUpdate);
    std::vector<float> zs;
    for (int i = 0; i < root->ChildCount(); ++i) {
        zs.push_back(root->GetChild(i)->localPosition().z);
    }
    std::sort(zs.begin(), zs.end());
    for (size_t i = 0; i < zs.size(); ++i) {
        // After the moves the nearest places are empty and the ten decorations fill the places
        // from number `moves` on, still 32 apart. They are sorted first because the child order no
        // longer follows the distance.
        EXPECT_FLOAT_EQ(zs[i], 30.0f + 32.0f * static_cast<float>(i + static_cast<size_t>(moves))) << i;
    }

    // Another theme clears them and lays none.
    road->ChangeRoadSkin(2);
    EXPECT_EQ(root->ChildCount(), 0);
    EXPECT_TRUE(sides->itemList.empty());
    EXPECT_FALSE(sides->isUpdate);
}

TEST_F(RoadStreamTest, SideDecorationsForAnotherThemeAreNeverLaidNorRun) {
    ASSERT_TRUE(road->StartLevel(4, 5, 101, 101));
    // Runs past 160, where the first decoration would move for the stadium, to show that the
    // update stays off as well.
    for (float d = 0.0f; d <= 400.0f; d += 10.0f) {
        StepAt(d);
    }
    EXPECT_EQ(sides->root->ChildCount(), 0);
    EXPECT_FALSE(sides->isUpdate);
    EXPECT_EQ(sides->movePieceCount, 0);
}
