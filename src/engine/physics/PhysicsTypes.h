#pragma once
// The small value types of the physics world: collider ids, the collider definition, contact events
// and ray-cast hits.

#include <compare>
#include <cstdint>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// Layers are 0..31; a mask has one bit per layer.
inline constexpr int kPhysicsLayerCount = 32;
inline constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

constexpr std::uint32_t LayerBit(int layer) {
    return std::uint32_t{1} << layer;
}

// A collider in a PhysicsWorld. The generation tells a live collider from an earlier one that used
// the same slot, so an id kept past its collider's destruction is rejected instead of dangling.
// The default id is null and never valid.
struct ColliderId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;

    [[nodiscard]] bool IsNull() const { return generation == 0; }
    friend bool operator==(ColliderId, ColliderId) = default;
    friend auto operator<=>(ColliderId, ColliderId) = default;
};

enum class ColliderShape : std::uint8_t { Box, Sphere };

// Everything a collider is made from. Fill in what differs from the defaults:
//   world.CreateCollider({.shape = ColliderShape::Sphere, .radius = 0.5f, .layer = 3});
struct ColliderDef {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 center{0.0f};      // offset from the pose's position, in the collider's own frame
    glm::vec3 halfExtents{0.5f}; // boxes
    float radius = 0.5f;         // spheres
    int layer = 0;               // 0..31
    bool isTrigger = false;
    bool isStatic = false; // a hint: static colliders rarely move; they may, at a small cost
    bool enabled = true;
    std::uint64_t userId = 0; // the owner's own key, handed back untouched
    glm::vec3 position{0.0f}; // the first pose
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// Two colliders that started (or stopped) touching in a step; a.index < b.index.
struct ContactEvent {
    ColliderId a;
    ColliderId b;
    friend bool operator==(const ContactEvent&, const ContactEvent&) = default;
};

struct RaycastHit {
    ColliderId id;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

} // namespace engine
