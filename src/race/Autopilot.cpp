#include "race/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Camera.h"
#include "platform/core/Input.h"
#include "platform/core/Layers.h"
#include "platform/core/Node.h"
#include "platform/core/Screen.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "race/PlayerBall.h"
#include "track/CubeCell.h"
#include "track/SpeedCell.h"

namespace {

constexpr float kBallRadius = 0.35f;
// How near an obstacle may come before the lane is given up.
constexpr float kDanger = 9.0f;

} // namespace

float Autopilot::FreeDistance(float x, float z, float range) {
    float best = range;
    const uint32_t mask = engine::Layers::Mask({"CubeCell"});
    // The ball's width: its middle and both sides.
    for (float dx : {-kBallRadius, 0.0f, kBallRadius}) {
        for (const auto& hit :
             engine::Physics::RaycastAll({x + dx, 0.5f, z}, {0.0f, 0.0f, 1.0f}, range, mask)) {
            // A ramp's look-ahead block stops nobody.
            if (hit.collider != nullptr && hit.collider->node().GetComponent<CubeCell>() != nullptr) {
                best = std::min(best, hit.distance);
                break;
            }
        }
    }
    return best;
}

float Autopilot::PadDistance(float x, float z, float range) {
    for (const auto& hit : engine::Physics::RaycastAll({x, 0.1f, z}, {0.0f, 0.0f, 1.0f}, range,
                                                       engine::Layers::Mask({"Default"}))) {
        if (hit.collider != nullptr && hit.collider->node().GetComponentInParent<SpeedCell>() != nullptr) {
            return hit.distance;
        }
    }
    return -1.0f;
}

float Autopilot::ChooseLane(float x, float z, float speed) const {
    const float range = std::max(lookMin, speed * lookSeconds);
    // An obstacle nearer than this is left for another lane.
    const float danger = std::max(kDanger, speed * 0.75f);
    const int here = static_cast<int>(std::lround(std::clamp(x, -2.0f, 2.0f)));
    const int current = static_cast<int>(std::lround(std::clamp(targetX, -2.0f, 2.0f)));
    float free[5];
    float pad[5];
    for (int lane = -2; lane <= 2; ++lane) {
        free[lane + 2] = FreeDistance(static_cast<float>(lane), z, range);
        pad[lane + 2] = PadDistance(static_cast<float>(lane), z, range);
    }
    auto score = [&](int lane) {
        float s = free[lane + 2] - 0.5f * static_cast<float>(std::abs(lane - current));
        if (pad[lane + 2] >= 0.0f && free[lane + 2] > pad[lane + 2] + 3.0f) {
            s += 6.0f; // a pad on a clear lane is worth a detour
        }
        return s;
    };
    // Every lane passed on the way across must be clear close ahead.
    auto reachable = [&](int lane) {
        const int step = lane > here ? 1 : -1;
        for (int l = here; l != lane;) {
            l += step;
            if (free[l + 2] < 3.0f) {
                return false;
            }
        }
        return true;
    };
    int best = current;
    float bestScore = free[current + 2] >= danger ? score(current) + 4.0f : -1e9f;
    for (int lane = -2; lane <= 2; ++lane) {
        if (lane != current && reachable(lane) && score(lane) > bestScore) {
            best = lane;
            bestScore = score(lane);
        }
    }
    return static_cast<float>(best);
}

void Autopilot::Update() {
    PlayerBall* ball = player.Get();
    if (ball == nullptr || !ball->ballPosTrans) {
        return;
    }
    const engine::Camera* cam = ball->camera2D.Get();
    // The pointer camera maps pixels to world x linearly.
    const float a = cam != nullptr ? cam->ScreenToWorldPoint({0.0f, 0.0f, 10.0f}).x : 0.0f;
    const float b = cam != nullptr ? cam->ScreenToWorldPoint({1.0f, 0.0f, 10.0f}).x - a : 1.0f;
    const float cy = static_cast<float>(engine::Screen::Height()) * 0.5f;
    if (!pressed_) {
        if (!ball->isCanUpdate) {
            return;
        }
        engine::Input::PushPointerDown(static_cast<float>(engine::Screen::Width()) * 0.5f, cy);
        pressed_ = true;
        return;
    }
    if (!ball->isCanUpdate || !ball->isClickDown) {
        return;
    }
    const glm::vec3 pos = ball->ballPosTrans->position();
    targetX = ChooseLane(pos.x, pos.z, ball->curRunSpeed);
    const float wantW = ball->downPos.x + (targetX - ball->downBallPosX) / ball->moveSpeedH;
    const float px = b != 0.0f ? (wantW - a) / b : 0.0f;
    engine::Input::PushPointerMove(px, cy);
}
