/*
 * Each frame Update moves this node forward in z, MoveBall shifts the child ballPosTrans sideways,
 * and RotateBall spins the model while a finishing-shot stage is set. Speed changes run as tweens
 * that write curRunSpeed, which Update then turns into distance. Two flags gate motion:
 * isCanUpdate, set by StartUpdate or a revive and cleared by a crash or the end of the road, and
 * isCanRun, set by the first press. Sequences whose callbacks capture this are bound to the node's
 * LifeToken.
 */
#include "race/PlayerBall.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Animator.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"
#include "race/GameMgr.h"
#include "sound/GameAudioMgr.h"
#include "track/RoadMgr.h"

namespace {

void Show(const engine::Handle<engine::Node>& node, bool show) {
    if (engine::Node* n = node.Get()) {
        n->SetActive(show);
    }
}

void PlaySound(int index) {
    if (BaseAudioMgr::ins != nullptr) {
        BaseAudioMgr::ins->Play(index);
    }
}

// Takes the handle by reference and clears it as well, so a second call finds nothing to kill. An
// empty handle is accepted.
void KillTween(engine::Handle<engine::Tween>& handle) {
    if (engine::Tween* t = handle.Get()) {
        t->Kill();
    }
    handle = nullptr;
}

// Float near-equality, as the engine's maths helpers define it.
bool Approximately(float a, float b) {
    // The tolerance is relative with a floor. Near MaxX (2.1) the relative part, about 2.1e-6,
    // decides; near zero the floor of about 9.5e-7 does.
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), FLT_EPSILON * 8.0f);
}

} // namespace

std::string PlayerBall::SkinTexturePath(int ballId) {
    return fmt::format("Game/MotorSkin/motor_{}", ballId);
}

void PlayerBall::Start() {
    if (UserManager* hub = UserManager::Ins) {
        // These lambdas capture this, so OnDestroy has to drop all three connections.
        recover_ = hub->OnRecoverEvent.Connect([this] { OnRecoverPlayer(); });
        shield_ = hub->OnUseShieldOnGameEvent.Connect([this] { OnUseHuDunAtStart(); });
        skin_ = hub->OnUseBallOnGameEvent.Connect([this](int id) { OnChangeBallSkin(id); });
    }
}

void PlayerBall::OnDestroy() {
    recover_.Disconnect();
    shield_.Disconnect();
    skin_.Disconnect();
}

void PlayerBall::Init(int ballId, int /*nationId*/, float initSpeed) {
    // Holds the ball at the start even after StartUpdate; the first press in MoveBall sets it.
    isCanRun = false;
    curRunSpeed = initSpeed;
    // The speed timelines scale this base and finally bring curRunSpeed back to it, so both start
    // equal.
    baseRunSpeed = initSpeed;
    engine::Log::Info(SkinTexturePath(ballId));
    SetSkin(ballId);
}

void PlayerBall::StartUpdate() {
    isCanUpdate = true;
}

float PlayerBall::EndPoint() const {
    return RoadMgr::Ins && RoadMgr::Ins->roadCfg ? RoadMgr::Ins->roadCfg->EndPoint : 0.0f;
}

bool PlayerBall::IsPastEndPoint() const {
    if (isShot_) {
        return true;
    }
    const float end = EndPoint();
    // An end of 0 means no level is loaded. Without that test, a ball at z above 0 would count as
    // finished.
    return end > 0.0f && node().position().z > end;
}

void PlayerBall::Update() {
    const float dt = engine::Time::DeltaTime();
    if (isCanUpdate) {
        if (isCanRun) {
            glm::vec3 p = node().position();
            const float next = p.z + dt * curRunSpeed;
            // The run stops delayDis beyond the end point: with an end of 300 and the default 5,
            // at z = 305. IsPastEndPoint is already true just above 300, so the last stretch is
            // rolled with the race decided.
            const float stop = EndPoint() + delayDis;
            if (next < stop) {
                p.z = next;
                node().SetPosition(p);
                if (engine::Node* model = ballModelRotateTrans.Get()) {
                    // The turn is rotateSpeed times the distance covered this frame, so the roll
                    // stops when curRunSpeed is 0.
                    model->Rotate({dt * rotateSpeed * curRunSpeed, 0.0f, 0.0f}, false);
                }
            } else {
                // Set to the exact stop, so a long frame cannot overshoot and the shot starts from
                // a fixed z.
                p.z = stop;
                node().SetPosition(p);
                isCanUpdate = false;
                TargetShoot();
            }
            ShowRunProgress();
        }
        // Runs before isCanRun is set too, because the press that starts the run is read there.
        MoveBall();
    }
    // Kept outside the isCanUpdate test: the finishing shot spins the model after that flag has
    // been cleared.
    RotateBall();
}

