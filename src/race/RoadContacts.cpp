/*
 * Applies the effect of a road object to the racer that hit it. PlayerTouched and AiTouched work
 * out the kind of object from the components on the touched node and hand over to the matching
 * handler. The handlers change the racer, the sound, the profile counters and the coin directly;
 * the hops and the coin's flight run on as tweens after the call has returned.
 */
#include "race/RoadContacts.h"

#include "bridge/AllSdkManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "framework/DebugTool.h"
#include "profile/UserManager.h"
#include "race/AIMgr.h"
#include "race/BallAI.h"
#include "race/PlayerBall.h"
#include "sound/GameAudioMgr.h"
#include "track/CubeCell.h"
#include "track/GoldItem.h"
#include "track/RampCell.h"
#include "track/SpeedCell.h"

namespace {

// Does nothing without an audio manager, so contacts work without sound.
void PlaySound(int index) {
    if (BaseAudioMgr::ins != nullptr) {
        BaseAudioMgr::ins->Play(index);
    }
}

// Up to 1.5 and back down, 0.1 s each way, in the node's own lane.
void Hop(engine::Node& trans, bool wholePosition) {
    engine::Sequence& seq = trans.engine().tweens().CreateSequence();
    if (wholePosition) {
        const float x = trans.position().x;
        seq.Append(engine::DOLocalMove(trans, {x, 1.5f, 0.0f}, 0.1f))
            .Append(engine::DOLocalMove(trans, {x, 0.0f, 0.0f}, 0.1f));
    } else {
        seq.Append(engine::DOLocalMoveY(trans, 1.5f, 0.1f)).Append(engine::DOLocalMoveY(trans, 0.0f, 0.1f));
    }
    seq.SetTarget(trans.LifeToken());
}

} // namespace

bool RoadContacts::PlayerTouched(PlayerBall& player, engine::Node& touched) {
    // Past the end point the race is decided: the finishing shot flies through the closing rows,
    // which neither crash nor slow, boost or pay the ball.
    const bool isDecided = player.IsPastEndPoint();
    // Cubes and ramps are looked for on the touched node itself, pads and coins also on its
    // parents, so a collider below the pad or coin node still counts. The first match wins.
    if (touched.GetComponent<CubeCell>() != nullptr) {
        if (!isDecided) {
            PlayerOnCube(player);
        }
    } else if (touched.GetComponent<RampCell>() != nullptr) {
        if (!isDecided) {
            PlayerOnRamp(player);
        }
    } else if (touched.GetComponentInParent<SpeedCell>() != nullptr) {
        if (!isDecided) {
            PlayerOnSpeedPad(player);
        }
    } else if (GoldItem* gold = touched.GetComponentInParent<GoldItem>()) {
        if (!isDecided) {
            PlayerOnGold(player, *gold);
        }
    } else {
        return false;
    }
    // Also reached when the race is decided and the handler was skipped: the caller still learns
    // that this was a road object.
    return true;
}

bool RoadContacts::AiTouched(BallAI& ai, engine::Node& touched) {
    if (touched.GetComponent<CubeCell>() != nullptr) {
        if (AIMgr::Ins) {
            AIMgr::Ins->DieAI(ai);
        }
    } else if (touched.GetComponent<RampCell>() != nullptr) {
        AiOnRamp(ai);
    } else {
        return false; // pads and coins are the player's
    }
    return true;
}

void RoadContacts::PlayerOnCube(PlayerBall& player) {
    // Comes before the shield test, so a hit while either flag is set doesn't use up the shield.
    if (player.isWuDi || player.isDie) {
        return;
    }
    DebugTool::Log("玩家碰到了方块");
    // The shield takes one hit. Its flag is cleared at once, so the next cube goes on to
    // DiePlayer.
    if (player.isHasHuDun) {
        DebugTool::Log("本关卡护盾已使用");
        player.isHasHuDun = false;
        if (engine::Node* shield = player.huDunObj.Get()) {
            shield->SetActive(false);
        }
        return;
    }
    DebugTool::Log("游戏中途结束");
    // The box depends on a UserManager being there; DiePlayer runs either way.
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->ShowRecoverBox();
    }
    player.DiePlayer();
}

void RoadContacts::PlayerOnRamp(PlayerBall& player) {
    DebugTool::Log("碰到了斜坡");
    if (engine::Node* ball = player.ballPosTrans.Get()) {
        Hop(*ball, true);
    }
    // Outside the check above, so the ball slows down even when there is no node to hop.
    player.MinusSpeed();
    PlaySound(GameAudioMgr::DampJump);
    // The bridge vibrates only while the player's shake setting is on.
    if (AllSdkManager::Ins != nullptr) {
        AllSdkManager::Ins->PhoneVibrator(100);
    }
}

void RoadContacts::PlayerOnSpeedPad(PlayerBall& player) {
    DebugTool::Log("碰到了加速带");
    player.AddSpeed(true);
}

void RoadContacts::PlayerOnGold(PlayerBall& player, GoldItem& gold) {
    DebugTool::Log("玩家碰到了金币");
    PlaySound(GameAudioMgr::GotGold);
    if (UserManager* hub = UserManager::Ins) {
        // The coin is paid at the touch, not when its flight ends, so the total doesn't depend on
        // the animation finishing.
        hub->ChangeGold(1);
        ++hub->curGameGoldID;
    }
    engine::Node& coin = gold.node();
    // A copy of the position before the tween moves the coin; both the effect and the flight start
    // from it.
    const glm::vec3 p = coin.localPosition();
    if (gold.collectEffect.build) {
        engine::Node* sparkle = engine::Instantiate(gold.collectEffect, coin.parent());
        sparkle->SetLocalPosition(p);
    }
    // The flight's end is set ahead in proportion to the run speed, so the coin isn't left behind
    // at once: at a speed of 10 it travels 2 * 0.2 * 10 = 4 along z.
    engine::DOLocalMove(coin, {p.x, 5.0f, p.z + 2.0f * 0.2f * player.curRunSpeed}, 0.2f);
    // The callback runs 0.2 s later, when the coin may already be gone. It therefore keeps a
    // handle and tests it instead of holding the reference.
    engine::DOScale(coin, 0.0f, 0.2f).OnComplete([h = engine::Handle<engine::Node>(&coin)] {
        if (h) {
            engine::Destroy(h.Get());
        }
    });
}

// Lifts the racer and nothing more: no loss of speed, sound or vibration, unlike the player's
// ramp. Only the height is tweened, so its z along the road is untouched.
void RoadContacts::AiOnRamp(BallAI& ai) {
    if (engine::Node* pos = ai.posTrans.Get()) {
        Hop(*pos, false);
    }
}
