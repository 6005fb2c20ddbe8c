#include "race/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "config/CfgChecker.h"
#include "config/CurveObjCfg.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Node.h"
#include "engine/core/PauseStack.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "race/PlayerBall.h"
#include "track/CubeItem.h"
#include "track/RampCell.h"
#include "track/RoadMgr.h"
#include "track/RoadObj_Logic.h"
#include "track/SpeedCell.h"

namespace {

// How far before and after an obstacle's middle a ball in one of its lanes touches it: half the
// deepest obstacle (0.45), the ball's radius (0.35) and a margin.
constexpr float kReach = 1.0f;
// The same for a pad (2 long).
constexpr float kPadReach = 1.4f;
// A ball in a lane clears a block in the next lane by 0.2; a moving block closes the lanes nearer
// than this to where it will be, with a margin for the guess.
constexpr float kMoverClear = 1.05f;
// What a choice costs in the plan: a lane change, and each step on a pad (a pad raises the speed
// for the rest of the race).
constexpr float kChangeCost = 1.0f;
constexpr float kPadCost = 0.3f;

unsigned LaneBit(int lane) {
    return lane >= 1 && lane <= 5 ? 1u << lane : 0u;
}

// The lanes nearer than `clear` to any x in [from, to].
unsigned LanesNear(float from, float to, float clear) {
    unsigned lanes = 0;
    for (int lane = 1; lane <= 5; ++lane) {
        const float x = static_cast<float>(lane - 3);
        if (x > from - clear && x < to + clear) {
            lanes |= LaneBit(lane);
        }
    }
    return lanes;
}

// A block sweeping between −2 and 2 from x at vx, t seconds on.
float SweepAt(float x, float vx, float t) {
    float u = std::fmod(x + 2.0f + vx * t, 8.0f);
    if (u < 0.0f) {
        u += 8.0f;
    }
    return (u > 4.0f ? 8.0f - u : u) - 2.0f;
}

} // namespace

float Autopilot::ChangeSeconds(int lanes, float moveSmoothH) {
    // The ball closes on its target x by moveSmoothH of the gap per second; it is clear of the
    // lanes beside the one it heads for once within 0.2 of it. A frame of lag on top.
    return std::log(static_cast<float>(std::max(lanes, 1)) / 0.2f) / std::max(moveSmoothH, 1.0f) + 0.05f;
}

int Autopilot::PlanLane(const Road& road, int lane, const int (&changeSteps)[5]) {
    const int steps = static_cast<int>(road.closed.size());
    const int start = std::clamp(lane, -2, 2) + 2;
    if (steps < 2) {
        return start - 2;
    }
    // The best way on from each step and lane: the furthest step it stays clear to, then the least
    // cost. Filled from the horizon back.
    struct Way {
        int reach = -1;
        float cost = 0.0f;
        int next = 0; // the lane to head for from here
    };
    std::vector<Way> best(static_cast<size_t>(steps) * 5);
    auto at = [&](int s, int l) -> Way& { return best[static_cast<size_t>(s) * 5 + static_cast<size_t>(l)]; };
    auto better = [](const Way& a, const Way& b) {
        return a.reach != b.reach ? a.reach > b.reach : a.cost < b.cost;
    };
    auto pads = [&](unsigned lanes, int k) {
        return kPadCost * static_cast<float>(__builtin_popcount(road.pad[static_cast<size_t>(k)] & lanes));
    };
    for (int s = steps - 1; s >= 0; --s) {
        const unsigned hop = road.hop[static_cast<size_t>(s)];
        for (int l = 0; l < 5; ++l) {
            const unsigned self = 1u << l;
            Way here{s, 0.0f, l};
            if (s == steps - 1) {
                at(s, l) = here;
                continue;
            }
            if ((road.closed[static_cast<size_t>(s) + 1] & self) == 0) {
                const Way& on = at(s + 1, l);
                here = {on.reach, on.cost + pads(self, s + 1), l};
            }
            if ((hop & self) != 0) {
                at(s, l) = here; // in the air over a ramp: no steering
                continue;
            }
            const int leave = std::min(steps - 1, s + std::max(1, changeSteps[1]));
            bool canLeave = true;
            for (int k = s + 1; k <= leave && canLeave; ++k) {
                canLeave = (road.closed[static_cast<size_t>(k)] & self) == 0;
            }
            for (int to = 0; to < 5 && canLeave; ++to) {
                const int lanes = std::abs(to - l);
                if (lanes == 0) {
                    continue;
                }
                // Every lane on the way and the one it heads for must be clear from now until it
                // is there; its own lane until it has left it.
                const unsigned way = (to > l ? (1u << (to + 1)) - (1u << (l + 1)) : (1u << l) - (1u << to));
                const int end = std::min(steps - 1, s + std::max(1, changeSteps[lanes]));
                bool clear = true;
                float cost =
                    kChangeCost + 0.2f * static_cast<float>(lanes - 1) + 0.002f * static_cast<float>(s);
                for (int k = s; k <= end && clear; ++k) {
                    clear = (road.closed[static_cast<size_t>(k)] & way) == 0;
                    cost += pads(way, k);
                }
                if (!clear) {
                    continue;
                }
                const Way& on = at(end, to);
                const Way option{on.reach, on.cost + cost, to};
                if (better(option, here)) {
                    here = option;
                }
            }
            at(s, l) = here;
        }
    }
    return at(0, start).next - 2;
}

