#pragma once
// The player's ball as the track sees it. The race start sets it up and lets it run through this
// reference (held by RoadMgr, set by the race scene); the track reads the player's distance from
// it every frame, and road objects remove themselves behind it while it runs. The player ball
// implements it; tests drive a scripted one whose distance they move.

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}

class RaceRunner : public engine::Component {
public:
    // The ball's moving node: the player's distance along the road is its world z.
    engine::Handle<engine::Node> ballPosTrans;
    // Set while the ball runs; nothing on the road is removed while it is not.
    bool isCanRun = false;

    // Ball skin, country and the level's base running speed.
    virtual void Init(int ballId, int nationId, float initSpeed) = 0;
    // The ball starts updating (the run itself starts with the first touch).
    virtual void StartUpdate() = 0;

    // World z of ballPosTrans; 0 without one.
    float Distance() const;
};

// The computer racers' manager as the race start sees it.
class RaceRivals : public engine::Component {
public:
    // Creates the field of aiAmount racers that run to endPoint.
    virtual void Init(int aiAmount, float endPoint) = 0;
};