glm::vec3 PlayerBall::PointerWorld() const {
    const glm::vec2 screen = engine::Input::mousePosition();
    if (const engine::Camera* cam = camera2D.Get()) {
        return cam->ScreenToWorldPoint({screen.x, screen.y, 10.0f});
    }
    // Without a 2D camera the raw screen position is used, so drag distances are then in screen
    // units.
    return {screen.x, screen.y, 0.0f};
}

SteerInput PlayerBall::PointerSteer() const {
    SteerInput in;
    // A press over the UI is dropped. As only a press sets isClickDown, a drag that began on the
    // UI does not steer either, though held is true.
    in.press = engine::Input::GetMouseButtonDown(0) && !(clickUiObj && clickUiObj());
    in.held = engine::Input::GetMouseButton(0);
    in.release = engine::Input::GetMouseButtonUp(0);
    // Where the pointer is matters only while it presses or is held.
    if (in.press || (isClickDown && in.held)) {
        // Snapped to the nearest multiple of kStep. isClickDown still holds its value from before
        // this press, so in.press is what covers the first frame of a drag.
        in.pointerX = std::round(PointerWorld().x / SteerInput::kStep) * SteerInput::kStep;
    }
    return in;
}

void PlayerBall::MoveBall() {
    engine::Node* ball = ballPosTrans.Get();
    if (ball == nullptr) {
        return;
    }
    const SteerInput in = steerSource ? steerSource() : PointerSteer();
    if (onSteer) {
        // Called before the input is applied and whatever its source, so a listener gets exactly
        // the values the ball steers by.
        onSteer(in);
    }
    if (in.press) {
        // isCanRun stays true after the first press, so later presses only start a new drag and
        // GameStart is not called again.
        if (!isCanRun) {
            isCanRun = true;
            if (UserManager::Ins != nullptr) {
                UserManager::Ins->GameStart();
            }
        }
        downPos = {in.pointerX, 0.0f, 0.0f};
        isClickDown = true;
        downBallPosX = ball->position().x;
    }
    if (isClickDown && in.held) {
        const float wx = in.pointerX;
        // The target is measured from where the drag began, not from the last frame. Pressed with
        // the ball at 0.5, a pointer move of 0.4 gives 0.5 + 0.4 * 3 = 1.7; a move of 1.0 gives
        // 3.5, clamped to 2.1.
        const float target = std::clamp(downBallPosX + (wx - downPos.x) * moveSpeedH, -MaxX, MaxX);
        glm::vec3 p = ball->position();
        // Covers a share of the remaining gap: 10 / 60, about a sixth, per frame at 60 frames a
        // second. The clamp to 1 makes a frame longer than 0.1 s land on the target instead of
        // swinging past it.
        p.x += (target - p.x) * std::clamp(moveSmoothH * engine::Time::DeltaTime(), 0.0f, 1.0f);
        ball->SetPosition(p);
        // At an edge the drag starts again from here, so dragging back acts at once.
        if (Approximately(p.x, -MaxX) || Approximately(p.x, MaxX)) {
            downPos = {wx, 0.0f, 0.0f};
            downBallPosX = p.x;
        }
    }
    if (in.release) {
        isClickDown = false;
    }
}

// The rate depends only on the stage, not on curRunSpeed as the roll in Update does. TargetShoot
// and its callbacks advance the stage.
void PlayerBall::RotateBall() {
    float rate = 0.0f;
    switch (ballRotateStage) {
    case BallRotateStage::Begin:
        rate = rotateBallSpeed1;
        break;
    case BallRotateStage::Center:
        rate = rotateBallSpeed2;
        break;
    case BallRotateStage::End:
        rate = rotateBallSpeed3;
        break;
    case BallRotateStage::None:
        return;
    }
    if (engine::Node* model = ballModelRotateTrans.Get()) {
        model->Rotate({engine::Time::DeltaTime() * rate, 0.0f, 0.0f}, true);
    }
}

