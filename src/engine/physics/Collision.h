#pragma once
// Shape-against-shape geometry of the physics world: world-space spheres and oriented boxes, their
// bounds, overlap tests along a straight motion, and ray casts.
//
// Every overlap test takes `motion`: shape a moves by it during the step while b stays still (pass
// the relative motion when both move). Zero motion is a plain overlap test. Touching counts as
// overlapping. The tests are exact for a straight motion without rotation:
//   sphere-sphere  distance from b's centre to a's centre path, against the summed radii;
//   sphere-box     distance from the centre path to the box (a piecewise quadratic, minimised exactly);
//   box-box        separating axes of the moving box's swept volume (the box's faces, the path crossed
//                  with every edge) against the other box: 21 axes.

#include <optional>

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

namespace engine::collision {

struct Sphere {
    glm::vec3 center{0.0f};
    float radius = 0.0f;
};

// An oriented box: the columns of `axes` are its own x, y and z axes in the world (unit length).
struct Box {
    glm::vec3 center{0.0f};
    glm::mat3 axes{1.0f};
    glm::vec3 halfExtents{0.0f};
};

struct Aabb {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
};

struct RayHit {
    float distance = 0.0f;
    glm::vec3 normal{0.0f};
};

Aabb Bounds(const Sphere& s);
Aabb Bounds(const Box& b);
bool Overlaps(const Aabb& a, const Aabb& b);

float SegmentPointDistanceSq(const glm::vec3& from, const glm::vec3& to, const glm::vec3& point);
float SegmentBoxDistanceSq(const glm::vec3& from, const glm::vec3& to, const Box& box);

bool SweptOverlap(const Sphere& a, const Sphere& b, const glm::vec3& motion);
bool SweptOverlap(const Sphere& a, const Box& b, const glm::vec3& motion);
bool SweptOverlap(const Box& a, const Sphere& b, const glm::vec3& motion);
bool SweptOverlap(const Box& a, const Box& b, const glm::vec3& motion);

// `direction` is unit length. A ray that starts inside the shape hits at distance 0 with the normal
// facing back along the ray. Hits farther than maxDistance are misses.
std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              const Sphere& s);
std::optional<RayHit> Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                              const Box& b);

} // namespace engine::collision
