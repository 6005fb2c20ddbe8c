#pragma once
// The edge pass of the GL renderer: the scene's picture onto the window's back buffer, stretched where
// the scene is smaller, its stair-stepped edges blended along their direction (the shaders in
// GlShaderSources.h tell how).

#include <array>

#include "backends/gl/GlApi.h"
#include "backends/gl/GlTargets.h"

namespace engine::gl {

class GlEdgePass {
public:
    // False when a program does not build on this GL.
    bool Build(const char* version);
    void Release();

    // The scene's picture (target's texture, sceneW × sceneH) onto the framebuffer fbo (width ×
    // height; 0 is the window), as one triangle over it drawn with an attribute-free vertex array.
    void Draw(const GlTarget& target, GLuint fbo, int width, int height, int sceneW, int sceneH,
              GLuint fullScreenVao);

private:
    // [1] stretches a smaller scene.
    struct Program {
        GLuint program = 0;
        GLint size = -1;
    };
    std::array<Program, 2> programs_{};
};

} // namespace engine::gl
