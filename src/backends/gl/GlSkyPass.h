#pragma once
// The sky pass of the GL renderer: the gradient behind the scene with its clouds, drawn on the far
// plane where no mesh was drawn. Its empty vertex array also serves the other full-screen
// triangles (the edge pass).

#include <glm/glm.hpp>

#include "backends/gl/GlApi.h"
#include "engine/Color.h"

namespace engine::gl {

class GlSkyPass {
public:
    // False when the program does not build on this GL.
    bool Build(const char* version);
    void Release();

    // The gradient behind the scene, on the far plane where no mesh was drawn, and only in the
    // rows that reach above the horizon: below it the sky is the horizon's colour, which the
    // scene's clear gives.
    // viewport: the scene's (x, y, width, height) in pixels, as set.
    void Draw(const glm::mat4& view, const glm::mat4& projection, const Color& zenith, const Color& horizon,
              float horizonLift, const glm::ivec4& viewport);

    // A vertex array without attributes, for triangles made in the vertex shader.
    GLuint fullScreenVao() const { return vao_; }

    // The screen above the horizon (NDC), as a convex fan of 0 to 5 corners: the screen's
    // rectangle cut where the view rays, as the sky turns them into the world (lifted by the
    // bend), level out; a little below that line for safety (the sky there is the horizon's
    // colour). The whole screen for a projection that is not a perspective.
    static int AboveHorizon(const glm::mat4& view, const glm::mat4& projection, float horizonLift,
                            glm::vec2 (&corners)[6]);

private:
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint noise_ = 0;
    struct Uniforms {
        GLint inverseProjection, horizonLift, zenith, horizon, viewToWorld, eye, clouds, cloudColor;
    } uniforms_{};
};

} // namespace engine::gl
