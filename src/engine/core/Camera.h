#pragma once
// A camera component. It looks along its node's forward (+Z) with +Y up. Screen points are pixels
// of the camera's pixel rect (origin bottom-left) plus, in z, the distance in front of the camera.
// ViewMatrix and ProjectionMatrix follow the OpenGL conventions (view space looks down -Z, clip
// space z in [-1, 1]) so the renderer can use them as they are.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ray.h"

namespace engine {

class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;          // half the view's height in world units
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // viewport (x, y, width, height) as screen fractions
    float depth = 0.0f;

    // The first enabled camera tagged "MainCamera", or null.
    static Camera* main();

    // (x, y, width, height) in pixels of the current screen.
    glm::vec4 pixelRect() const;
    float aspect() const;
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    // From the near plane through the screen point.
    Ray ScreenPointToRay(const glm::vec3& screen) const;

    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
