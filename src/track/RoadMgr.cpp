/*
 * Plans a race, then streams it past the player. StartLevel checks the tables, draws the segments,
 * collects their bends and obstacle rows, hands out the gold, lays the ring of road pieces unless
 * it is already there, and spawns the first segments. After that Update moves pieces from behind
 * the player to the front, counts segments and blends the bend towards the next one. The player's
 * distance drives all three, and each planning step reads what the steps before it left in roadCfg
 * and the lists.
 */
#include "track/RoadMgr.h"

#include <algorithm>
#include <cassert>
#include <fmt/format.h>

#include "config/CfgMgr.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Templates.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBend.h"
#include "profile/UserManager.h"
#include "track/GameConst.h"
#include "track/RaceRunner.h"
#include "track/RoadObj_Logic.h"
#include "track/SideCubesMgr.h"
#include "track/SkyMaterials.h"
#include "track/ThemeScenery.h"

namespace {
// The race's fog: clear near the balls, full haze before the far end of what is drawn (the
// renderer pulls both in where a quality level draws less far).
constexpr float kFogStart = 45.0f;
constexpr float kFogEnd = 190.0f;
} // namespace

engine::Handle<RoadMgr> RoadMgr::Ins;

void RoadMgr::Awake() {
    Ins = this;
    // A controller assigned before Awake is kept; the shared WorldBend is the fallback.
    if (controller == nullptr) {
        controller = &engine::WorldBend::Instance();
    }
    // The controller outlives the scene: a race left mid-curve must not bend the next one.
    controller->SetBend(0.0f, 0.0f);
}

void RoadMgr::Start() {
    if (UserManager::Ins != nullptr) {
        useItemConnection_ =
            UserManager::Ins->OnUseBallOnGameEvent.Connect([this](int id) { OnChangeRoadSkin(id); });
    }
}

void RoadMgr::OnDestroy() {
    // The slot captures this, so it must not be called once the object is gone.
    useItemConnection_.Disconnect();
    // Nor the screen that follows it.
    if (controller != nullptr) {
        controller->SetBend(0.0f, 0.0f);
    }
    if (Ins.Get() == this) {
        Ins = nullptr;
    }
}

bool RoadMgr::LoadRoadCfg() {
    // The steps below dereference table rows and index the draws without testing them, so this
    // check has to come first. Their order is fixed too: bends and obstacle rows follow the drawn
    // ids, and gold is drawn from the obstacle rows.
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
    // Wider than the amounts it adds up, so large RandomAmount values cannot overflow the sum.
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
            // Leaving before ++id keeps the counter from overflowing when EndCfgID is the largest
            // int.
            if (id == range->EndCfgID) {
                break;
            }
        }
        draws += group.RandomAmount;
    }
    // RandomRoadCurves takes pool[0] and pool[1] unconditionally, so a plan needs at least two
    // draws.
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
        // Drawn with repetition: a segment can come up more than once, and RandomAmount may exceed
        // the size of the range. Ids 11 to 13 with an amount of 5 give five draws from three
        // segments.
        GetRandomOutList(true, candidates, group.RandomAmount, pool);
    }

    // The first group's first two draws open and close the race; the rest is shuffled in between.
    allCurvesIdList.clear();
    // A pool of 7, 9, 4, 5 becomes 7, then 4 and 5 in random order, then 9. When the first group
    // draws just one segment, the closing one comes from the next group that draws.
    const int opening = pool[0];
    const int closing = pool[1];
    pool.erase(pool.begin(), pool.begin() + 2);
    allCurvesIdList.push_back(opening);
    // Drawing the whole pool without repetition is a shuffle; it leaves pool empty.
    GetRandomOutList(false, pool, static_cast<int>(pool.size()), allCurvesIdList);
    allCurvesIdList.push_back(closing);
}

