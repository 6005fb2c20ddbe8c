#include "race/BallAI.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Random.h"
#include "engine/core/Layers.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/NodeTweens.h"
#include "framework/DebugTool.h"
#include "race/AIMgr.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "race/RoadContacts.h"
#include "track/RampCell.h"
#include "track/RoadMgr.h"

namespace {

void ShowNode(const engine::Handle<engine::Node>& node, bool show) {
    if (engine::Node* n = node.Get()) {
        n->SetActive(show);
    }
}

} // namespace

// Lanes 1 to 5 sit at x = -2 to 2. For x = -1.2 lane 1 is 0.8 away and lane 2 is 0.2 away, so the
// result is 2. An x beyond the road gives the outermost lane on that side.
int BallAI::GetColumn(float x) {
    int best = 1;
    float bestDis = std::fabs(x - GetX(1));
    for (int c = 2; c <= 5; ++c) {
        const float dis = std::fabs(x - GetX(c));
        if (dis < bestDis) {
            best = c;
            bestDis = dis;
        }
    }
    return best;
}

// The second draw can also land on the preferred lane, so when that lane differs from the current
// one its total chance is 1/2 + 1/2 * 1/4 = 5/8.
int BallAI::MoveToOtherRoad(int column, int preferred) {
    engine::Random& rnd = engine::Random::Global();
    if (rnd.Range(0, 10) < 5) {
        return preferred;
    }
    std::vector<int> others;
    for (int c = 1; c <= 5; ++c) {
        if (c != column) {
            others.push_back(c);
        }
    }
    return others[static_cast<size_t>(rnd.Range(0, static_cast<int>(others.size())))];
}

void BallAI::Show(int createNum, const glm::vec3& pos, float initRunSpeed) {
    aiCreateNum = createNum;
    isCanUpdate = true;
    if (engine::Node* p = posTrans.Get()) {
        p->SetPosition(pos);
    }
    runSpeed = initRunSpeed;
    // The clear distance is counted from the starting place; otherwise a racer created far along
    // the road would weave at once.
    lastNoCubePosZ = pos.z;
    // The upper bound is exclusive, so the skins are 101 to 109.
    const int skin = engine::Random::Global().Range(101, 110);
    if (engine::MeshRenderer* r = roleRenderer.Get()) {
        r->material.SetTexture("_MainTex", PlayerBall::SkinTexturePath(skin));
    }
}

void BallAI::Update() {
    if (!isCanUpdate || !GameMgr::Ins || !GameMgr::Ins->player) {
        return;
    }
    const PlayerBall& player = *GameMgr::Ins->player;
    // The racers wait for the player's first press and also halt while the player is dead, since
    // DiePlayer clears the player's isCanUpdate.
    if (!player.isCanUpdate || !player.isCanRun) {
        return;
    }
    engine::Node* pos = posTrans.Get();
    if (pos == nullptr) {
        return;
    }
    const float dt = engine::Time::DeltaTime();
    const float end = RoadMgr::Ins && RoadMgr::Ins->roadCfg ? RoadMgr::Ins->roadCfg->EndPoint : 0.0f;
    glm::vec3 p = pos->position();
    const float next = p.z + dt * runSpeed;
    // The racer runs delayDis past the end: with an end at 500 and a delayDis of 5 it stops at
    // exactly 505, however long the last frame was.
    if (next < end + delayDis) {
        p.z = next;
        pos->SetPosition(p);
        if (engine::Node* model = rotateTrans.Get()) {
            model->Rotate({dt * rotateSpeed * runSpeed, 0.0f, 0.0f}, false);
        }
    } else {
        // Finished: it stays in the ranking where it stopped.
        p.z = end + delayDis;
        pos->SetPosition(p);
        isCanUpdate = false;
        ShowNode(posTrans, false);
        return;
    }
    RaycastForwardObj();
    // isNotDestory makes the removal request a single one. A racer at 149 is removed once the
    // player is beyond 249. A finished racer doesn't get here, as it returned above.
    if (AIMgr::PlayerZ() - pos->position().z > 100.0f && isNotDestory) {
        isNotDestory = false;
        if (AIMgr::Ins) {
            AIMgr::Ins->DestroyAI(aiCreateNum, *this);
        }
    }
}

