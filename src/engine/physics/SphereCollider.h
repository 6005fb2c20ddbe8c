#pragma once
// A sphere collider of `radius` around `center` (the radius grows with the node's largest scale).

#include "engine/physics/Collider.h"

namespace engine {

class SphereCollider final : public Collider {
public:
    explicit SphereCollider(const glm::vec3& center = glm::vec3(0.0f), float radius = 0.5f)
        : Collider(center), radius_(radius) {}

    float radius() const { return radius_; }
    void SetRadius(float radius);

protected:
    void DescribeShape(ColliderDef& def) const override;

private:
    float radius_;
};

} // namespace engine
