/*
 * Static entry points for physics queries, each forwarded with its arguments unchanged to the
 * physics system of the current engine.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

std::optional<Physics::RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                    float maxDistance, std::uint32_t layerMask) {
    // The current engine is looked up on every call. Without one the result is empty, which a
    // caller cannot tell from a ray that hit nothing.
    Engine* engine = Engine::Current();
    return engine != nullptr ? engine->physics().Raycast(origin, direction, maxDistance, layerMask)
                             : std::nullopt;
}

std::vector<Physics::RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                     float maxDistance, std::uint32_t layerMask) {
    Engine* engine = Engine::Current();
    // The typed empty vector gives both branches of the conditional the same type.
    return engine != nullptr ? engine->physics().RaycastAll(origin, direction, maxDistance, layerMask)
                             : std::vector<RaycastHit>{};
}

std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& center, float radius,
                                              std::uint32_t layerMask) {
    Engine* engine = Engine::Current();
    // Without an engine no collider is found, so callers can loop over the result without checking
    // first.
    return engine != nullptr ? engine->physics().OverlapSphere(center, radius, layerMask)
                             : std::vector<Collider*>{};
}

} // namespace engine