void BallAI::RaycastForwardObj() {
    engine::Node* pos = posTrans.Get();
    if (isChangingRoad || pos == nullptr) {
        return;
    }
    const glm::vec3 origin = pos->position();
    glm::vec3 dir(0.0f, 0.0f, 1.0f);
    if (const engine::Node* fwd = forwardNodeTrans.Get()) {
        const glm::vec3 w = fwd->position();
        // A node at the origin gives no direction, and normalising it would divide by zero, so the
        // ray then keeps pointing along +z.
        if (glm::dot(w, w) > 0.0f) {
            dir = glm::normalize(w);
        }
    }
    const int column = GetColumn(origin.x);
    const auto hit = engine::Physics::Raycast(origin, dir, 30.0f, engine::Layers::Mask({"CubeCell"}));
    if (!hit) {
        // Distance run since a block was last seen or a weave last began. Inner lanes weave after
        // 40 units, outer lanes after 60; lane 2 prefers 1, while lanes 3 and 4 prefer 5.
        const float since = origin.z - lastNoCubePosZ;
        int preferred = 0;
        if (column >= 2 && column <= 4 && since >= 40.0f) {
            preferred = column > 2 ? 5 : 1;
        } else if ((column == 1 || column == 5) && since >= 60.0f) {
            preferred = column == 1 ? 5 : 1;
        }
        if (preferred != 0) {
            lastNoCubePosZ = origin.z;
            ChangeRoad(GetX(MoveToOtherRoad(column, preferred)));
        }
        return;
    }
    int preferred = 0;
    // The nearer the block, the bolder the preferred move. From lane 3 a block 4 away prefers lane
    // 5, one 8 away lane 4, and one 20 away lane 2. The preferred lane always differs from the
    // current one.
    if (hit->distance <= 5.0f) {
        preferred = column < 4 ? 5 : 1; // jump to the far side
    } else if (hit->distance <= 10.0f) {
        preferred = column == 5 ? 4 : column + 1;
    } else {
        preferred = column == 1 ? 2 : column - 1;
    }
    lastNoCubePosZ = origin.z;
    float targetX = GetX(MoveToOtherRoad(column, preferred));
    // A ramp's block sends the racer onto the ramp instead of around it.
    const engine::Node* parent = hit->collider != nullptr ? hit->collider->node().parent() : nullptr;
    // The first child with a RampCell overrides the lane drawn above with its own x; without such
    // a child the drawn lane stands.
    if (parent != nullptr && parent->name().find("Ramp") != std::string::npos) {
        for (int i = 0; i < parent->ChildCount(); ++i) {
            const engine::Node* child = parent->GetChild(i);
            if (child->GetComponent<RampCell>() != nullptr) {
                targetX = child->localPosition().x;
                DebugTool::Log(fmt::format("此斜坡用第{}赛道", targetX));
                break;
            }
        }
    }
    ChangeRoad(targetX);
}

// The caller must have checked posTrans, as it is dereferenced here untested. The flag is set
// before the tween starts and cleared only when it completes, which holds back the next ray cast
// meanwhile.
void BallAI::ChangeRoad(float targetX) {
    engine::Node* pos = posTrans.Get();
    isChangingRoad = true;
    engine::DOMoveX(*pos, targetX, changeRoadTime).SetEase(engine::Ease::Linear).OnComplete([this] {
        isChangingRoad = false;
    });
}

void BallAI::OnTriggerEnter(engine::Collider& other) {
    RoadContacts::AiTouched(*this, other.node());
}

void BallAI::SetDie() {
    isCanUpdate = false;
    ShowNode(posTrans, false);
}

// Chooses the badge by digit count and splits the rank into digits: 347 gives 3, 34 % 10 = 4 and
// 7. A rank outside 0 to 999 leaves the badge as it was.
void BallAI::UpdateShowSortNum(int sortNum) {
    if (sortNum < 0 || sortNum >= 1000) {
        return;
    }
    const bool one = sortNum < 10;
    const bool two = sortNum >= 10 && sortNum < 100;
    const bool three = sortNum >= 100;
    ShowNode(sort1, one);
    ShowNode(sort2, two);
    ShowNode(sort3, three);
    if (one) {
        SetSortNum(sort1_Render1.Get(), sortNum);
    } else if (two) {
        SetSortNum(sort2_Render1.Get(), sortNum / 10);
        SetSortNum(sort2_Render2.Get(), sortNum % 10);
    } else {
        SetSortNum(sort3_Render1.Get(), sortNum / 100);
        SetSortNum(sort3_Render2.Get(), sortNum / 10 % 10);
        SetSortNum(sort3_Render3.Get(), sortNum % 10);
    }
}

// The digit is used directly as an index into sortNumTextures, so that list has to be ordered from
// 0 up.
void BallAI::SetSortNum(engine::MeshRenderer* renderer, int num) {
    if (renderer == nullptr || !AIMgr::Ins || num < 0 ||
        num >= static_cast<int>(AIMgr::Ins->sortNumTextures.size())) {
        return;
    }
    renderer->material.SetTexture("_MainTex", AIMgr::Ins->sortNumTextures[static_cast<size_t>(num)]);
}
