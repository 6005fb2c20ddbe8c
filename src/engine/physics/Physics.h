#pragma once
// Queries against the current engine's physics for game code: ray casts and overlap tests that
// answer with collider components. Masks come from layer names: Layers::Mask({"CubeCell"}).
// Triggers are included (the game's colliders are all triggers). Poses are those of the last
// physics step, plus colliders enabled since.

#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsTypes.h"

namespace engine {

class Collider;

class Physics {
public:
    struct RaycastHit {
        Collider* collider = nullptr; // for immediate use, like every raw engine pointer
        glm::vec3 point{0.0f};
        glm::vec3 normal{0.0f};
        float distance = 0.0f;
    };

    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest collider on the ray within maxDistance; a ray starting inside one hits it at 0.
    // Nothing without a current engine or for a zero direction.
    static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                             float maxDistance = kInfinity,
                                             std::uint32_t layerMask = kAllLayers);
    // Every collider on the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                              float maxDistance = kInfinity,
                                              std::uint32_t layerMask = kAllLayers);
    // The colliders touching the sphere, in a fixed order.
    static std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                                std::uint32_t layerMask = kAllLayers);
};

} // namespace engine
