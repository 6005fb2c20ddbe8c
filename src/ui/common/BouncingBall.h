#pragma once
// BouncingBall — the bounce shared by the podium's balls and the country flag balls: fall at
// downSpeed, land at maxChangeDown and squash (ball and shadow), rise at upSpeed once the ball's
// squash ends, turn at maxChangeUp. Speeds in UI units per second. Each ball and shadow carries a
// PicChangeSIzeJump.

#include <vector>

#include <glm/vec2.hpp>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class Image;
}

class BouncingBall : public engine::Component {
public:
    float downSpeed = 120.0f;
    float upSpeed = 130.0f;
    float maxChangeDown = -20.0f;
    float maxChangeUp = 33.0f;
    float changeY = 0.0f;
    int dir = -1;

protected:
    // One frame of the bounce for balls standing on their starting places.
    void StepBounce(const std::vector<engine::Handle<engine::Image>>& balls,
                    const std::vector<engine::Handle<engine::Image>>& shadows,
                    const std::vector<glm::vec2>& startPositions);
};
