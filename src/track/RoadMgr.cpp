#include "track/RoadMgr.h"

#include <cassert>
#include <fmt/format.h>

#include "config/CfgMgr.h"
#include "platform/Log.h"
#include "platform/Random.h"

engine::Handle<RoadMgr> RoadMgr::Ins;

void RoadMgr::Awake() {
    Ins = this;
}

void RoadMgr::OnDestroy() {
    if (Ins.Get() == this) {
        Ins = nullptr;
    }
}

bool RoadMgr::LoadRoadCfg() {
    if (!CanPlan()) {
        return false;
    }
    roadCfg = CfgMgr::Instance->Get<LevelCfg>(CfgType::Level, level);
    RandomRoadCurves();
    GetAllCurvesRotateList();
    GetRoadAllCubeInfo();
    RandomCubeGolds();
    return true;
}

bool RoadMgr::CanPlan() const {
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    if (cfg == nullptr || cfg->IsLoadFailed()) {
        engine::Log::Error(fmt::format("错误：配置表没有完整读取，不能规划关卡{}！", level));
        return false;
    }
    const auto row = cfg->Get<LevelCfg>(CfgType::Level, level);
    if (!row) {
        engine::Log::Error(fmt::format("错误：关卡{}没有配置！", level));
        return false;
    }
    long long draws = 0;
    for (const CurveGroupInfo& group : row->SmallRoadList) {
        if (group.RandomAmount <= 0) {
            continue;
        }
        const auto range = cfg->allCurveCfgDic.Get(group.Difficulty);
        if (!range || range->EndCfgID < range->StartCfgID) {
            engine::Log::Error(fmt::format("错误：关卡{}的难度{}没有路段！", level, group.Difficulty));
            return false;
        }
        for (int id = range->StartCfgID; id <= range->EndCfgID; ++id) {
            if (!cfg->curveRotateCfgDic.Contains(id) || !cfg->curvesObjCfgDic.Contains(id)) {
                engine::Log::Error(fmt::format("错误：路段{}没有弯曲配置或物体配置！", id));
                return false;
            }
            if (id == range->EndCfgID) {
                break;
            }
        }
        draws += group.RandomAmount;
    }
    if (draws < 2) {
        engine::Log::Error(fmt::format("错误：关卡{}的路段总数不能小于2！", level));
        return false;
    }
    return true;
}

void RoadMgr::RandomRoadCurves() {
    const CfgMgr& cfg = *CfgMgr::Instance;
    std::vector<int> pool;
    for (const CurveGroupInfo& group : roadCfg->SmallRoadList) {
        const auto range = cfg.allCurveCfgDic.Get(group.Difficulty);
        if (!range || group.RandomAmount <= 0) {
            continue;
        }
        std::vector<int> candidates;
        for (int id = range->StartCfgID; id <= range->EndCfgID; ++id) {
            candidates.push_back(id);
            if (id == range->EndCfgID) {
                break;
            }
        }
        GetRandomOutList(true, candidates, group.RandomAmount, pool);
    }

    // The first group's first two draws open and close the race; the rest is shuffled in between.
    allCurvesIdList.clear();
    const int opening = pool[0];
    const int closing = pool[1];
    pool.erase(pool.begin(), pool.begin() + 2);
    allCurvesIdList.push_back(opening);
    GetRandomOutList(false, pool, static_cast<int>(pool.size()), allCurvesIdList);
    allCurvesIdList.push_back(closing);
}

void RoadMgr::GetAllCurvesRotateList() {
    const CfgMgr& cfg = *CfgMgr::Instance;
    allCurvesRotateList.clear();
    for (size_t k = 0; k + 2 < allCurvesIdList.size(); ++k) {
        allCurvesRotateList.push_back(
            cfg.Get<CurveRotateCfg>(CfgType::CurveRotate, allCurvesIdList[k])->rotateInfo);
    }
    // The last two segments always end straight and flat, whatever their bend rows say.
    allCurvesRotateList.push_back({0.0f, 0.0f});
    allCurvesRotateList.push_back({0.0f, 0.0f});
}

void RoadMgr::GetRoadAllCubeInfo() {
    const CfgMgr& cfg = *CfgMgr::Instance;
    roadCubesList.clear();
    for (size_t k = 0; k < allCurvesIdList.size(); ++k) {
        const int segmentId = allCurvesIdList[k];
        const auto rows = cfg.Get<CurveObjTable>(CfgType::CurveObj, segmentId);
        for (const auto& [rowId, row] : *rows) {
            // Blocks, letter shapes and figures; ramps and speed pads never carry gold.
            if (static_cast<int>(row->objType) <= 100) {
                roadCubesList.push_back({segmentId, row->id, static_cast<int>(k)});
            }
        }
    }
}

void RoadMgr::RandomCubeGolds() {
    long long rows = 0;
    for (const GoldAssignInfo& entry : roadCfg->GoldAssignList) {
        rows += entry.groupAmount;
    }
    if (static_cast<long long>(roadCubesList.size()) < rows) {
        engine::Log::Error(fmt::format("错误：关卡{}的金币组数比障碍物总数还大！", roadCfg->id));
    }
    for (const GoldAssignInfo& entry : roadCfg->GoldAssignList) {
        for (int i = 0; i < entry.groupAmount; ++i) {
            if (roadCubesList.empty()) {
                return;
            }
            RandomACubeBindGold(roadCubesList, {entry.goldAmount, entry.minDistance});
        }
    }
}

const CubeGoldInfo* RoadMgr::GetCubeGoldInfo(int curveId, int cubeId) const {
    for (const auto& [cube, gold] : cubeGoldInfoDic) {
        if (cube.curveId == curveId && cube.cubeId == cubeId) {
            return &gold;
        }
    }
    return nullptr;
}

int RoadMgr::GetCanRepeatRandomNum(const std::vector<int>& srcList) {
    assert(!srcList.empty());
    return srcList[engine::Random::Global().Range(0, static_cast<int>(srcList.size()))];
}

int RoadMgr::GetNotRepeatRandomNum(std::vector<int>& srcList) {
    assert(!srcList.empty());
    const int index = engine::Random::Global().Range(0, static_cast<int>(srcList.size()));
    const int value = srcList[index];
    srcList.erase(srcList.begin() + index);
    return value;
}

void RoadMgr::GetRandomOutList(bool isCanRepeat, std::vector<int>& srcList, int randomAmount,
                               std::vector<int>& outRandomList) {
    for (int i = 0; i < randomAmount; ++i) {
        outRandomList.push_back(isCanRepeat ? GetCanRepeatRandomNum(srcList)
                                            : GetNotRepeatRandomNum(srcList));
    }
}

void RoadMgr::RandomACubeBindGold(std::vector<CurveCubeInfo>& cubes, const CubeGoldInfo& goldInfo) {
    assert(!cubes.empty());
    const int index = engine::Random::Global().Range(0, static_cast<int>(cubes.size()));
    cubeGoldInfoDic.emplace_back(cubes[index], goldInfo);
    cubes.erase(cubes.begin() + index);
}
