/*
 * Fills in the sky behind the scene, touching only the rows of the viewport that can show it.
 * Build must succeed with a current context before Draw: it links the program, bakes the cloud
 * noise on the CPU into a repeating one-channel texture and looks up the uniforms Draw sets. Draw
 * turns the frame's camera into uniforms, asks AboveHorizon for the visible part of the sky, and
 * reduces that polygon to its lowest row for the scissor. Draw changes depth, cull and scissor
 * state on the way, and sets the depth mask and depth function back at its end.
 */
#include "backends/gl/GlSkyPass.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "backends/gl/GlShader.h"
#include "backends/gl/GlShaderSources.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"

namespace engine::gl {

namespace {

// The clouds' noise as a tiling picture: value noise (smoothly interpolated hashes of a lattice) in
// three octaves, the first `kCloudPeriod` lattice cells across the tile, each next twice as fine and
// weaker (0.5, 0.3, 0.2). The sky shader reads it with one filtered, repeating read.
constexpr int kCloudPeriod = 8;
// At 256 texels the first octave has 32 texels to a lattice cell (256 / 8) and the third still has
// 8 (256 / 32), so even the finest noise is interpolated over several texels.
constexpr int kCloudTexels = 256;

std::vector<std::uint8_t> CloudNoise() {
    // The arithmetic is unsigned, so overflow wraps by definition and a lattice point gives the
    // same value on every platform. The low 16 bits become a float from 0 to 1, both included.
    const auto hash = [](int x, int y, std::uint32_t seed) {
        std::uint32_t h = static_cast<std::uint32_t>(x) * 0x8da6b343u ^
                          static_cast<std::uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        return static_cast<float>(h & 0xffffu) / 65535.0f;
    };
    const auto octave = [&](float u, float v, int period, std::uint32_t seed) {
        const float x = u * static_cast<float>(period);
        const float y = v * static_cast<float>(period);
        const int ix = static_cast<int>(std::floor(x));
        const int iy = static_cast<int>(std::floor(y));
        // Where the texel lies inside its cell, eased so that the slope is 0 at both cell edges;
        // with plain linear weights the lattice would show as creases. With period 8, texel 40 is
        // at x = 40.5 / 256 * 8 = 1.266: cell 1, fraction 0.266, eased to 0.174.
        float fx = x - static_cast<float>(ix);
        float fy = y - static_cast<float>(iy);
        fx = fx * fx * (3.0f - 2.0f * fx);
        fy = fy * fy * (3.0f - 2.0f * fy);
        const auto at = [&](int i, int j) {
            // Wrapping the lattice index by the period is what makes the tile seamless: in the
            // last column with period 8, ix + 1 is 8 and reads column 0 again. Adding the period
            // before the second remainder keeps a negative index in range too.
            return hash((i % period + period) % period, (j % period + period) % period, seed);
        };
        const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
        const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
        return top + (bottom - top) * fy;
    };
    std::vector<std::uint8_t> texels(static_cast<size_t>(kCloudTexels) * kCloudTexels);
    for (int j = 0; j < kCloudTexels; ++j) {
        for (int i = 0; i < kCloudTexels; ++i) {
            // Sampled at texel centres, the points where GL's filter returns a texel unmixed.
            const float u = (static_cast<float>(i) + 0.5f) / kCloudTexels;
            const float v = (static_cast<float>(j) + 0.5f) / kCloudTexels;
            const float n = 0.5f * octave(u, v, kCloudPeriod, 1) + 0.3f * octave(u, v, 2 * kCloudPeriod, 2) +
                            0.2f * octave(u, v, 4 * kCloudPeriod, 3);
            // The three weights add up to 1, so the clamp only catches rounding before the value
            // becomes a byte.
            texels[static_cast<size_t>(j) * kCloudTexels + static_cast<size_t>(i)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(n, 0.0f, 1.0f) * 255.0f));
        }
    }
    return texels;
}

} // namespace

