#pragma once
// PlayerBall — the racer the user steers. It rolls down the road (+z) at curRunSpeed once the
// first touch starts the run, follows a finger drag sideways, reacts to speed pads, ramps and
// bumps through its two speed timelines, may carry a one-hit shield, crashes on an obstacle
// unless protected, can be revived, and at the end of the road plays a finishing shot into the
// target, after which the hub opens the success box. It reports its progress every frame it runs.
//
// The assembly: this node moves in z; ballPosTrans (a child) moves sideways and is the player's
// position for everyone else; ballModelPosTrans holds the visible model, ballModelRotateTrans
// rolls. The rest are effects, the target and the cameras, wired by the scene.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "engine/Event.h"
#include "engine/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Templates.h"
#include "race/PlayerState.h"
#include "track/RaceRunner.h"

namespace engine {
class Camera;
class MeshRenderer;
class Node;
class Tween;
} // namespace engine
class SortNumItem;

class PlayerBall : public RaceRunner {
public:
    enum class BallRotateStage { None = 0, Begin = 1, Center = 2, End = 3 };

    // Scene-assigned parts.
    engine::Handle<engine::Node> ballModelPosTrans;
    engine::Handle<engine::Node> ballModelRotateTrans;
    engine::Handle<engine::Node> huDunObj;
    engine::Handle<engine::Node> addSpeedEffect;
    engine::Handle<engine::Node> ballLineTrans;
    engine::Handle<engine::Node> ballFireTrans;
    engine::Handle<engine::Node> liHuaEffect;
    engine::Handle<engine::Node> nationFlag;
    engine::Handle<engine::MeshRenderer> roleRenderer;
    engine::Handle<engine::Node> targetShootNode;
    engine::Handle<engine::Node> mainCamTrans;
    engine::Handle<engine::Camera> camera2D;
    engine::Handle<engine::Node> dieEffectRoot;
    engine::Template dieEffectTemplate;
    engine::Handle<engine::Node> fengEffectRoot;
    engine::Template fengEffectTemplate;
    engine::Handle<engine::Node> tmpTrans;
    engine::Handle<SortNumItem> sortItem;
    // Whether the pointer is over a UI element (the HUD's hit test); no HUD, no UI in the way.
    std::function<bool()> clickUiObj;

    PlayerState curState = PlayerState::Normal;
    float curRunSpeed = 1.0f;
    float baseRunSpeed = 1.0f;
    float rotateSpeed = 100.0f;
    bool isCanUpdate = false;
    float delayDis = 5.0f;
    bool isHasHuDun = false;
    bool isWuDi = false;
    float shootTime = 0.5f;
    engine::Handle<engine::Tween> ballShootSeq;
    engine::Handle<engine::Tween> mainCamSeq;
    float rotateBallSpeed1 = 200.0f;
    float rotateBallSpeed2 = 300.0f;
    float rotateBallSpeed3 = 200.0f;
    BallRotateStage ballRotateStage = BallRotateStage::None;
    glm::vec3 downPos{0.0f};
    bool isClickDown = false;
    float downBallPosX = 0.0f;
    float moveSpeedH = 3.0f;
    float moveSmoothH = 10.0f;
    engine::Handle<engine::Tween> addSpeedSeq;
    engine::Handle<engine::Tween> minusSpeedSeq;
    bool isDie = false;
    engine::Handle<engine::Node> playerDieEffect;
    engine::RoutineHandle fengEffectCor;

    static constexpr float MaxX = 2.1f;

    void Start() override;
    void OnDestroy() override;
    void Update() override;

    void Init(int ballId, int nationId, float initSpeed) override;
    void StartUpdate() override;
    void AddSpeed(bool isNeedAddBaseSpeed);
    void MinusSpeed();
    void StopAddOrMinusSpeedCor();
    void DiePlayer();
    void ShowBallModel(bool isShow);
    void ShowFengEffect(int time);
    void ShowRunProgress();
    void TargetShoot();

    void OnRecoverPlayer();
    void OnUseHuDunAtStart();
    void OnChangeBallSkin(int ballId);

    // The level's end point (the track's level row); 0 before the level has started.
    float EndPoint() const;
    // The race is decided once the ball has passed the end point: from then on nothing on the road
    // touches it (the finishing shot flies through the closing rows) and it is not revived again.
    bool IsPastEndPoint() const;
    static std::string SkinTexturePath(int ballId);

private:
    void MoveBall();
    void RotateBall();
    glm::vec3 PointerWorld() const;
    // Plays a speed timeline through tmpTrans: each step is (speed to reach, duration, hold after).
    engine::Tween* PlaySpeedTimeline(std::initializer_list<glm::vec3> steps,
                                     std::function<void()> onComplete);
    engine::Routine FengEffectCor(int count);
    engine::Routine DelayWuDi();
    void StopFengEffect();
    void ClearFengEffects();
    void SetSkin(int ballId);

    engine::Connection recover_, shield_, skin_;
    engine::RoutineHandle wuDiCor_;
    // The finishing shot has started; it runs once a race.
    bool isShot_ = false;
};