void RoadMgr::GetAllCurvesRotateList() {
    const CfgMgr& cfg = *CfgMgr::Instance;
    allCurvesRotateList.clear();
    // Written as k + 2 because size() − 2 would wrap round for a list shorter than two. With 6
    // segments, 0 to 3 take their rows and 4 and 5 are flat, so both lists keep the same length
    // and share their index.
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
                // The place k is stored as well, so a segment drawn twice enters its rows twice.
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
    // A shortage is logged but does not stop the plan. With 10 groups asked for and 8 obstacles, 8
    // get gold and the last 2 groups are dropped, so entries early in GoldAssignList are served
    // first.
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

// A linear search by segment id and row id; the first match wins, and null means the row carries
// no gold.
const CubeGoldInfo* RoadMgr::GetCubeGoldInfo(int curveId, int cubeId) const {
    for (const auto& [cube, gold] : cubeGoldInfoDic) {
        if (cube.curveId == curveId && cube.cubeId == cubeId) {
            return &gold;
        }
    }
    return nullptr;
}

// The assert disappears in a build with NDEBUG, so callers must pass a list that is not empty. The
// draw runs from 0 to size − 1.
int RoadMgr::GetCanRepeatRandomNum(const std::vector<int>& srcList) {
    assert(!srcList.empty());
    return srcList[engine::Random::Global().Range(0, static_cast<int>(srcList.size()))];
}

// Removes the drawn element from the caller's own list, so it cannot be drawn again.
int RoadMgr::GetNotRepeatRandomNum(std::vector<int>& srcList) {
    assert(!srcList.empty());
    const int index = engine::Random::Global().Range(0, static_cast<int>(srcList.size()));
    const int value = srcList[index];
    srcList.erase(srcList.begin() + index);
    return value;
}

// Without repetition srcList shrinks by one per draw, so randomAmount must not exceed its size.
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
    // Copied before the erase, which shifts the later rows down. Taking the row out of the
    // candidates keeps one entry from getting gold twice.
    cubeGoldInfoDic.emplace_back(cubes[index], goldInfo);
    cubes.erase(cubes.begin() + index);
}

// ---- Streaming the road ----------------------------------------------------------------------

float RoadMgr::PlayerDistance() const {
    const RaceRunner* ball = player.Get();
    return ball != nullptr ? ball->Distance() : 0.0f;
}

bool RoadMgr::StartLevel(int curLevel, int roadId, int ballId, int nationId) {
    level = curLevel;
    // A refused plan returns before the road, the ball or the bend is touched; just level has
    // changed by then.
    if (!LoadRoadCfg()) {
        return false;
    }
    // The scene usually laid this theme's road when it was built (LayOutRoad); it is kept.
    if (roadSkin != static_cast<RoadSkin>(roadId) || loopRoadPieces.empty()) {
        roadSkin = static_cast<RoadSkin>(roadId);
        RemovePieces();
        InitRoadSkin(roadSkin);
    }

    if (RaceRunner* ball = player.Get()) {
        ball->Init(ballId, nationId, roadCfg->InitSpeed);
    }
    // Taken after Init, so the ring counts from wherever the ball stands once it is set up.
    playerLastPiecePosZ = PlayerDistance();
    LoopRoadLength = roadPieceLength * static_cast<float>(loopRoadPieces.size());

    const CurveRotateInfo& first = allCurvesRotateList[0];
    controller->SetBend(first.curveLeftSize, first.curveUpSize);
    // Read back from the controller, so the first blend starts from the bend it really holds.
    lastCurveLeftSize = controller->sideways();
    lastCurveUpSize = controller->vertical();

    if (engine::Node* door = doorTrans.Get()) {
        door->SetLocalPosition({0.0f, 0.0f, roadCfg->DoorPos});
    }
    if (engine::Node* endLine = endLineTrans.Get()) {
        glm::vec3 p = endLine->localPosition();
        p.z = roadCfg->EndPoint - 8.0f;
        endLine->SetLocalPosition(p);
    }

    // The current segment and the one after it are spawned here; CountCurveRoadIndex then keeps
    // one segment ahead.
    GetNextCurveSize();
    CreateCurveRoadObjs(CurveRoadIndex);
    CreateCurveRoadObjs(CurveRoadIndex + 1);
    // Update does nothing until this is set, so it comes after the ring, the bends and the lists
    // are ready.
    isInitRoad = true;

    // The handles are resolved when the delay is over, so a ball or manager that is gone by then
    // is skipped.
    Invoke("StartRun", 0.1f, [this] {
        if (RaceRunner* ball = player.Get()) {
            ball->StartUpdate();
        }
        if (RaceRivals* rivals = aiMgr.Get()) {
            rivals->Init(roadCfg->AiAmount, roadCfg->EndPoint);
        }
    });
    return true;
}

void RoadMgr::LayOutRoad(RoadSkin skin) {
    roadSkin = skin;
    RemovePieces();
    InitRoadSkin(skin);
}

namespace {

void DestroyChildren(engine::Node* parent) {
    if (parent == nullptr) {
        return;
    }
    // Collected first, because destroying a child while walking the parent by index would shift
    // the children behind it.
    std::vector<engine::Handle<engine::Node>> children;
    for (int i = 0; i < parent->ChildCount(); ++i) {
        children.emplace_back(parent->GetChild(i));
    }
    for (const auto& child : children) {
        engine::DestroyImmediate(child.Get());
    }
}

} // namespace

