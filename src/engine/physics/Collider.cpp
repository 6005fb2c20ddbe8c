/*
 * Ties a collider's membership in the physics world to its component life cycle, with system_
 * non-null exactly while there is something to unregister.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

Collider::~Collider() {
    // Normally gone already (OnDisable); never leave the world pointing at freed memory.
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

void Collider::SetIsTrigger(bool isTrigger) {
    // An unchanged value is ignored, which spares the collider a needless exit and re-entry.
    if (isTrigger_ != isTrigger) {
        isTrigger_ = isTrigger;
        Rebuild();
    }
}

void Collider::SetCenter(const glm::vec3& center) {
    if (center_ != center) {
        center_ = center;
        Rebuild();
    }
}

Rigidbody* Collider::attachedRigidbody() const {
    return node().GetComponentInParent<Rigidbody>();
}

void Collider::OnEnable() {
    node().engine().physics().Register(*this);
}

void Collider::OnDisable() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

void Collider::OnDestroy() {
    if (system_ != nullptr) {
        system_->Unregister(*this);
    }
}

void Collider::Rebuild() {
    if (system_ != nullptr) {
        // Held in a local so that Register does not depend on system_ surviving Unregister. A
        // collider outside the world skips this and is described afresh when enabled.
        PhysicsSystem& system = *system_;
        system.Unregister(*this);
        system.Register(*this);
    }
}

} // namespace engine
