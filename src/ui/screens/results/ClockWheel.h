#pragma once
// ClockWheel — the gold multiplier pointer of a result box: a pendulum needle that swings over five
// zones and settles in one drawn in advance. 0.2 s after it starts it rolls: the zone is drawn
// (uniform integer in [0, 1000) against the zones' thresholds) and its multiplier goes into the
// hub's goldRate at once, before the needle moves; the box's watched-ad reward then pays the race's
// gold times that multiplier. The needle swings at startSpeed, and after its first second slows
// hard inside the drawn zone and gently outside it (never below 60 degrees/s there), so it can
// only stop inside the drawn zone.
//
// Angles are degrees about the needle's forward axis: 0 straight up, positive to the left
// (counter-clockwise); the dial's artwork (UI/Game/clock_dial) draws the zones at these ranges.

#include <array>
#include <utility>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}

class ClockWheel : public engine::Component {
public:
    static constexpr float kStartDelay = 0.2f;

    engine::Handle<engine::Node> pointer;
    std::array<int, 5> rateList{2, 3, 5, 7, 10};
    std::array<std::pair<float, float>, 5> areaAngleList{
        {{62.0f, 90.0f}, {-90.0f, -60.0f}, {24.0f, 58.0f}, {-55.0f, -20.0f}, {-17.0f, 20.0f}}};
    float startSpeed = 300.0f;
    float slowDownSpeed = -100.0f;
    float moveSpeed = 0.0f;
    float pointerAngle = 0.0f;
    int dir = -1;
    bool isRolling = false;
    float countDown = 0.0f;
    int rateIdx = -1;

    void Start() override;
    void Update() override;

    // Draws the zone and fixes the hub's multiplier; nothing while rolling.
    void StartRoll();
    // The zone of a draw r in [0, 1000): 70 %, 15 %, 10 %, 4 %, 1 %.
    static int ZoneOfDraw(int r);
    // The needle's angle as the needle shows it, folded into (-180, 180].
    float NeedleAngle() const;
    bool InZone(float angle, int zone) const;

private:
    void SetNeedle(float angle);
};
