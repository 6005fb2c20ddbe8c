#pragma once
// On the player's model, next to its trigger collider: every contact of the player ball arrives
// here. A computer racer bumps the player (pushed on when the player is ahead, held back
// otherwise); a road object applies its own effect (RoadContacts).

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class PlayerBall;

class PlayerBallModel : public engine::Component {
public:
    engine::RoutineHandle changeSpeedCor;

    void OnTriggerEnter(engine::Collider& other) override;

private:
    PlayerBall* Player();
    engine::Routine ChangePlayerBallSpeed(bool isAddSpeed);
};
