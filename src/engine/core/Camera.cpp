/*
 * Turns a node's pose and the lens fields into view and projection matrices and converts points
 * between world, viewport and screen. Screen conversions go through viewport ones, which scale by
 * the pixel rect. Enabled cameras register themselves with the engine, and main searches that list
 * by tag.
 */
#include "engine/core/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace engine {

Camera* Camera::main() {
    Engine* e = Engine::Current();
    if (e == nullptr) {
        return nullptr;
    }
    for (Camera* c : e->cameras()) {
        if (c->node().CompareTag("MainCamera")) {
            return c;
        }
    }
    return nullptr;
}

void Camera::OnEnable() {
    node().engine().cameras_.push_back(this);
}

void Camera::OnDisable() {
    std::erase(node().engine().cameras_, this);
}

glm::vec4 Camera::pixelRect() const {
    const Screen& s = node().engine().screen();
    const float w = static_cast<float>(s.width);
    const float h = static_cast<float>(s.height);
    return {rect.x * w, rect.y * h, rect.z * w, rect.w * h};
}

float Camera::aspect() const {
    const glm::vec4 r = pixelRect();
    // A rect without height gives 1 instead of a division by zero.
    return r.w > 0.0f ? r.z / r.w : 1.0f;
}

glm::mat4 Camera::ViewMatrix() const {
    const Node& n = node();
    // The node's scale is left out, so it does not distort the view.
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), n.position()) * glm::mat4_cast(n.rotation());
    // The node looks along +Z but OpenGL view space looks down -Z, so z is flipped after the
    // inverse: a point 5 units ahead gets view z -5.
    return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float a = aspect();
    if (orthographic) {
        return glm::ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                          nearClipPlane, farClipPlane);
    }
    return glm::perspective(glm::radians(fieldOfView), a, nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    const float w = std::abs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Clip positions from -1 to 1 map to 0 to 1, and negating view z gives the distance ahead.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -view.z};
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    const glm::vec4 r = pixelRect();
    return {r.x + v.x * r.z, r.y + v.y * r.w, v.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const float nx = viewport.x * 2.0f - 1.0f;
    const float ny = viewport.y * 2.0f - 1.0f;
    const float d = viewport.z;
    // Perspective height grows with distance: at 60 degrees and distance 10 it is 10 * tan(30°),
    // about 5.77. An orthographic view keeps the same height at any distance.
    const float halfHeight = orthographic ? orthographicSize : d * std::tan(glm::radians(fieldOfView) * 0.5f);
    // This is in node space, where forward is +Z, so no flip is needed.
    const glm::vec3 local(nx * halfHeight * aspect(), ny * halfHeight, d);
    const Node& n = node();
    return n.position() + n.rotation() * local;
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
    const glm::vec4 r = pixelRect();
    const float vx = r.z > 0.0f ? (screen.x - r.x) / r.z : 0.0f;
    const float vy = r.w > 0.0f ? (screen.y - r.y) / r.w : 0.0f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ScreenPointToRay(const glm::vec3& screen) const {
    const glm::vec3 origin = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    // Orthographic rays are all parallel; perspective rays spread from the node's position, which
    // needs a nonzero near distance to give a direction.
    const glm::vec3 dir = orthographic ? node().forward() : glm::normalize(origin - node().position());
    return {origin, dir};
}

} // namespace engine
