#pragma once
// BreathAni — a breathing scale: tweens between minScale and maxScale (both relative to the node's
// start scale) for ever. BreathFade and MoveAction add a fading and a swinging loop when a screen
// starts them.

#include <functional>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class BreathAni : public engine::Component {
public:
    float maxScale = 1.05f;
    float minScale = 0.95f;
    float oneBreathTime = 1.0f;
    float maxFade = 1.0f;
    float minFade = 0.8f;
    float rateSize = 1.0f;
    glm::vec3 moveOffsetPos{0.0f};

    void Start() override;

    // One breath towards the bound away from where the scale is now, then the next.
    void Breath();
    // The image's alpha between maxFade and minFade, each way in half a breath.
    void BreathFade();
    // The position by moveOffsetPos × dir in half a breath, then back the other way.
    void MoveAction(int dir);

private:
    std::function<void()> Again(void (BreathAni::*step)());
};
