/*
 * Each frame measures how far the object lies behind the player and destroys it past the limit;
 * without a player that can run, the object stays, however far behind.
 */
#include "track/RoadObjItem.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "track/GameConst.h"
#include "track/RaceRunner.h"
#include "track/RoadMgr.h"

void RoadObjItem::Update() {
    if (!isNotDestroy) {
        return;
    }
    const RoadMgr* road = RoadMgr::Ins.Get();
    const RaceRunner* player = road != nullptr ? road->player.Get() : nullptr;
    if (player == nullptr || !player->isCanRun) {
        return;
    }
    if (player->Distance() - node().position().z > GameConst::ObjDestroyDis) {
        isNotDestroy = false;
        engine::Destroy(&node());
    }
}
