/*
 * Turns the model's trigger contacts into speed changes or road effects. Anything without a BallAI
 * on it or above it goes to RoadContacts; a computer racer starts ChangePlayerBallSpeed, which
 * writes curRunSpeed directly and replaces a bump still running.
 */
#include "race/PlayerBallModel.h"

#include "engine/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "race/BallAI.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "race/RoadContacts.h"

PlayerBall* PlayerBallModel::Player() {
    if (GameMgr::Ins && GameMgr::Ins->player) {
        return GameMgr::Ins->player.Get();
    }
    return node().GetComponentInParent<PlayerBall>();
}

void PlayerBallModel::OnTriggerEnter(engine::Collider& other) {
    PlayerBall* player = Player();
    if (player == nullptr) {
        return;
    }
    engine::Node& touched = other.node();
    if (touched.GetComponentInParent<BallAI>() == nullptr) {
        RoadContacts::PlayerTouched(*player, touched);
        return;
    }
    if (changeSpeedCor) {
        StopRoutine(changeSpeedCor);
        changeSpeedCor = {};
    }
    // A running timeline writes curRunSpeed on every update and would overwrite the bump's speed.
    player->StopAddOrMinusSpeedCor();
    const bool isAddSpeed = node().position().z > touched.position().z;
    if (!isAddSpeed) {
        engine::Log::Error("玩家需要减速");
    }
    changeSpeedCor = StartRoutine(ChangePlayerBallSpeed(isAddSpeed));
}

engine::Routine PlayerBallModel::ChangePlayerBallSpeed(bool isAddSpeed) {
    // Held as a handle because the player may be destroyed during a wait; it is tested again after
    // each one.
    engine::Handle<PlayerBall> player = Player();
    if (isAddSpeed) {
        engine::Log::Error("碰到AI了，加速");
        player->curRunSpeed = player->baseRunSpeed * 1.3f;
        co_await engine::Wait(2.0f);
    } else {
        player->curRunSpeed = 0.0f;
        co_await engine::Wait(0.1f);
        if (!player) {
            co_return;
        }
        engine::Log::Error("碰到AI了，减速");
        // With a base of 25: 0 for 0.1 s, 15 for 2 s, then 25 again.
        player->curRunSpeed = player->baseRunSpeed - 10.0f;
        co_await engine::Wait(2.0f);
    }
    if (player) {
        player->curRunSpeed = player->baseRunSpeed;
    }
}