// Uses the helper node's local x as the animated number: the tweens move it and OnUpdate copies it
// into curRunSpeed. The helper is shared, so callers stop the running timeline first. Without a
// helper it returns null and onComplete does not run.
engine::Tween* PlayerBall::PlaySpeedTimeline(std::initializer_list<glm::vec3> steps,
                                             std::function<void()> onComplete) {
    engine::Node* helper = tmpTrans.Get();
    if (helper == nullptr) {
        return nullptr;
    }
    // Starting from the present speed lets a timeline cut short pass into the next without a jump.
    helper->SetLocalPosition({curRunSpeed, 0.0f, 0.0f});
    engine::Sequence& seq = node().engine().tweens().CreateSequence();
    for (const glm::vec3& step : steps) {
        seq.Append(engine::DOLocalMoveX(*helper, step.x, step.y));
        if (step.z > 0.0f) {
            seq.AppendInterval(step.z);
        }
    }
    // The callback outlives this call, so it holds a handle it can test rather than the raw
    // pointer.
    engine::Handle<engine::Node> h = helper;
    seq.OnUpdate([this, h] {
           if (h) {
               curRunSpeed = h->localPosition().x;
           }
       })
        .OnComplete(std::move(onComplete))
        .SetTarget(node().LifeToken());
    return &seq;
}

void PlayerBall::AddSpeed(bool isNeedAddBaseSpeed) {
    PlaySound(GameAudioMgr::AddSpeed);
    if (engine::Node* fx = addSpeedEffect.Get()) {
        // Shown again, its particles start over; its animation plays from the start.
        fx->SetActive(false);
        fx->SetActive(true);
        if (auto* animator = fx->GetComponent<engine::Animator>()) {
            animator->Play("AddSpeed", 0, 0.0f);
        }
    }
    StopAddOrMinusSpeedCor();
    const float b = baseRunSpeed;
    // With a base of 10 and the raise asked for, n is 10.5: speed climbs to 13 in 0.5 s, holds 0.5
    // s, then settles at 10.5 over 2 s. The base is raised at once, so a pad hit meanwhile counts
    // from 10.5.
    const float n = isNeedAddBaseSpeed ? b + 0.5f : b;
    auto done = [this] {
        curState = PlayerState::Normal;
        Show(addSpeedEffect, false);
    };
    int streaks = 0;
    if (curState == PlayerState::Normal || curState == PlayerState::AddSpeed) {
        curState = PlayerState::AddSpeed;
        baseRunSpeed = n;
        addSpeedSeq = PlaySpeedTimeline({{b * 1.3f, 0.5f, 0.5f}, {n, 2.0f, 0.0f}}, done);
        streaks = 3;
    } else if (curState == PlayerState::MinusSpeed) {
        curState = PlayerState::AddSpeed;
        baseRunSpeed = n;
        // Coming out of a slowdown the boost is weaker: a base of 10 peaks at 11.5 with no hold,
        // and settles in 1.5 s.
        addSpeedSeq = PlaySpeedTimeline({{b * 1.15f, 0.5f, 0.0f}, {n, 1.5f, 0.0f}}, done);
        streaks = 2;
    }
    if (streaks > 0) {
        ShowFengEffect(streaks);
    }
}

void PlayerBall::MinusSpeed() {
    Show(addSpeedEffect, false);
    StopAddOrMinusSpeedCor();
    const float b = baseRunSpeed;
    auto done = [this] { curState = PlayerState::Normal; };
    if (curState == PlayerState::Normal || curState == PlayerState::MinusSpeed) {
        curState = PlayerState::MinusSpeed;
        // A base of 10 drops to 8 in 0.5 s, holds 0.5 s and is back at 10 after 2 s more.
        // baseRunSpeed itself is not lowered.
        minusSpeedSeq = PlaySpeedTimeline({{b * 0.8f, 0.5f, 0.5f}, {b, 2.0f, 0.0f}}, done);
    } else if (curState == PlayerState::AddSpeed) {
        curState = PlayerState::MinusSpeed;
        minusSpeedSeq = PlaySpeedTimeline({{b * 0.9f, 0.5f, 0.0f}, {b, 1.5f, 0.0f}}, done);
    }
}

