#pragma once
// Autopilot — drives the player's pointer the way a person would: it presses once (which starts
// the run) and keeps the finger down, then slides it so that the ball heads for the lane it
// chose. It looks ahead along each lane with ray casts, leaves a lane whose obstacle comes near
// for the clearest reachable one, and takes a speed pad when one lies on a clear lane. Tools and
// benchmarks add it to the player; the game never does unless asked.

#include "platform/Handle.h"
#include "platform/core/Component.h"

class PlayerBall;

class Autopilot : public engine::Component {
public:
    engine::Handle<PlayerBall> player;
    // How far ahead it looks, in seconds of running at the current speed (at least lookMin units).
    float lookSeconds = 2.0f;
    float lookMin = 20.0f;

    // The lane (x) it heads for.
    float targetX = 0.0f;

    void Update() override;

    // The distance to the first obstacle in the lane at x within `range` (range when none).
    static float FreeDistance(float x, float z, float range);
    // The distance to the first speed pad in the lane at x within `range`, or a negative value.
    static float PadDistance(float x, float z, float range);

private:
    float ChooseLane(float x, float z, float speed) const;
    bool pressed_ = false;
};
