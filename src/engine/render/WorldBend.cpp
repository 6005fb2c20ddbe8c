/*
 * Works out on the CPU how far a point ahead of the camera is shifted by the bend sizes, and adds
 * that shift along the camera's axes.
 */
#include "engine/render/WorldBend.h"

#include <algorithm>

namespace engine {

WorldBend& WorldBend::Instance() {
    static WorldBend bend;
    return bend;
}

glm::vec2 WorldBend::Offset(float distanceAhead) const {
    // Clamped before squaring, or points behind the camera would bend too.
    const float d = std::max(distanceAhead, 0.0f);
    const float k = kScale * d * d;
    return {sideways_ * k, vertical_ * k};
}

glm::vec3 WorldBend::BentPoint(const glm::vec3& world, const glm::vec3& cameraPosition,
                               const glm::vec3& forward, const glm::vec3& right, const glm::vec3& up) const {
    const glm::vec2 o = Offset(glm::dot(world - cameraPosition, forward));
    return world + right * o.x + up * o.y;
}

} // namespace engine
