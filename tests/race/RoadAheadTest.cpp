#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "RaceWorld.h"
#include "engine/core/Node.h"

namespace racetest {
namespace {

// How far ahead of the ball the road must be laid on every frame a player can see.
constexpr float kAhead = 30.0f;

// The stretch of road from `from` that the pieces under `parent` lay without a gap: its far end,
// or `from` itself when no piece lies under that distance.
float LaidUpTo(const engine::Node& parent, float pieceLength, float from) {
    std::vector<float> starts;
    for (int i = 0; i < parent.ChildCount(); ++i) {
        const engine::Node* piece = parent.GetChild(i);
        if (piece->activeInHierarchy()) {
            starts.push_back(piece->position().z);
        }
    }
    std::sort(starts.begin(), starts.end());
    float reach = from;
    for (const float z : starts) {
        if (z > reach) {
            break;
        }
        reach = std::max(reach, z + pieceLength);
    }
    return reach;
}

class RoadAheadTest : public RaceWorld, public ::testing::WithParamInterface<int> {};

// Every frame of a whole race with the autopilot, the scene's first included (the window draws it):
// the road lies under the ball and 30 units ahead of it.
TEST_P(RoadAheadTest, TheRoadIsLaidUnderTheBallAndThirtyUnitsAheadOnEveryFrame) {
    const int level = GetParam();
    engine::Random::SeedGlobal(3);
    cfg = engine::Node::Create("CfgMgr", managers)->AddComponent<CfgMgr>();
    hub->curLevelID = level;
    HeadlessRace race(engine);
    int frame = 0;
    int checked = 0;
    std::vector<std::string> gaps;
    race.onFrame = [&] {
        ++frame;
        const PlayerBall* ball = GameMgr::Ins ? GameMgr::Ins->player.Get() : nullptr;
        if (ball == nullptr) {
            return; // the race scene is not there yet: nothing of it is drawn
        }
        ++checked;
        const float z = ball->ballPosTrans->position().z;
        const RoadMgr* road = RoadMgr::Ins.Get();
        const engine::Node* parent = road != nullptr ? road->loopRoadParent.Get() : nullptr;
        const float reach = parent != nullptr ? LaidUpTo(*parent, road->roadPieceLength, z) : z;
        if (reach < z + kAhead && gaps.size() < 8) {
            gaps.push_back(fmt::format("frame {} at {:.2f}: laid up to {:.2f}", frame, z, reach));
        }
    };
    const RaceResult result = race.Run();
    EXPECT_TRUE(result.finished) << result.ToJson();
    EXPECT_EQ(checked, result.frames);
    EXPECT_TRUE(gaps.empty()) << fmt::format("{}", fmt::join(gaps, "\n"));
}

INSTANTIATE_TEST_SUITE_P(Levels, RoadAheadTest, ::testing::Values(1, 3, 7, 14));

} // namespace
} // namespace racetest