bool GlSkyPass::Build(const char* version) {
    // The version must stay the first line of the source, so the define goes after it. It is made
    // from kCloudPeriod, which keeps the shader and the baked tile on the same lattice.
    const std::string skyPrelude =
        std::string(version) + "#define CLOUD_PERIOD " + std::to_string(kCloudPeriod) + "\n";
    program_ = Link(skyPrelude.c_str(), kSkyVertex, kSkyFragment);
    if (program_ == 0) {
        return false;
    }
    // glUniform1i acts on the program in use, so the program is bound first. Unit 1 must match the
    // GL_TEXTURE1 that Draw binds the noise to.
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uCloudNoise"), 1);
    const std::vector<std::uint8_t> noise = CloudNoise();
    glGenTextures(1, &noise_);
    glBindTexture(GL_TEXTURE_2D, noise_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudTexels, kCloudTexels, 0, GL_RED, GL_UNSIGNED_BYTE,
                 noise.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The default minifying filter expects mipmaps; with level 0 alone the texture would be
    // incomplete and would not sample properly.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glBindTexture(GL_TEXTURE_2D, 0);
    auto at = [&](const char* name) { return glGetUniformLocation(program_, name); };
    // Filled by position: the names must stay in the order of the fields of Uniforms.
    uniforms_ = {at("uInverseProjection"), at("uHorizonLift"), at("uZenith"), at("uHorizon"),
                 at("uViewToWorld"),       at("uEye"),         at("uClouds"), at("uCloudColor")};
    glGenVertexArrays(1, &vao_);
    return true;
}

// GL ignores the name 0 in each of these calls, so this also works after a first Build that failed
// at the link. The context must be current.
void GlSkyPass::Release() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteTextures(1, &noise_);
}

