#pragma once
// Marks a node, with everything under it, as moving: its colliders are the world's movers, the
// ones it tests against the road each step (and sweeps when they move far in one step). There are
// no dynamics; the game moves its bodies through their transforms, as a kinematic body is moved.
// Contacts of its colliders also reach the body's own node, and colliders of one body never touch
// each other.

#include "engine/core/Component.h"

namespace engine {

class Rigidbody final : public Component {
public:
    // The game sets it on its bodies; every body here is kinematic whatever it says.
    bool isKinematic = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    // Moves the colliders below between the static and the moving kind to match.
    void RefreshColliders();
};

} // namespace engine
