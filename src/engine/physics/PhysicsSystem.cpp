/*
 * Ties collider components to colliders in the physics world. Register creates the world collider
 * and a record, FixedStep pushes what changed, steps the world and hands new contacts to the
 * nodes, and the queries turn world ids back into components. Three links have to agree for a
 * registered collider: its own record_ and id_, its entry in records_, and the pointer in byIndex_
 * at its world slot. Register and Unregister change them together.
 */
#include "engine/physics/PhysicsSystem.h"

#include <cassert>

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsSystem::PhysicsSystem() = default;

PhysicsSystem::~PhysicsSystem() {
    // The engine destroys every node first; a collider still here would point at a dead system.
    for (Record& r : records_) {
        r.collider->system_ = nullptr;
        r.collider->id_ = {};
    }
}

// The id is checked before the table is read, because a world slot can be reused by a later
// collider. The size check covers colliders made directly through world(), whose slots may lie
// past the end of the table.
Collider* PhysicsSystem::ColliderOf(ColliderId id) const {
    if (!world_.IsValid(id) || id.index >= byIndex_.size()) {
        return nullptr;
    }
    return byIndex_[id.index];
}

// Reads the record without a check, so the collider must be registered here.
bool PhysicsSystem::IsStatic(const Collider& collider) const {
    return records_[collider.record_].isStatic;
}

void PhysicsSystem::Register(Collider& collider) {
    assert(collider.system_ == nullptr);
    Node& node = collider.node();
    // DescribeShape runs first; the assignments below then overwrite the centre, trigger flag,
    // layer, static flag and pose, so anything it put in those fields is lost.
    ColliderDef def;
    collider.DescribeShape(def);
    def.center = collider.center_;
    def.isTrigger = collider.isTrigger_;
    def.layer = node.layer();
    // Decided once, here. SyncPoses does not refresh it, so a collider that gains or loses its
    // body stays in its old group until it is registered again.
    def.isStatic = collider.attachedRigidbody() == nullptr;
    def.position = node.position();
    def.rotation = node.rotation();
    def.scale = node.lossyScale();
    const ColliderId id = world_.CreateCollider(def);
    if (id.index >= byIndex_.size()) {
        byIndex_.resize(id.index + 1, nullptr);
    }
    byIndex_[id.index] = &collider;
    collider.system_ = this;
    collider.id_ = id;
    collider.record_ = records_.size();
    // The stored version belongs to the pose just given to the world, so the next sync skips this
    // collider unless its node changes in between.
    records_.push_back({&collider, &node, node.worldVersion(), def.layer, def.isStatic, id});
}

// A collider that is not registered here is left alone, so a second call does nothing. The world
// collider and the table entry go first, as both need the id that is cleared at the end.
void PhysicsSystem::Unregister(Collider& collider) {
    if (collider.system_ != this) {
        return;
    }
    world_.DestroyCollider(collider.id_);
    byIndex_[collider.id_.index] = nullptr;
    const std::size_t at = collider.record_;
    // The last record fills the gap, so removal does not shift the others, but their order
    // changes. With four records and at = 1, record 3 moves to 1 and its collider's record_
    // becomes 1.
    if (at + 1 != records_.size()) {
        records_[at] = records_.back();
        records_[at].collider->record_ = at;
    }
    records_.pop_back();
    collider.system_ = nullptr;
    collider.id_ = {};
}

void PhysicsSystem::SyncPoses() {
    posesSynced_ = 0;
    for (Record& r : records_) {
        const Node& node = *r.node;
        if (node.worldVersion() != r.version) {
            world_.SetPose(r.id, node.position(), node.rotation(), node.lossyScale());
            r.version = node.worldVersion();
            ++posesSynced_;
        }
        // The layer is compared separately from the world version, and a layer change does not
        // count in posesSynced_.
        if (node.layer() != r.layer) {
            r.layer = node.layer();
            world_.SetLayer(r.id, r.layer);
        }
    }
}

// Poses go in before the step so that it tests the current places, and events are read after it
// because the step replaces the world's list.
void PhysicsSystem::FixedStep(float /*fixedDeltaTime*/) {
    SyncPoses();
    world_.Step();
    DeliverEnters();
}

void PhysicsSystem::DeliverEnters() {
    // A copy: handlers may create colliders, and nothing they do should change what this step found.
    enters_ = world_.EnterEvents();
    for (const ContactEvent& e : enters_) {
        // Looked up anew for each event, since a handler of an earlier one may have removed either
        // collider.
        Collider* a = ColliderOf(e.a);
        Collider* b = ColliderOf(e.b);
        if (a == nullptr || b == nullptr) {
            continue;
        }
        Rigidbody* bodyA = a->attachedRigidbody();
        Rigidbody* bodyB = b->attachedRigidbody();
        if (bodyA != nullptr && bodyA == bodyB) {
            continue; // parts of one body
        }
        // The targets are collected before any handler runs, as handlers may destroy nodes or
        // bodies. Nodes are held by handle for that reason and resolved just before use. If a has
        // a body on an ancestor and b has none, count ends at 3: a's node, the body's node, b's
        // node.
        struct Call {
            Handle<Node> node;
            Collider* other;
        };
        Call calls[4];
        int count = 0;
        calls[count++] = {&a->node(), b};
        if (bodyA != nullptr && &bodyA->node() != &a->node()) {
            calls[count++] = {&bodyA->node(), b};
        }
        calls[count++] = {&b->node(), a};
        if (bodyB != nullptr && &bodyB->node() != &b->node()) {
            calls[count++] = {&bodyB->node(), a};
        }
        for (int i = 0; i < count; ++i) {
            Node* target = calls[i].node.Get();
            // Compares by id and never dereferences a or b, which may dangle by now. A collider
            // unregistered and registered again has a new id and fails this test too.
            if (ColliderOf(e.a) != a || ColliderOf(e.b) != b) {
                break; // one of the two left the world in a handler
            }
            if (target != nullptr) {
                target->SendTriggerEnter(*calls[i].other);
            }
        }
    }
    enters_.clear();
}

// Swaps the world's id for the component; the parameter is the world's RaycastHit, the result the
// one nested in Physics.
Physics::RaycastHit PhysicsSystem::HitOf(const RaycastHit& hit) const {
    return {ColliderOf(hit.id), hit.point, hit.normal, hit.distance};
}

std::optional<Physics::RaycastHit> PhysicsSystem::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                          float maxDistance, std::uint32_t layerMask) const {
    if (auto hit = world_.Raycast(origin, direction, maxDistance, layerMask)) {
        return HitOf(*hit);
    }
    return std::nullopt;
}

std::vector<Physics::RaycastHit> PhysicsSystem::RaycastAll(const glm::vec3& origin,
                                                           const glm::vec3& direction, float maxDistance,
                                                           std::uint32_t layerMask) const {
    std::vector<Physics::RaycastHit> out;
    for (const RaycastHit& hit : world_.RaycastAll(origin, direction, maxDistance, layerMask)) {
        out.push_back(HitOf(hit));
    }
    return out;
}

std::vector<Collider*> PhysicsSystem::OverlapSphere(const glm::vec3& center, float radius,
                                                    std::uint32_t layerMask) const {
    std::vector<Collider*> out;
    for (ColliderId id : world_.OverlapSphere(center, radius, layerMask)) {
        out.push_back(ColliderOf(id));
    }
    return out;
}

} // namespace engine