int GlSkyPass::AboveHorizon(const glm::mat4& view, const glm::mat4& projection, float horizonLift,
                            glm::vec2 (&corners)[6]) {
    // Counter-clockwise from the bottom left; the clipping below walks the edges in this order,
    // and the margin relies on corners 1 and 3 being the neighbours of corner 0.
    const glm::vec2 screen[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    // The last element is 0 in a perspective matrix and 1 in an orthographic one, whose parallel
    // rays have no horizon on the screen.
    if (projection[3][3] != 0.0f) {
        std::copy(std::begin(screen), std::end(screen), corners);
        return 4;
    }
    // How far up the sky's ray of a screen point looks: the same sum as the sky's vertex shader,
    // linear over the screen for a perspective.
    const glm::mat4 inverseProjection = glm::inverse(projection);
    // The world's y of a view direction: the second row of the view's rotation turned back.
    const glm::vec3 worldUp = glm::vec3(view[1]);
    const auto up = [&](glm::vec2 ndc) {
        const glm::vec4 ray = inverseProjection * glm::vec4(ndc, 1.0f, 1.0f);
        const glm::vec3 dir = glm::vec3(ray) / ray.w;
        // View space looks down negative z. Dividing by the distance ahead gives slopes, the unit
        // horizonLift is in, and the lower bound keeps the division finite.
        const float ahead = std::max(-dir.z, 0.0001f);
        return glm::dot(worldUp, glm::vec3(dir.x / ahead, dir.y / ahead - horizonLift, -1.0f));
    };
    float f[4];
    for (int i = 0; i < 4; ++i) {
        f[i] = up(screen[i]);
    }
    // About 2 % of the screen below the line still counts as sky.
    const float margin = 0.02f * (std::abs(f[1] - f[0]) + std::abs(f[3] - f[0])) + 1e-6f;
    // Clips the rectangle against one line: a corner on the sky side is kept, and an edge that
    // changes sides adds its crossing. A line crosses at most two edges, so at most 3 + 2 = 5
    // corners come out.
    int n = 0;
    for (int i = 0; i < 4; ++i) {
        const int j = (i + 1) % 4;
        const float a = f[i] + margin;
        const float b = f[j] + margin;
        if (a >= 0.0f) {
            corners[n++] = screen[i];
        }
        if ((a >= 0.0f) != (b >= 0.0f)) {
            // The signs differ here, so a - b is never 0. In the level example the right edge goes
            // from a = -0.96 to b = 1.04, crossing at 0.48 of its length, which is y = -0.04.
            corners[n++] = screen[i] + (screen[j] - screen[i]) * (a / (a - b));
        }
    }
    return n;
}

void GlSkyPass::Draw(const glm::mat4& view, const glm::mat4& projection, const Color& zenith,
                     const Color& horizon, float horizonLift, const glm::ivec4& viewport) {
    glEnable(GL_DEPTH_TEST);
    // The sky lies at the depth the buffer is cleared to, so it needs LEQUAL; LESS would reject it
    // everywhere. Depth writes are off because it has nothing to hide.
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glUseProgram(program_);
    const glm::mat4 inverseProjection = glm::inverse(projection);
    glUniformMatrix4fv(uniforms_.inverseProjection, 1, GL_FALSE, glm::value_ptr(inverseProjection));
    glUniform1f(uniforms_.horizonLift, horizonLift);
    glUniform3f(uniforms_.zenith, zenith.r, zenith.g, zenith.b);
    glUniform3f(uniforms_.horizon, horizon.r, horizon.g, horizon.b);
    // The transpose stands in for the inverse of the rotation, which holds as long as the view
    // matrix has no scale.
    const glm::mat3 viewToWorld = glm::transpose(glm::mat3(view));
    const glm::vec3 eye = glm::vec3(glm::inverse(view)[3]);
    glUniformMatrix3fv(uniforms_.viewToWorld, 1, GL_FALSE, glm::value_ptr(viewToWorld));
    glUniform3f(uniforms_.eye, eye.x, eye.y, eye.z);
    const Material& skybox = RenderSettings::Global().skybox;
    glUniform1f(uniforms_.clouds, skybox.HasColor("_Clouds") ? skybox.GetColor("_Clouds").a : 0.0f);
    // The clouds dim with the sky: a black zenith gives light 0.25 and a cloud grey of 0.225,
    // while a zenith of weighted brightness 0.625 or more gives light 1 and clouds nine tenths of
    // the way to white.
    const float light =
        std::clamp((zenith.r * 0.3f + zenith.g * 0.55f + zenith.b * 0.15f) * 1.6f, 0.25f, 1.0f);
    const glm::vec3 cloud = glm::mix(glm::vec3(zenith.r, zenith.g, zenith.b), glm::vec3(1.0f), 0.9f * light);
    glUniform3f(uniforms_.cloudColor, cloud.r, cloud.g, cloud.b);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, noise_);
    // Unit 0 is made active again so that texture binds made after this do not replace the noise
    // on unit 1.
    glActiveTexture(GL_TEXTURE0);
    // Only the rows above the horizon's lowest point: the same full-screen triangle (so every
    // pixel drawn gets the very same colour as before), the rows below cut by the scissor.
    glm::vec2 corners[6];
    const int count = AboveHorizon(view, projection, horizonLift, corners);
    // Starts at the top of the screen, so with no corners the row equals the viewport's height and
    // nothing is drawn.
    float lowest = 1.0f;
    for (int i = 0; i < count; ++i) {
        lowest = std::min(lowest, corners[i].y);
    }
    // From NDC to a pixel row, rounded down so that a partly covered row is drawn: -0.04 in a
    // viewport 720 high gives 345.6, so row 345 and a scissor 375 rows high.
    const auto row = static_cast<GLint>(std::floor((lowest * 0.5f + 0.5f) * static_cast<float>(viewport[3])));
    if (count >= 3 && row < viewport[3]) {
        glEnable(GL_SCISSOR_TEST);
        // The scissor is in framebuffer pixels, not relative to the viewport, hence the added
        // origin.
        glScissor(viewport[0], viewport[1] + std::max(0, row), viewport[2], viewport[3] - std::max(0, row));
        glBindVertexArray(vao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // Left on, the scissor would also cut later draws and clears.
        glDisable(GL_SCISSOR_TEST);
    }
    // A depth clear obeys the depth mask too, so leaving it off would keep the next clear from
    // working.
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

} // namespace engine::gl