Autopilot::Road Autopilot::Look(float z, float speed, float baseSpeed, float range) {
    Road road;
    const int steps = static_cast<int>(range / road.step) + 1;
    road.closed.assign(static_cast<size_t>(steps), 0);
    road.pad.assign(static_cast<size_t>(steps), 0);
    road.hop.assign(static_cast<size_t>(steps), 0);
    const RoadMgr* track = RoadMgr::Ins.Get();
    const RoadObj_Logic* spawner = track != nullptr ? track->roadObjLogic.Get() : nullptr;
    engine::Node* root = spawner != nullptr ? spawner->cubeRoot.Get() : nullptr;
    if (root == nullptr) {
        return road;
    }
    // lanes as bits 1 to 5, as the table check gives them.
    auto mark = [&](std::vector<unsigned char>& rows, unsigned lanes, float from, float to) {
        const int a = std::max(0, static_cast<int>(std::ceil((from - z) / road.step)));
        const int b = std::min(steps - 1, static_cast<int>(std::floor((to - z) / road.step)));
        for (int s = a; s <= b; ++s) {
            rows[static_cast<size_t>(s)] |= static_cast<unsigned char>(lanes >> 1);
        }
    };
    const float dt = engine::Time::DeltaTime();
    std::vector<Seen> seen;
    for (int i = 0; i < root->ChildCount(); ++i) {
        engine::Node* obj = root->GetChild(i);
        const glm::vec3 p = obj->position();
        if (!obj->activeInHierarchy() || p.z < z - kReach || p.z > z + range + kReach) {
            continue;
        }
        if (const CubeItem* item = obj->GetComponent<CubeItem>(); item != nullptr && item->cfg) {
            const CurveObjCfg& cfg = *item->cfg;
            unsigned lanes = CfgChecker::LanesClosed(cfg.objType, cfg.Y_Cell, false);
            if (cfg.objType == ObjType::Cube1_Cell && cfg.IsMove && cfg.MoveSpeed > 0.0f &&
                (cfg.Y_Cell == 1 || cfg.Y_Cell == 5)) {
                // Where it will be when the ball gets there; the ball's speed may be on its way
                // back to its base (after a bump or a pad), so between the two.
                const float ahead = std::max(0.0f, p.z - z);
                const float t = ahead / std::max(speed, 1.0f);
                const float tBase = ahead / std::max(baseSpeed, 1.0f);
                const float sweepSpeed = 0.8f * cfg.MoveSpeed;
                const auto last = std::find_if(movers_.begin(), movers_.end(),
                                               [obj](const Seen& s) { return s.node.Get() == obj; });
                const float vx = last != movers_.end() && dt > 0.0f ? (p.x - last->x) / dt : 0.0f;
                seen.push_back({obj, p.x});
                if (!item->moveSeq) {
                    // Still waiting: it may set off toward the far side any moment.
                    const float dir = cfg.Y_Cell == 1 ? 1.0f : -1.0f;
                    const float reach = std::clamp(p.x + dir * sweepSpeed * t, -2.0f, 2.0f);
                    lanes = LanesNear(std::min(p.x, reach), std::max(p.x, reach), kMoverClear);
                } else if (std::fabs(vx) > 1e-3f) {
                    lanes = 0;
                    for (int i = 0; i <= 4; ++i) {
                        const float ti = t + (tBase - t) * static_cast<float>(i) / 4.0f;
                        const float x = SweepAt(p.x, std::clamp(vx, -sweepSpeed, sweepSpeed), ti);
                        lanes |= LanesNear(x, x, kMoverClear + 0.1f * ti);
                    }
                } else {
                    lanes = LanesNear(p.x - sweepSpeed * t, p.x + sweepSpeed * t, kMoverClear);
                }
            }
            mark(road.closed, lanes, p.z - kReach, p.z + kReach);
        } else if (obj->GetComponent<SpeedCell>() != nullptr) {
            const int lane = static_cast<int>(std::lround(p.x)) + 3;
            mark(road.pad, LaneBit(lane), p.z - kPadReach, p.z + kPadReach);
        } else if (const RampCell* ramp = obj->GetComponentInChildren<RampCell>(); ramp != nullptr) {
            // A ramp throws the ball up for 0.2 s, its x held: no lane change meanwhile.
            const float x = ramp->node().position().x;
            const auto* box = ramp->node().GetComponent<engine::BoxCollider>();
            const float half = box != nullptr ? box->size().x / 2.0f : 0.45f;
            const unsigned lanes = LanesNear(x - half, x + half, 0.35f);
            mark(road.hop, lanes, p.z - kPadReach, p.z + kReach + speed * 0.25f);
        }
    }
    movers_ = std::move(seen);
    return road;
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
    // While the game stands still (the pause screen, an advert) the finger is off the screen, so
    // the pause screen's buttons take their presses; it presses again when the race goes on.
    if (const engine::PauseStack* pauses = engine::PauseStack::Current();
        pauses != nullptr && pauses->paused()) {
        if (pressed_) {
            engine::Input::PushPointerUp(fingerX_, cy);
            pressed_ = false;
        }
        return;
    }
    if (!pressed_) {
        if (!ball->isCanUpdate) {
            return;
        }
        fingerX_ = static_cast<float>(engine::Screen::Width()) * 0.5f;
        engine::Input::PushPointerDown(fingerX_, cy);
        pressed_ = true;
        return;
    }
    // The ball stopped (a crash, the finish): the finger comes off the screen, so the next tap on a
    // box is a tap and not a finger still held; a revived ball is pressed again.
    if (!ball->isCanUpdate) {
        engine::Input::PushPointerUp(fingerX_, cy);
        pressed_ = false;
        return;
    }
    if (!ball->isCanUpdate || !ball->isClickDown) {
        return;
    }
    const glm::vec3 pos = ball->ballPosTrans->position();
    const float speed = std::max(ball->curRunSpeed, 1.0f);
    const Road road = Look(pos.z, speed, ball->baseRunSpeed, std::max(lookMin, speed * lookSeconds));
    // The lane it is in, or on its way to: it plans on from there.
    const int lane = static_cast<int>(std::lround(std::clamp(targetX, -2.0f, 2.0f)));
    int changeSteps[5] = {0};
    for (int lanes = 1; lanes < 5; ++lanes) {
        changeSteps[lanes] =
            static_cast<int>(std::ceil(ChangeSeconds(lanes, ball->moveSmoothH) * speed / road.step));
    }
    targetX = static_cast<float>(PlanLane(road, lane, changeSteps));
    const float wantW = ball->downPos.x + (targetX - ball->downBallPosX) / ball->moveSpeedH;
    const float px = b != 0.0f ? (wantW - a) / b : 0.0f;
    fingerX_ = px;
    engine::Input::PushPointerMove(px, cy);
}