void PlayerBall::StopAddOrMinusSpeedCor() {
    KillTween(addSpeedSeq);
    KillTween(minusSpeedSeq);
}

void PlayerBall::ShowFengEffect(int time) {
    if (node().activeInHierarchy()) {
        fengEffectCor = StartRoutine(FengEffectCor(time));
    }
}

// Spawns one streak a second. The handles are read again on each pass because the nodes may have
// gone during the wait.
engine::Routine PlayerBall::FengEffectCor(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Node* root = fengEffectRoot.Get();
        engine::Node* ball = ballPosTrans.Get();
        if (root != nullptr && ball != nullptr && fengEffectTemplate.build) {
            const float z = ball->position().z;
            engine::Node* streak = engine::Instantiate(fengEffectTemplate, root);
            streak->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
            streak->SetLocalScale(glm::vec3(1.0f));
            streak->SetPosition({0.0f, 3.0f, z + 50.0f});
            streak->SetActive(true);
            // It sweeps toward the player from 50 ahead.
            engine::DOMoveZ(*streak, z, 2.0f);
        }
        co_await engine::Wait(1.0f);
    }
}

void PlayerBall::StopFengEffect() {
    if (fengEffectCor) {
        StopRoutine(fengEffectCor);
        fengEffectCor = {};
    }
}

void PlayerBall::ClearFengEffects() {
    CommonFunc::ClearChildren(fengEffectRoot.Get());
}

// The two directions are not mirror images: showing the model does not bring the shield back, and
// streaks left over from hiding are cleared only when it is shown.
void PlayerBall::ShowBallModel(bool isShow) {
    if (isShow) {
        Show(ballModelPosTrans, true);
        Show(ballLineTrans, true);
        Show(addSpeedEffect, false);
        ClearFengEffects();
    } else {
        Show(ballModelPosTrans, false);
        Show(ballLineTrans, false);
        Show(addSpeedEffect, false);
        Show(huDunObj, false);
        StopFengEffect();
    }
}

void PlayerBall::OnUseHuDunAtStart() {
    Show(huDunObj, true);
    isHasHuDun = true;
}

void PlayerBall::DiePlayer() {
    PlaySound(GameAudioMgr::Die);
    // Stops both the forward run and steering, since Update skips MoveBall too.
    isCanUpdate = false;
    isDie = true;
    engine::Node* root = dieEffectRoot.Get();
    engine::Node* ball = ballPosTrans.Get();
    if (root != nullptr && ball != nullptr && dieEffectTemplate.build) {
        const glm::vec3 p = ball->position();
        engine::Node* fx = engine::Instantiate(dieEffectTemplate, root);
        fx->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        fx->SetLocalScale(glm::vec3(1.0f));
        fx->SetPosition({p.x, 0.01f, p.z - 0.55f});
        fx->SetActive(true);
        playerDieEffect = fx;
    }
    ShowBallModel(false);
}

// Slides back 10 units in 1.5 s, shows the model, and returns control 0.5 s later, so the player
// cannot steer for 2 s.
void PlayerBall::OnRecoverPlayer() {
    if (isShot_) {
        return; // a finished race is not run again
    }
    isCanUpdate = false;
    isWuDi = false;
    const glm::vec3 p = node().position();
    engine::Sequence& seq = node().engine().tweens().CreateSequence();
    seq.Append(engine::DOMove(node(), {p.x, p.y, p.z - 10.0f}, 1.5f)
                   .SetEase(engine::Ease::Linear)
                   .OnComplete([this] { ShowBallModel(true); }))
        .AppendInterval(0.5f)
        .OnComplete([this] {
            isCanUpdate = true;
            // Set only now, so the 3 s counted by DelayWuDi are spent with the player in control
            // rather than on the slide back.
            isWuDi = true;
            Show(huDunObj, true);
            isDie = false;
            AddSpeed(false);
            wuDiCor_ = StartRoutine(DelayWuDi());
        })
        .SetTarget(node().LifeToken());
}

engine::Routine PlayerBall::DelayWuDi() {
    co_await engine::Wait(3.0f);
    isWuDi = false;
    Show(huDunObj, false);
}

