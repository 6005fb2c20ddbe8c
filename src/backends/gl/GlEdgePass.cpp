/*
 * Draws the scene's picture to a framebuffer with one of two programs, built from the same sources
 * with STRETCH set to 0 or 1. Build has to succeed before Draw, which picks the program by
 * comparing the scene's size with the output's. Draw leaves depth test, culling and blending off,
 * so later passes must set what they need.
 */
#include "backends/gl/GlEdgePass.h"

#include <string>

#include "backends/gl/GlShader.h"
#include "backends/gl/GlShaderSources.h"

namespace engine::gl {

bool GlEdgePass::Build(const char* version) {
    for (int stretch = 0; stretch < 2; ++stretch) {
        // The version string has to come first and end with a line break, as the define is joined
        // straight onto it.
        const std::string prelude =
            std::string(version) + "#define STRETCH " + std::to_string(stretch) + "\n";
        const GLuint p = Link(prelude.c_str(), kSmoothVertex, kSmoothFragment);
        if (p == 0) {
            return false;
        }
        glUseProgram(p);
        glUniform1i(glGetUniformLocation(p, "uScene"), 0);
        programs_[stretch] = {p, glGetUniformLocation(p, "uSize")};
    }
    return true;
}

void GlEdgePass::Release() {
    for (const auto& p : programs_) {
        glDeleteProgram(p.program);
    }
}

void GlEdgePass::Draw(const GlTarget& target, GLuint fbo, int width, int height, int sceneW, int sceneH,
                      GLuint fullScreenVao) {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // A 1280 × 720 scene on a 1920 × 1080 output takes program 1; equal sizes take program 0.
    const Program& p = programs_[sceneW != width || sceneH != height ? 1 : 0];
    glUseProgram(p.program);
    glUniform2f(p.size, static_cast<float>(sceneW), static_cast<float>(sceneH));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target.colorTexture);
    glBindVertexArray(fullScreenVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
}

} // namespace engine::gl
