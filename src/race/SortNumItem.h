#pragma once
// The rank marker every racer carries: its world z is the racer's place in the ranking. On a
// computer racer's marker ballAi is set; on the player's, player.

#include "engine/Handle.h"
#include "engine/core/Component.h"

class BallAI;
class PlayerBall;

class SortNumItem : public engine::Component {
public:
    engine::Handle<BallAI> ballAi;
    engine::Handle<PlayerBall> player;

    float PosZ() const;
};
