#pragma once
// The engine's physics: one PhysicsWorld and the collider components of the node tree in it.
//
// Each fixed step (the engine's physics stage, after FixedUpdate): colliders whose node's world
// transform or layer changed since the last step push their new pose (unchanged ones cost a version
// compare), the world steps, and every pair that began touching is delivered as OnTriggerEnter in
// the world's order of pairs. For a pair (a, b): a's node, then the node of a's Rigidbody when that is
// an ancestor, each told about b; then the same for b, told about a. Handlers may enable, disable,
// create and destroy anything: before each call both colliders must still be in the world, or the
// rest of that pair's calls is dropped.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/FrameStages.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Node;

class PhysicsSystem final : public PhysicsStage {
public:
    PhysicsSystem();
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    PhysicsWorld& world() { return world_; }
    const PhysicsWorld& world() const { return world_; }
    // The component behind a world collider, or null for a stale id.
    Collider* ColliderOf(ColliderId id) const;
    std::size_t colliderCount() const { return records_.size(); }
    // How many poses the last step pushed to the world (for tools and benchmarks).
    std::size_t posesSynced() const { return posesSynced_; }

    void FixedStep(float fixedDeltaTime) override;
    // Pushes changed poses and layers to the world; the step does it first.
    void SyncPoses();

    std::optional<Physics::RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                               float maxDistance, std::uint32_t layerMask) const;
    std::vector<Physics::RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                                float maxDistance, std::uint32_t layerMask) const;
    std::vector<Collider*> OverlapSphere(const glm::vec3& center, float radius,
                                         std::uint32_t layerMask) const;

private:
    friend class Collider;
    friend class Rigidbody;

    struct Record {
        Collider* collider;
        Node* node;
        std::uint64_t version; // the node's world version when its pose was last pushed
        int layer;
        bool isStatic;
        ColliderId id;
    };

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    bool IsStatic(const Collider& collider) const;
    void DeliverEnters();
    Physics::RaycastHit HitOf(const RaycastHit& hit) const;

    PhysicsWorld world_;
    std::vector<Record> records_;
    std::vector<Collider*> byIndex_;   // by world slot index
    std::vector<ContactEvent> enters_; // the step's enters, kept while handlers run
    std::size_t posesSynced_ = 0;
};

} // namespace engine
