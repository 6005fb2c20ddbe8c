#pragma once
// AutoRotate — a spinner: turns its node by rotateVec × rotateSpeed degrees per second.

#include <glm/vec3.hpp>

#include "platform/core/Component.h"

class AutoRotate : public engine::Component {
public:
    glm::vec3 rotateVec{0.0f, 0.0f, 10.0f};
    float rotateSpeed = 2.0f;

    void Update() override;
};
