#include "race/GameCamera.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Node.h"
#include "engine/core/Time.h"

void GameCamera::FixedUpdate() {
    const engine::Node* ball = ballPosTrans.Get();
    if (ball == nullptr) {
        return;
    }
    const float x = ball->localPosition().x;
    const glm::quat target = engine::Node::EulerToQuat({20.0f, x * offset, x * offset});
    glm::quat from = node().rotation();
    // Normalised interpolation along the shorter way.
    glm::quat to = glm::dot(from, target) < 0.0f ? -target : target;
    // The clamp keeps a step longer than 0.2 s (at smooth 5) from overshooting the target.
    const float t = std::clamp(engine::Time::DeltaTime() * smooth, 0.0f, 1.0f);
    node().SetRotation(glm::normalize(from * (1.0f - t) + to * t));
}
