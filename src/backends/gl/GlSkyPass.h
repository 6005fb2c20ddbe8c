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

    // The gradient behind the scene, on the far plane where no mesh was drawn.
    void Draw(const glm::mat4& view, const glm::mat4& projection, const Color& zenith, const Color& horizon,
              float horizonLift);

    // A vertex array without attributes, for triangles made in the vertex shader.
    GLuint fullScreenVao() const { return vao_; }

private:
    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint noise_ = 0;
    struct Uniforms {
        GLint inverseProjection, horizonLift, zenith, horizon, viewToWorld, eye, clouds, cloudColor;
    } uniforms_{};
};

} // namespace engine::gl
