#include "engine/physics/Rigidbody.h"

#include "engine/core/Node.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsSystem.h"

namespace engine {

void Rigidbody::OnEnable() {
    RefreshColliders();
}

void Rigidbody::OnDisable() {
    // A deactivated or destroyed subtree takes its colliders out of the world anyway.
    if (node().activeInHierarchy()) {
        RefreshColliders();
    }
}

void Rigidbody::RefreshColliders() {
    for (Collider* c : node().GetComponentsInChildren<Collider>(true)) {
        if (c->system_ != nullptr && c->system_->IsStatic(*c) != (c->attachedRigidbody() == nullptr)) {
            c->Rebuild();
        }
    }
}

} // namespace engine
