#pragma once
// RoadMgr — the race's track manager (one per race). Planning comes first: LoadRoadCfg turns the
// level's row into the race's segments in order, one bend per segment, and the obstacles that carry
// a row of gold. Every draw goes through the game's seeded random source, so a seed gives one plan.
//
// Then the road is streamed from the plan (StartLevel): a ring of identical road pieces lies ahead
// of the player, and each piece the player has left 4 pieces behind moves to the front in the same
// frame (as many as the player has passed). A segment counter follows the player every 200 units; each time
// it advances, the objects of the segment after the next one are spawned, so objects always exist one segment
// ahead. The winding road is the world-bending controller's: across each segment its two bend sizes
// go linearly from the segment's value to the next one's. docs/track.md tells the whole story.

#include <memory>
#include <utility>
#include <vector>

#include "config/CurveRotateCfg.h"
#include "config/LevelCfg.h"
#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Component.h"
#include "track/RoadSkin.h"

namespace engine {
class Node;
class WorldBend;
} // namespace engine
class RaceRivals;
class RaceRunner;
class RoadObj_Logic;
class SideCubesMgr;
class ThemeScenery;

// One obstacle at one race position that could carry gold.
struct CurveCubeInfo {
    // A road segment id and a row id of its object table.
    int curveId = 0;
    int cubeId = 0;
    // The race position it was made for (a segment drawn twice gives two entries with equal ids).
    int position = 0;
};

// A row of coins: goldAmount coins, the first minDistance from the obstacle.
struct CubeGoldInfo {
    int goldAmount = 0;
    float minDistance = 0.0f;
};

class RoadMgr : public engine::Component {
public:
    static engine::Handle<RoadMgr> Ins;

    // The level to plan.
    int level = 1;
    // The level's row, kept for the whole race.
    std::shared_ptr<const LevelCfg> roadCfg;
    // Segment ids in race order; position k covers the distances 200·k to 200·(k+1).
    std::vector<int> allCurvesIdList;
    // One bend per race position.
    std::vector<CurveRotateInfo> allCurvesRotateList;
    // Obstacles that could still be given gold.
    std::vector<CurveCubeInfo> roadCubesList;
    // The gold bindings in the order they were made; each candidate is bound at most once.
    std::vector<std::pair<CurveCubeInfo, CubeGoldInfo>> cubeGoldInfoDic;

    // Set up by the race scene.
    // Receives the two bend sizes; the platform's controller unless the scene gives another.
    engine::WorldBend* controller = nullptr;
    // The goal gate, put at DoorPos; the finish-line marker, put at EndPoint − 8.
    engine::Handle<engine::Node> doorTrans;
    engine::Handle<engine::Node> endLineTrans;
    // Parent of the road pieces; piece distances run along its local z.
    engine::Handle<engine::Node> loopRoadParent;
    // Parent of the start area: StartApronPieces road pieces behind the start line and the line
    // itself ("Game/Track/StartLine"), so that the view before the first touch shows road and
    // ground down to the screen's bottom edge. Laid with the theme; never moved.
    engine::Handle<engine::Node> startApron;
    int StartApronPieces = 4;
    engine::Handle<RoadObj_Logic> roadObjLogic;
    engine::Handle<SideCubesMgr> sideCubesMgr;
    // The ground and the props around the road of the theme in use.
    engine::Handle<ThemeScenery> scenery;
    // The player ball and the computer racers' manager, reached through the scene.
    engine::Handle<RaceRunner> player;
    engine::Handle<RaceRivals> aiMgr;

    RoadSkin roadSkin = RoadSkin::QiuChang;
    std::vector<engine::Handle<engine::Node>> loopRoadPieces;
    float loopRoadPieceAmount = 16.0f;
    float roadPieceLength = 5.0f;
    // The ring's length: roadPieceLength × the number of pieces.
    float LoopRoadLength = 0.0f;
    int movePieceCount = 0;
    int willMoveIndex = 0;
    float playerLastPiecePosZ = 0.0f;
    // Start of the race segment the player is in, and its plan position.
    float LastCurveRoadPosZ = 0.0f;
    int CurveRoadIndex = 0;
    // Bend sizes when the player entered the segment, and those to reach at its end.
    float lastCurveLeftSize = 0.0f;
    float lastCurveUpSize = 0.0f;
    float nextCurveLeftSize = 0.0f;
    float nextCurveUpSize = 0.0f;
    // The per-frame work runs once the level has started.
    bool isInitRoad = false;

    void Awake() override;
    // Listens to the profile's use-in-race notification until destroyed.
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    // Plans the level and lays out its road and its first two segments' objects; 0.1 s later lets
    // the player ball update and creates the computer racers. False (nothing laid out) when the
    // level cannot be planned.
    bool StartLevel(int curLevel, int roadId, int ballId, int nationId);
    // Lays the theme's road pieces, sky and scenery from distance 0 at once, before the level
    // starts, so that the scene's first frame already shows the road; StartLevel keeps them when it
    // starts the level on the same theme.
    void LayOutRoad(RoadSkin skin);
    // Lays out another theme: the road and its objects again from the level's start.
    void ChangeRoadSkin(int roadId);
    // The use-in-race notification: road skin ids are below 100 (ball skins are the ball's).
    void OnChangeRoadSkin(int roadId);
    // Spawns the objects of one plan position; nothing for a position outside the plan.
    void CreateCurveRoadObjs(int curveRoadIndex);

    void InitRoadSkin(RoadSkin skin);
    void GetNextCurveSize();
    void LoopMoveRoadPiece();
    void CountCurveRoadIndex();
    void ChangeRoadCurve();

    // The player's distance along the road; 0 without a player.
    float PlayerDistance() const;

    // Plans the race for `level`. False, after an error line, when the tables cannot make a race of
    // it (no such level, a group without segments, a segment without its bend or objects, fewer
    // than two segments); the plan is then not to be used.
    bool LoadRoadCfg();

    // The gold of the first binding for this segment id and row id, or null. A segment that occurs
    // more than once shows the earliest binding made for any of its occurrences.
    const CubeGoldInfo* GetCubeGoldInfo(int curveId, int cubeId) const;

    void RandomRoadCurves();
    void GetAllCurvesRotateList();
    void GetRoadAllCubeInfo();
    void RandomCubeGolds();

    // A random element; the list is unchanged. The list must not be empty.
    int GetCanRepeatRandomNum(const std::vector<int>& srcList);
    // A random element, removed from the list. The list must not be empty.
    int GetNotRepeatRandomNum(std::vector<int>& srcList);
    // randomAmount draws appended to outRandomList, with or without repetition.
    void GetRandomOutList(bool isCanRepeat, std::vector<int>& srcList, int randomAmount,
                          std::vector<int>& outRandomList);
    // Binds goldInfo to a random candidate and takes the candidate off the list.
    void RandomACubeBindGold(std::vector<CurveCubeInfo>& cubes, const CubeGoldInfo& goldInfo);

private:
    bool CanPlan() const;
    // Destroys the road pieces at once.
    void RemovePieces();

    engine::ScopedConnection useItemConnection_;
};
