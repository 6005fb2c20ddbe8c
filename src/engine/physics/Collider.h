#pragma once
// A collider component: a box or a sphere in the physics world, placed by its node.
//
// It joins the world when it is enabled on an active node and leaves it when disabled or destroyed;
// the world pose follows the node's world transform before every physics step (only for nodes whose
// transform changed) and its layer follows the node's layer. A collider under a Rigidbody (on its
// node or an ancestor) is a moving one; any other is static, which the world keeps cheaply even if it
// moves now and then. Ray casts and overlap queries see the poses of the last step, and colliders
// enabled since, at the pose they had then.
//
// New contacts reach the enabled components of both nodes as OnTriggerEnter(other collider), and the
// node of the Rigidbody too when that sits on an ancestor.

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

class Collider : public Component {
public:
    ~Collider() override;

    // A trigger reports contacts; a pair is reported only when at least one of the two is a trigger.
    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool isTrigger);
    // The shape's offset from the node, in the node's own frame (scaled and turned with it).
    const glm::vec3& center() const { return center_; }
    void SetCenter(const glm::vec3& center);

    // The Rigidbody on this node or the nearest ancestor that has an enabled one, or null.
    Rigidbody* attachedRigidbody() const;
    // The collider in the engine's physics world while it takes part (null id otherwise).
    ColliderId id() const { return id_; }
    bool registered() const { return system_ != nullptr; }

    void OnEnable() final;
    void OnDisable() final;
    void OnDestroy() final;

protected:
    explicit Collider(const glm::vec3& center) : center_(center) {}
    // Fills in the shape, its size and its local centre.
    virtual void DescribeShape(ColliderDef& def) const = 0;
    // A changed shape or flag: the collider leaves the world and joins it again as it is now.
    void Rebuild();

private:
    friend class PhysicsSystem;
    friend class Rigidbody;

    PhysicsSystem* system_ = nullptr;
    ColliderId id_;
    std::size_t record_ = 0; // its place in the system's list
    glm::vec3 center_;
    bool isTrigger_ = false;
};

} // namespace engine
