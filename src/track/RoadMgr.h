#pragma once
// RoadMgr — the race's track manager (one per race). Planning comes first: LoadRoadCfg turns the
// level's row into the race's segments in order, one bend per segment, and the obstacles that carry
// a row of gold. Every draw goes through the game's seeded random source, so a seed gives one plan.
// Laying out and bending the road from the plan follows it.

#include <memory>
#include <utility>
#include <vector>

#include "config/CurveRotateCfg.h"
#include "config/LevelCfg.h"
#include "platform/Handle.h"
#include "platform/core/Component.h"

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

    void Awake() override;
    void OnDestroy() override;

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
};