// Has to run before InitRoadSkin, which takes every child of loopRoadParent into the ring: an old
// piece still attached would be counted as part of the new road.
void RoadMgr::RemovePieces() {
    DestroyChildren(loopRoadParent.Get());
    DestroyChildren(startApron.Get());
    loopRoadPieces.clear();
}

void RoadMgr::InitRoadSkin(RoadSkin skin) {
    const int number = static_cast<int>(skin);
    if (engine::Node* parent = loopRoadParent.Get()) {
        const std::string piecePath = fmt::format("Game/RoadSkin/{}", number);
        for (int i = 0; i < static_cast<int>(loopRoadPieceAmount); ++i) {
            engine::Node* piece = engine::Instantiate(piecePath, parent);
            piece->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            piece->SetLocalScale(glm::vec3(1.0f));
            piece->SetAsLastSibling();
        }
        loopRoadPieces.clear();
        for (int i = 0; i < parent->ChildCount(); ++i) {
            engine::Node* piece = parent->GetChild(i);
            glm::vec3 p = piece->localPosition();
            // Piece i starts at i piece lengths, so the order in the list is also the order along
            // the road. LoopMoveRoadPiece relies on this when it moves them in turn.
            p.z = roadPieceLength * static_cast<float>(i);
            piece->SetLocalPosition(p);
            loopRoadPieces.emplace_back(piece);
        }
    }
    if (engine::Node* apron = startApron.Get()) {
        const std::string piecePath = fmt::format("Game/RoadSkin/{}", number);
        for (int i = 1; i <= StartApronPieces; ++i) {
            engine::Node* piece = engine::Instantiate(piecePath, apron);
            // Counting from 1 puts the apron at negative z, behind ring piece 0. These pieces are
            // not in loopRoadPieces, so they stay where they are during the race.
            piece->SetLocalPosition({0.0f, 0.0f, -roadPieceLength * static_cast<float>(i)});
        }
        // The start line is optional: without the template the apron is laid without one.
        if (engine::Templates::Has("Game/Track/StartLine")) {
            engine::Instantiate("Game/Track/StartLine", apron);
        }
    }

    const engine::Material sky = SkyMaterials::Load(fmt::format("Game/Skybox/{}", number));
    engine::RenderSettings& world = engine::RenderSettings::Global();
    world.skybox = sky;
    // The far road fades into the haze at the horizon (where the quality level allows fog).
    world.fog = true;
    // Asked for after the new theme's sky has been set on world.
    world.fogColor = world.skyHorizonColor();
    world.fogStartDistance = kFogStart;
    world.fogEndDistance = kFogEnd;

    if (SideCubesMgr* decorations = sideCubesMgr.Get()) {
        decorations->Init(skin);
    }
    if (ThemeScenery* place = scenery.Get()) {
        place->Init(skin);
    }
}

void RoadMgr::GetNextCurveSize() {
    const size_t next = static_cast<size_t>(CurveRoadIndex) + 1;
    // The sign test is needed because an index of −1 would wrap round to next = 0. Past the last
    // segment the target is straight and flat.
    if (CurveRoadIndex >= 0 && next < allCurvesRotateList.size()) {
        nextCurveLeftSize = allCurvesRotateList[next].curveLeftSize;
        nextCurveUpSize = allCurvesRotateList[next].curveUpSize;
    } else {
        nextCurveLeftSize = 0.0f;
        nextCurveUpSize = 0.0f;
    }
}

void RoadMgr::Update() {
    if (!isInitRoad) {
        return;
    }
    LoopMoveRoadPiece();
    // Counted before the blend, so the frame that crosses a boundary already uses the new pair of
    // bends.
    CountCurveRoadIndex();
    ChangeRoadCurve();
}

