#pragma once
// The race camera's steering tilt: it turns toward the ball's sideways offset, pitched 20° down
// the road, yawing and rolling `offset` degrees per unit, and follows at `smooth` per second.

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Node;
}

class GameCamera : public engine::Component {
public:
    engine::Handle<engine::Node> ballPosTrans;
    float offset = 5.0f;
    float smooth = 5.0f;

    void FixedUpdate() override;
};
