/*
 * Settles a needle on a result chosen beforehand: StartRoll draws the zone, then Update moves the
 * needle each frame and brakes it according to whether it lies in that zone, until its speed
 * reaches zero. isRolling gates both, so Update idles before the draw and a second StartRoll
 * during a swing changes nothing.
 */
#include "ui/screens/results/ClockWheel.h"

#include "engine/Random.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "profile/UserManager.h"

void ClockWheel::Start() {
    SetNeedle(pointerAngle);
    Invoke("StartRoll", kStartDelay, [this] { StartRoll(); });
}

int ClockWheel::ZoneOfDraw(int r) {
    // The bounds are cumulative and exclusive: 849 gives zone 1, 850 gives zone 2.
    if (r < 700) {
        return 0;
    }
    if (r < 850) {
        return 1;
    }
    if (r < 950) {
        return 2;
    }
    if (r < 990) {
        return 3;
    }
    return 4;
}

void ClockWheel::StartRoll() {
    if (isRolling) {
        return;
    }
    rateIdx = ZoneOfDraw(engine::Random::Global().Range(0, 1000));
    isRolling = true;
    countDown = 0.0f;
    moveSpeed = startSpeed;
    if (UserManager::Ins != nullptr) {
        UserManager::Ins->goldRate = rateList[static_cast<size_t>(rateIdx)];
    }
}

float ClockWheel::NeedleAngle() const {
    const engine::Node* needle = pointer.Get();
    float a = needle != nullptr ? engine::Node::QuatToEuler(needle->localRotation()).z : pointerAngle;
    // An Euler angle of 270 folds to -90, so it can match the zones' negative ranges.
    while (a > 180.0f) {
        a -= 360.0f;
    }
    while (a <= -180.0f) {
        a += 360.0f;
    }
    return a;
}

bool ClockWheel::InZone(float angle, int zone) const {
    const auto& [from, to] = areaAngleList[static_cast<size_t>(zone)];
    return angle >= from && angle <= to;
}

void ClockWheel::Update() {
    if (!isRolling) {
        return;
    }
    const float dt = engine::Time::DeltaTime();
    countDown += dt;
    if (countDown > 1.0f) {
        // With the default numbers, braking at 500 degrees/s per second stops a needle that enters
        // at 60 degrees/s within 3.6 degrees, while the narrowest zone spans 28. A faster needle
        // may cross the zone and brake again on a later pass.
        if (InZone(NeedleAngle(), rateIdx)) {
            moveSpeed += 5.0f * slowDownSpeed * dt;
        } else if (moveSpeed > 60.0f) {
            moveSpeed += slowDownSpeed * dt;
        }
        if (moveSpeed <= 0.0f) {
            isRolling = false;
            return;
        }
    }
    pointerAngle += dt * static_cast<float>(dir) * moveSpeed;
    if (pointerAngle > 90.0f) {
        pointerAngle = 90.0f;
        dir = -1;
    } else if (pointerAngle < -90.0f) {
        pointerAngle = -90.0f;
        dir = 1;
    }
    SetNeedle(pointerAngle);
}

void ClockWheel::SetNeedle(float angle) {
    if (engine::Node* needle = pointer.Get()) {
        needle->SetLocalEulerAngles({0.0f, 0.0f, angle});
    }
}
