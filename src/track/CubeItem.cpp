/*
 * Places an obstacle sideways by its kind and starts the tween its row asks for. Show comes first,
 * since the later steps read cfg: a moving Cube1_Cell goes on to Move after its delay, a Man_Cell
 * to ManSwing. Both tweens target the node's life token and are kept in a handle, so a restart can
 * kill the one before.
 */
#include "track/CubeItem.h"

#include <fmt/format.h>

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenManager.h"

namespace {
constexpr const char* kMoveInvoke = "Move";
} // namespace

float CubeItem::PosX(const CurveObjCfg& row) {
    switch (row.objType) {
    case ObjType::Cube3_2Left:
    case ObjType::Cube4_1Left:
    case ObjType::Cube4_2Left:
    case ObjType::Cube5_1Left:
    case ObjType::Cube5_2Left:
        return -2.0f;
    case ObjType::Cube3_2Right:
    case ObjType::Cube4_1Right:
    case ObjType::Cube4_2Right:
    case ObjType::Cube5_1Right:
    case ObjType::Cube5_2Right:
        return 2.0f;
    case ObjType::Cube7_Lock:
    case ObjType::Cube11_Lock:
    case ObjType::M_Lock:
    case ObjType::W_Lock:
        return 0.0f;
    default:
        // Lanes 1 to 5 become x −2 to 2: Y_Cell 4 gives 4 − 3 = 1.
        return static_cast<float>(row.Y_Cell) - 3.0f;
    }
}

void CubeItem::Show(std::shared_ptr<const CurveObjCfg> objCfg) {
    cfg = std::move(objCfg);
    const float z = node().localPosition().z;
    node().SetLocalPosition({PosX(*cfg), 0.0f, z});
    StartMove();
    StartManSwing();
}

void CubeItem::StartMove() {
    if (cfg->objType != ObjType::Cube1_Cell || !cfg->IsMove) {
        return;
    }
    Invoke(kMoveInvoke, cfg->WaitMoveTime, [this] { Move(); });
}

void CubeItem::Move() {
    float farX = 0.0f;
    float homeX = 0.0f;
    if (cfg->Y_Cell == 5) {
        farX = -2.0f;
        // PosX has already put lane 5 at x = 2, so the loop starts and ends where the block
        // stands.
        homeX = 2.0f;
    } else if (cfg->Y_Cell == 1) {
        farX = 2.0f;
        homeX = -2.0f;
    } else {
        return;
    }
    // A sweep takes 5 / MoveSpeed s; a block without a speed stays where it stands rather than
    // taking forever (the table check already reports the row).
    if (!(cfg->MoveSpeed > 0.0f)) {
        return;
    }
    // The path is 4 long, so MoveSpeed 2 gives 2.5 s a sweep, or 1.6 units a second.
    const float sweep = 5.0f / cfg->MoveSpeed;
    if (engine::Tween* running = moveSeq.Get()) {
        running->Kill();
    }
    engine::Sequence& seq = node().engine().tweens().CreateSequence();
    seq.Append(engine::DOLocalMoveX(node(), farX, sweep).SetEase(engine::Ease::Linear))
        .Append(engine::DOLocalMoveX(node(), homeX, sweep).SetEase(engine::Ease::Linear))
        .SetLoops(-1)
        .SetTarget(node().LifeToken());
    moveSeq = &seq;
}

void CubeItem::StartManSwing() {
    if (cfg->objType != ObjType::Man_Cell) {
        return;
    }
    // For a figure MoveSpeed is the seconds of half a swing, so a larger value swings slower.
    const float halfSwing = cfg->MoveSpeed;
    if (halfSwing < 0.01f) {
        return;
    }
    switch (cfg->Y_Cell) {
    case 1:
        ManSwing(-90.0f, true);
        break;
    case 5:
        ManSwing(90.0f, true);
        break;
    case 3:
        ManSwing(engine::Random::Global().Range(0, 10) < 5 ? 90.0f : -90.0f, false);
        break;
    default:
        engine::Log::Error(fmt::format("错误：Man_Cell的Y_Cell为{},配置异常！", cfg->Y_Cell));
        break;
    }
}

void CubeItem::ManSwing(float angle, bool loop) {
    engine::Node* pivot = manRotateTrans.Get();
    if (pivot == nullptr) {
        return;
    }
    // A swing killed halfway leaves the pivot tilted; the new one has to start upright.
    pivot->SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::Tween* running = manLoopSeq.Get()) {
        running->Kill();
    }
    const float halfSwing = cfg->MoveSpeed;
    engine::Sequence& seq = node().engine().tweens().CreateSequence();
    seq.Append(engine::DOLocalRotate(*pivot, {0.0f, 0.0f, angle}, halfSwing).SetEase(engine::Ease::Linear))
        .Append(engine::DOLocalRotate(*pivot, {0.0f, 0.0f, 0.0f}, halfSwing).SetEase(engine::Ease::Linear))
        .SetTarget(node().LifeToken());
    if (loop) {
        seq.SetLoops(-1);
    } else {
        // A loop would repeat the same side, so the middle figure calls ManSwing again with a new
        // draw.
        seq.OnComplete(
            [this] { ManSwing(engine::Random::Global().Range(0, 10) < 5 ? 90.0f : -90.0f, false); });
    }
    manLoopSeq = &seq;
}
