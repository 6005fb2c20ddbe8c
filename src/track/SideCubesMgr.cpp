/*
 * Keeps a fixed set of decorations ahead of the player by reusing them. Init rebuilds the row and
 * resets the counters; Update then moves at most one item per frame, the rearmost, to the next
 * free place. Clear switches Update off, and so does reaching the end past the goal gate, until
 * the next Init.
 */
#include "track/SideCubesMgr.h"

#include "config/LevelCfg.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "track/RoadMgr.h"

void SideCubesMgr::Clear() {
    isUpdate = false;
    for (const auto& item : itemList) {
        engine::DestroyImmediate(item.Get());
    }
    itemList.clear();
}

void SideCubesMgr::Init(RoadSkin skin) {
    Clear();
    engine::Node* parent = root.Get();
    if (skin != RoadSkin::QiuChang || parent == nullptr) {
        return;
    }
    movePieceCount = 0;
    willMoveIndex = 0;
    for (int i = 0; i < InitAmount; ++i) {
        engine::Node* item = engine::Instantiate(itemTemplate, parent);
        item->SetLocalPosition({0.0f, 0.0f, InitZ + SpaceZ * static_cast<float>(i)});
        item->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        item->SetLocalScale(glm::vec3(1.0f));
        item->SetActive(true);
        itemList.emplace_back(item);
    }
    const RoadMgr* road = RoadMgr::Ins.Get();
    playerLastPiecePosZ = road != nullptr ? road->PlayerDistance() : 0.0f;
    LoopTotalLength = SpaceZ * static_cast<float>(InitAmount);
    isUpdate = true;
}

void SideCubesMgr::Update() {
    const RoadMgr* road = RoadMgr::Ins.Get();
    if (!isUpdate || road == nullptr || itemList.empty()) {
        return;
    }
    // Starting from distance 0 with the default spacing of 32, the first move comes at 160 and
    // each later one 32 further on.
    if (road->PlayerDistance() - playerLastPiecePosZ < 5.0f * SpaceZ) {
        return;
    }
    // The place just after the current front item: by default 30 + 320 = 350 for the first move,
    // then 382. The item count never enters Update, as LoopTotalLength already holds it.
    const float next = InitZ + LoopTotalLength + SpaceZ * static_cast<float>(movePieceCount);
    // The stands run on past the goal gate, so the finish is watched by a full stadium.
    if (road->roadCfg != nullptr && next > road->roadCfg->DoorPos + PastGate) {
        isUpdate = false;
        return;
    }
    if (engine::Node* item = itemList[static_cast<size_t>(willMoveIndex)].Get()) {
        item->SetLocalPosition({0.0f, 0.0f, next});
    }
    ++movePieceCount;
    // Items are moved in creation order, so the one after the item just moved is now the rearmost.
    willMoveIndex = (willMoveIndex + 1) % static_cast<int>(itemList.size());
    playerLastPiecePosZ = SpaceZ * static_cast<float>(movePieceCount);
}
