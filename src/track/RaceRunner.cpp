/*
 * Distance reads the node on each call and stores nothing.
 */
#include "track/RaceRunner.h"

#include "engine/core/Node.h"

float RaceRunner::Distance() const {
    const engine::Node* ball = ballPosTrans.Get();
    return ball != nullptr ? ball->position().z : 0.0f;
}
