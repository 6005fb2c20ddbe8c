#pragma once
// Autopilot — drives the player's pointer the way a careful person would: it presses once (which
// starts the run) and keeps the finger down, then slides it so that the ball heads for the lane it
// chose. It sees what a player sees on the road ahead — each block, letter and figure with the lanes
// its shape closes (a figure also the lanes it swings over), where a moving block will be when the
// ball gets there, the speed pads and the ramps — and plans a way through over the lanes, with the
// time the ball's steering takes to cross them. It keeps to the level's speed by leaving pads alone
// where it can, and does not plan a lane change while a ramp holds the ball in the air. Tools,
// tests and benchmarks add it to the player; the game never does unless asked.

#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}
class PlayerBall;

class Autopilot : public engine::Component {
public:
    engine::Handle<PlayerBall> player;
    // How far ahead it plans, in seconds of running at the current speed (at least lookMin units).
    float lookSeconds = 2.5f;
    float lookMin = 30.0f;

    // The lane (x) it heads for.
    float targetX = 0.0f;

    void Update() override;

    // What it sees ahead, for each step of `step` units from the ball: the lanes (bit lane + 2)
    // closed to a ball in them, those holding a pad, those where a ramp has the ball in the air.
    struct Road {
        float step = 0.5f;
        std::vector<unsigned char> closed;
        std::vector<unsigned char> pad;
        std::vector<unsigned char> hop;
    };
    // The lane (−2..2) to head for now from `lane`. A move over n lanes takes changeSteps[n] steps,
    // the lanes on the way and the one it heads for clear all that time; the start lane must stay
    // clear until the ball has left it (changeSteps[1]). It keeps clear furthest, then changes lane
    // least and leaves pads alone.
    static int PlanLane(const Road& road, int lane, const int (&changeSteps)[5]);
    // Seconds from one lane to within 0.2 of a lane `lanes` away, steering at moveSmoothH.
    static float ChangeSeconds(int lanes, float moveSmoothH);

private:
    Road Look(float z, float speed, float baseSpeed, float range);

    struct Seen {
        engine::Handle<engine::Node> node;
        float x = 0.0f;
    };
    // Moving blocks as last seen, to tell which way they go.
    std::vector<Seen> movers_;
    bool pressed_ = false;
    float fingerX_ = 0.0f;
};
