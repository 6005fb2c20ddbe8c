/*
 * Supplies the box shape to the base collider and has it rejoin the world when resized.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& size) {
    if (size_ != size) {
        size_ = size;
        Rebuild();
    }
}

void BoxCollider::DescribeShape(ColliderDef& def) const {
    def.shape = ColliderShape::Box;
    def.halfExtents = size_ * 0.5f;
}

} // namespace engine
