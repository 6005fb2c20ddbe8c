#pragma once
// The world-bending controller. The track sets two bend sizes every frame and the vertex shader
// moves every vertex by them, relative to the camera:
//
//   d          = the vertex's distance ahead of the camera along the camera's forward axis
//                (0 for vertices behind it)
//   sideways  += sidewaysSize * kScale * d * d      along the camera's right axis
//   vertical  += verticalSize * kScale * d * d      along the camera's up axis
//
// A positive sideways size bends the road ahead to the right (+x for a camera looking along +z),
// a positive vertical size bends it upwards. kScale is chosen so the race's bend sizes (about
// -5..5) give a visible but playable curve: a size of 1 moves a point 100 units ahead by 5 units.
// Nothing is bent on the CPU; Offset gives the same shift for code that needs to know where a
// point is drawn.

#include <glm/glm.hpp>

namespace engine {

class WorldBend {
public:
    static constexpr float kScale = 0.0005f;

    void SetBend(float sideways, float vertical) {
        sideways_ = sideways;
        vertical_ = vertical;
    }
    void SetSideways(float sideways) { sideways_ = sideways; }
    void SetVertical(float vertical) { vertical_ = vertical; }
    float sideways() const { return sideways_; }
    float vertical() const { return vertical_; }

    // The (right, up) shift of a point at this distance ahead of the camera.
    glm::vec2 Offset(float distanceAhead) const;
    // Where a world point is drawn, given the camera's position, forward, right and up axes.
    glm::vec3 BentPoint(const glm::vec3& world, const glm::vec3& cameraPosition, const glm::vec3& forward,
                        const glm::vec3& right, const glm::vec3& up) const;

    static WorldBend& Instance();

private:
    float sideways_ = 0.0f;
    float vertical_ = 0.0f;
};

} // namespace engine
