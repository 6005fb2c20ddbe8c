#pragma once
// A box collider: `size` is the full edge length per axis in the node's frame, around `center`.

#include "engine/physics/Collider.h"

namespace engine {

class BoxCollider final : public Collider {
public:
    explicit BoxCollider(const glm::vec3& center = glm::vec3(0.0f), const glm::vec3& size = glm::vec3(1.0f))
        : Collider(center), size_(size) {}

    const glm::vec3& size() const { return size_; }
    void SetSize(const glm::vec3& size);

protected:
    void DescribeShape(ColliderDef& def) const override;

private:
    glm::vec3 size_;
};

} // namespace engine
