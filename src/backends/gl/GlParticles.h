#pragma once
// The particle pass of the GL renderer: every enabled ParticleSystem of the engine as
// camera-facing quads (streaks along their velocity where the system stretches them), one draw
// per system, farthest system first. The quads are bent and fogged like the meshes, blended with
// premultiplied alpha (an additive system writes no alpha, so the same blend adds it), depth
// tested against the scene without writing depth. Vertex storage is reused from frame to frame.
// No GL header is included here.

#include <glm/glm.hpp>

#include <memory>

#include "engine/Color.h"

namespace engine {

class Engine;
class TextureCache;

class GlParticles {
public:
    struct View {
        glm::mat4 view;
        glm::mat4 projection;
        glm::vec2 bend;     // sideways and vertical, times the bend scale
        glm::vec3 eye;      // world
        glm::vec3 forward;  // the camera's, world
        glm::vec3 fog;      // start, end, on
        float drawDistance; // systems farther ahead are left out
    };

    GlParticles();
    ~GlParticles();
    GlParticles(const GlParticles&) = delete;
    GlParticles& operator=(const GlParticles&) = delete;

    // Needs a current context; false when the shaders do not build.
    bool Build(const char* version);
    void Release();
    // Draws the engine's particles into the bound target; returns the draws issued.
    int Draw(const Engine& engine, const View& view, TextureCache& textures);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