void RoadMgr::LoopMoveRoadPiece() {
    // An empty ring would make the modulo below divide by zero, and a piece length of 0 would keep
    // the loop from ending.
    if (loopRoadPieces.empty() || roadPieceLength <= 0.0f) {
        return;
    }
    // Every piece left 4 pieces behind moves in this frame, before it is drawn: a player who
    // jumped ahead finds the ring laid ahead of it at once.
    const float distance = PlayerDistance();
    // With 10 pieces of length 20, starting from 0, a jump to 125 moves piece 0 to 200, piece 1 to
    // 220 and piece 2 to 240. The mark is then 60, and 125 − 60 is less than 80, so the loop
    // stops.
    while (distance - playerLastPiecePosZ >= 4.0f * roadPieceLength) {
        if (engine::Node* piece = loopRoadPieces[static_cast<size_t>(willMoveIndex)].Get()) {
            glm::vec3 p = piece->localPosition();
            p.z = LoopRoadLength + roadPieceLength * static_cast<float>(movePieceCount);
            piece->SetLocalPosition(p);
        }
        ++movePieceCount;
        willMoveIndex = (willMoveIndex + 1) % static_cast<int>(loopRoadPieces.size());
        // Set from the number of moved pieces rather than the player's distance, so overshoot does
        // not add up.
        playerLastPiecePosZ = roadPieceLength * static_cast<float>(movePieceCount);
    }
}

void RoadMgr::CountCurveRoadIndex() {
    // One segment at most is counted per call, so a player further ahead is caught up with over
    // the next frames. Exactly 200 past the mark still belongs to the old segment; 201 moves on.
    if (PlayerDistance() - LastCurveRoadPosZ <= GameConst::CurveRoadLength) {
        return;
    }
    LastCurveRoadPosZ += GameConst::CurveRoadLength;
    // The bend of this moment becomes the start of the next blend, so the road does not jump at
    // the boundary.
    lastCurveLeftSize = controller->sideways();
    lastCurveUpSize = controller->vertical();
    ++CurveRoadIndex;
    GetNextCurveSize();
    // The segment just entered was spawned one step earlier, so the one after it is due now.
    CreateCurveRoadObjs(CurveRoadIndex + 1);
}

void RoadMgr::ChangeRoadCurve() {
    // The clamp holds the target bend beyond the segment's end and the starting bend before its
    // start. Going from 10 to 30, a player 50 into the segment has t = 0.25 and a bend of 15.
    const float t =
        std::clamp((PlayerDistance() - LastCurveRoadPosZ) / GameConst::CurveRoadLength, 0.0f, 1.0f);
    controller->SetBend(lastCurveLeftSize + (nextCurveLeftSize - lastCurveLeftSize) * t,
                        lastCurveUpSize + (nextCurveUpSize - lastCurveUpSize) * t);
}

void RoadMgr::OnChangeRoadSkin(int roadId) {
    // Ids of 100 and above leave the road as it is.
    if (roadId < 100) {
        ChangeRoadSkin(roadId);
    }
}

void RoadMgr::ChangeRoadSkin(int roadId) {
    roadSkin = static_cast<RoadSkin>(roadId);
    RemovePieces();
    InitRoadSkin(roadSkin);
    if (RoadObj_Logic* spawner = roadObjLogic.Get()) {
        spawner->ClearAllObjs();
    }
    CurveRoadIndex = 0;
    CreateCurveRoadObjs(CurveRoadIndex);
    CreateCurveRoadObjs(CurveRoadIndex + 1);
}

void RoadMgr::CreateCurveRoadObjs(int curveRoadIndex) {
    // Asking for a segment past the end is normal: on entering the last of 12 segments, index 11,
    // CountCurveRoadIndex asks for index 12.
    if (curveRoadIndex < 0 || static_cast<size_t>(curveRoadIndex) >= allCurvesIdList.size()) {
        return;
    }
    const int segmentId = allCurvesIdList[static_cast<size_t>(curveRoadIndex)];
    engine::Log::Info(std::to_string(segmentId));
    RoadObj_Logic* spawner = roadObjLogic.Get();
    if (segmentId <= 0 || spawner == nullptr) {
        return;
    }
    const CfgMgr* cfg = CfgMgr::Instance.Get();
    const auto rows = cfg != nullptr ? cfg->Get<CurveObjTable>(CfgType::CurveObj, segmentId) : nullptr;
    if (rows == nullptr) {
        return;
    }
    // The segment's start along the road: index 3 gives 600.
    const float baseDistance = GameConst::CurveRoadLength * static_cast<float>(curveRoadIndex);
    const int count = static_cast<int>(rows->size());
    for (int r = 1; r <= count; ++r) {
        const auto row = rows->Get(r);
        if (row == nullptr) {
            continue; // rows numbered with a gap: the table check reports them
        }
        // The gold argument points into cubeGoldInfoDic and is null for a row without gold.
        spawner->New(baseDistance, static_cast<int>(roadSkin), GetCubeGoldInfo(segmentId, row->id), row);
    }
}
