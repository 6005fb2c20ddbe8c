/*
 * Stores the sphere's radius, rebuilds the collider only when that radius really changes, and
 * describes the shape on request.
 */
#include "engine/physics/SphereCollider.h"

namespace engine {

void SphereCollider::SetRadius(float radius) {
    if (radius_ != radius) {
        radius_ = radius;
        Rebuild();
    }
}

void SphereCollider::DescribeShape(ColliderDef& def) const {
    def.shape = ColliderShape::Sphere;
    def.radius = radius_;
}

} // namespace engine