void PlayerBall::TargetShoot() {
    if (isShot_) {
        return;
    }
    // From here IsPastEndPoint is true wherever the ball is, and OnRecoverPlayer returns early.
    isShot_ = true;
    ClearFengEffects();
    StopFengEffect();
    Show(addSpeedEffect, false);
    Show(ballLineTrans, false);
    Show(nationFlag, false);
    Show(huDunObj, false);
    KillTween(ballShootSeq);

    ballRotateStage = BallRotateStage::Begin;
    Show(ballFireTrans, true);
    PlaySound(GameAudioMgr::ShootBall);

    engine::Node* model = ballModelPosTrans.Get();
    engine::Node* target = targetShootNode.Get();
    if (model != nullptr && target != nullptr) {
        const glm::vec3 p = model->position();
        const glm::vec3 t = target->position();
        engine::Sequence& seq = node().engine().tweens().CreateSequence();
        // The first leg covers 66% of the way in x and z: from z = 305 to a target at 405 it ends
        // at 371. With the default shootTime it lasts 0.33 s, so the target is reached after 0.33
        // + 0.05 + 1.5 = 1.88 s.
        seq.Append(engine::DOMove(*model, {p.x + (t.x - p.x) * 0.66f, 2.3f, p.z + (t.z - p.z) * 0.66f},
                                  shootTime * 0.66f)
                       .SetEase(engine::Ease::InQuad)
                       .OnComplete([this] { ballRotateStage = BallRotateStage::Center; }))
            .AppendInterval(0.05f)
            .Append(engine::DOMove(*model, t, 1.5f)
                        .SetEase(engine::Ease::Linear)
                        .OnStart([this] { ballRotateStage = BallRotateStage::End; })
                        .OnComplete([this] {
                            Show(liHuaEffect, true);
                            Show(ballFireTrans, false);
                            ballRotateStage = BallRotateStage::None;
                            if (engine::Node* cam = mainCamTrans.Get()) {
                                engine::DOPunchRotation(*cam, {2.0f, 2.0f, 2.0f}, 0.3f, 10, 1.0f);
                            }
                        }))
            .AppendInterval(0.3f)
            .Append(engine::DOMove(*model, {t.x, 0.35f, t.z}, 0.3f).OnComplete([] {
                if (UserManager::Ins != nullptr) {
                    UserManager::Ins->ShowSuccessBox();
                }
                PlaySound(GameAudioMgr::LevelSuccess);
            }))
            .SetTarget(node().LifeToken());
        ballShootSeq = &seq;
    }

    KillTween(mainCamSeq);
    if (engine::Node* cam = mainCamTrans.Get()) {
        engine::Sequence& seq = node().engine().tweens().CreateSequence();
        // The first four durations repeat those of the ball's sequence, so the camera keeps pace
        // with it. Changing one there means changing it here.
        seq.Append(engine::DOLocalMoveZ(*cam, 16.37f, shootTime * 0.66f).SetEase(engine::Ease::InQuad))
            .AppendInterval(0.05f)
            .Append(engine::DOLocalMoveZ(*cam, 28.0f, 1.5f).SetEase(engine::Ease::InQuad))
            .AppendInterval(0.3f)
            .Append(engine::DOLocalMoveZ(*cam, 21.0f, shootTime * 0.3f).SetEase(engine::Ease::InQuad))
            .SetTarget(node().LifeToken());
        mainCamSeq = &seq;
    }
}

void PlayerBall::OnChangeBallSkin(int ballId) {
    if (ballId < 100) {
        return; // a road theme: the track's
    }
    SetSkin(ballId);
}

void PlayerBall::SetSkin(int ballId) {
    if (engine::MeshRenderer* r = roleRenderer.Get()) {
        r->material.SetTexture("_MainTex", SkinTexturePath(ballId));
    }
}

void PlayerBall::ShowRunProgress() {
    const PlayerBall* player = GameMgr::Ins && GameMgr::Ins->player ? GameMgr::Ins->player.Get() : this;
    const float end = EndPoint();
    if (UserManager::Ins == nullptr || end <= 0.0f || !player->ballPosTrans) {
        return;
    }
    // The share is not clamped: with an end of 300 the ball stops at 305, which reports about
    // 1.017.
    UserManager::Ins->ChangeGameProgress(player->ballPosTrans->position().z / end);
}
