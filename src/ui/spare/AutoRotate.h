#pragma once
// AutoRotate — a spinner: turns its node by rotateVec × rotateSpeed degrees per second.
// It keeps its own angles and only writes the rotation: angles read back from a rotation fold into
// -90..90 about x, so a spinner that re-read them each frame would stop at 90°.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

class AutoRotate : public engine::Component {
public:
    glm::vec3 rotateVec{0.0f, 0.0f, 10.0f};
    float rotateSpeed = 2.0f;

    void Start() override;
    void Update() override;

private:
    glm::vec3 angles_{0.0f};
};
