/*
 * Draws each frame into offscreen pictures and then copies the result to the window. Draw sizes
 * the scene's target by the quality's render scale, draws opaque meshes, sky, shadows, blended
 * meshes and particles in that order, resolves the samples, lays the UI on top and blits to
 * framebuffer 0. The passes share one GL state, so each relies on the depth, blend and program
 * state left by the one before. Nothing is drawn unless the constructor managed to build every
 * program. ReadPixels and Screenshot read the offscreen picture, not the window.
 */
#include "platform/sdl/GlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/render/DrawList.h"
#include "platform/render/Light.h"
#include "platform/render/MeshData.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Quality.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/UiDrawList.h"
#include "platform/render/WorldBend.h"
#include "platform/sdl/GlParticles.h"
#include "platform/sdl/GlShader.h"
#include "platform/sdl/GlyphAtlas.h"
#include "platform/sdl/PictureAtlas.h"
#include "platform/sdl/TextureCache.h"
#include "platform/sdl/TtfFontSource.h"
#include "platform/sdl/Window.h"
#include "platform/ui/FontSource.h"

namespace engine {

namespace {

using gl::kDesktopVersion;
using gl::kGlesVersion;

// The bend grows with the square of the distance ahead: with a bend of 0.001 a vertex 10 ahead
// moves by 0.1 and one 100 ahead by 10. vWorld is taken before the bend, so highlights are
// computed on the straight world, while vDistance is taken after it, so fog follows the place
// where the vertex is drawn.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uView;
uniform mat4 uProjection;
// Sideways and vertical bend, already times the bend scale.
uniform vec2 uBend;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out float vDistance;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec4 view = uView * world;
    // The view looks down -z: the distance ahead is -z, nothing behind the camera bends.
    float d = max(-view.z, 0.0);
    view.xy += uBend * (d * d);
    vDistance = length(view.xyz);
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv;
    gl_Position = uProjection * view;
}
)";

// Fog from 100 to 300 leaves a fragment at distance 200 half visible. Shadow kinds return before
// texture and light and fade by alpha, in straight alpha, whereas the blended kinds are
// premultiplied; the two passes therefore need different blend functions. The fill light gives
// 1.15 of the ambient to a face looking straight up and 0.45 to one looking straight down.
constexpr const char* kFragmentShader = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in float vDistance;
uniform vec4 uColor;
uniform vec3 uCameraPosition;
// 1 for the glossy balls (a highlight and a rim), 0 for the matte rest.
uniform float uGloss;
// 1 for a blob shadow (a soft dark disc), 2 for a ground ring (a soft ring in uColor), 3 for a
// box shadow (a soft dark rectangle), blended over what is under them.
uniform float uShadow;
// 0 opaque (texels under half alpha cut out), 1 blended and lit, 2 a blended picture (unlit);
// blended output is premultiplied.
uniform float uBlend;
uniform sampler2D uTexture;
uniform float uTextured;
// The direction the light travels, in world space.
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
// Fog start, end and on (1) / off (0).
uniform vec3 uFog;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;
void main() {
    float visible = 1.0;
    if (uFog.z > 0.5) {
        visible = clamp((uFog.y - vDistance) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    }
    if (uShadow > 0.5) {
        float r = length(vUv - 0.5) * 2.0;
        float disc = 1.0 - smoothstep(0.25, 1.0, r);
        float ring = smoothstep(0.5, 0.72, r) * (1.0 - smoothstep(0.78, 1.0, r));
        vec2 edge = abs(vUv - 0.5) * 2.0;
        float box = (1.0 - smoothstep(0.55, 1.0, edge.x)) * (1.0 - smoothstep(0.55, 1.0, edge.y));
        float a = uShadow > 2.5 ? box : (uShadow > 1.5 ? ring : disc);
        fragColor = vec4(uColor.rgb, a * uColor.a * visible);
        return;
    }
    vec4 base = uBlend > 0.5 ? vec4(uColor.rgb * uColor.a, uColor.a) : uColor;
    if (uTextured > 0.5) {
        vec4 texel = texture(uTexture, vUv);
        // The opaque pass cuts a picture's clear parts out.
        if (uBlend < 0.5 && texel.a < 0.5) {
            discard;
        }
        base *= texel;
    }
    // Premultiplied, the fog covers only what the picture covers.
    vec3 fogged = uBlend > 0.5 ? uFogColor * base.a : uFogColor;
    if (uBlend > 1.5) {
        fragColor = vec4(mix(fogged, base.rgb, visible), base.a);
        return;
    }
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) {
        n = -n;
    }
    vec3 toLight = -uLightDirection;
    float lambert = max(dot(n, toLight), 0.0);
    // Soft fill: faces turned to the sky get a little more of the ambient than those facing down.
    vec3 fill = uAmbient * (0.8 + 0.35 * n.y);
    vec3 lit = base.rgb * (fill + uLightColor * lambert);
    if (uGloss > 0.0) {
        vec3 toEye = normalize(uCameraPosition - vWorld);
        vec3 halfway = normalize(toLight + toEye);
        float highlight = pow(max(dot(n, halfway), 0.0), 48.0) * step(0.0, lambert);
        float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
        lit += uGloss * (uLightColor * (0.55 * highlight) + (uAmbient + 0.25) * (0.35 * rim));
    }
    fragColor = vec4(mix(fogged, lit, visible), base.a);
}
)";

// The sky: one triangle over the whole viewport, behind everything. Each pixel's view ray is
// turned back into the world to find how far above the horizon it looks; the vertical bend lifts
// or drops the horizon as it does the far end of the road (uHorizonLift: the bend's slope at the
// distance where the world ends).
constexpr const char* kSkyVertexShader = R"(
uniform mat4 uInverseProjection;
uniform float uHorizonLift;
// The corner's view ray, as far ahead as it is long: linear over the screen, so it interpolates.
out vec3 vRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 ray = uInverseProjection * vec4(ndc, 1.0, 1.0);
    vec3 dir = ray.xyz / ray.w;
    float ahead = max(-dir.z, 0.0001);
    vRay = vec3(dir.x / ahead, dir.y / ahead - uHorizonLift, -1.0);
    // On the far plane: only the pixels no mesh covered pass the depth test.
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

// The value of up is the sine of the ray's angle above the horizon, so the gradient is complete at
// 0.25, about 14.5 degrees, and everything below the horizon has the horizon's colour. The square
// root makes the change quick at first: a t of 0.25 is already half zenith.
constexpr const char* kSkyFragmentShader = R"(
in vec3 vRay;
// The world's up in view space.
uniform vec3 uUp;
uniform vec3 uZenith;
uniform vec3 uHorizon;
layout(location = 0) out vec4 fragColor;
void main() {
    float up = dot(normalize(vRay), uUp);
    // A thin bright band at the horizon, then the tint deepens towards the top.
    float t = smoothstep(0.0, 0.25, up);
    fragColor = vec4(mix(uHorizon, uZenith, sqrt(t)), 1.0);
}
)";

// The UI pass: screen pixels (origin bottom-left) to the target, a picture or glyph times a colour.
constexpr const char* kUiVertexShader = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Textures and vertex colours are premultiplied.
constexpr const char* kUiFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";

// A UI vertex as the GPU takes it: the draw list's place and picture coordinates (moved into the
// picture's atlas region) and the graphic's colour, premultiplied.
struct UiGpuVertex {
    // These fields feed attribute locations 0, 1 and 2 through the offsets set in BuildUi. A
    // change of type or number here needs the same change there and in the UI vertex shader.
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

// Build and BuildUi take a result of 0 as failure and stop.
GLuint Link(const char* version, const char* vertex, const char* fragment) {
    return gl::LinkProgram(version, vertex, fragment);
}

// One built-in mesh on the GPU, found in Impl::meshes by its Mesh value. The count is of indices,
// not vertices, and twoSided tells DrawMesh to turn culling off.
struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei count = 0;
    bool twoSided = false;
};

// Holds a plain framebuffer and, when multisampling is on, a second one that the scene is drawn
// into and resolved from. An msaaFbo of 0 means the scene goes straight into fbo.
struct Target {
    int width = 0;
    int height = 0;
    // The number of samples asked for, not the number GL granted, so that EnsureTarget compares a
    // request with a request.
    int samples = 0;
    GLuint msaaFbo = 0;
    GLuint msaaColor = 0;
    GLuint msaaDepth = 0;
    GLuint fbo = 0; // the resolved picture
    GLuint color = 0;
    GLuint depth = 0;

    // GL ignores the name 0 when deleting, so an empty or half-made target can be released too.
    // The reset leaves fbo at 0, which EnsureTarget and EnsureFrame read as a target still to be
    // made.
    void Release() {
        glDeleteFramebuffers(1, &msaaFbo);
        glDeleteRenderbuffers(1, &msaaColor);
        glDeleteRenderbuffers(1, &msaaDepth);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
        *this = Target{};
    }
};

} // namespace

struct GlRenderer::Impl {
    explicit Impl(Window& w) : window(w), textures(Resources::Global()) {}

    Window& window;
    TextureCache textures;
    GLuint program = 0;
    std::array<GpuMesh, kMeshKindCount> meshes{};
    Target target;
    // The window-sized picture the UI is drawn on when the scene's target is smaller (a quality
    // level below full render scale): the scene is stretched onto it first, so texts and pictures
    // keep the window's full resolution. It is what the window shows and screenshots read.
    Target frame;
    // Points at target or frame of this same object, and is null until a frame gets past its
    // scene. ReadPixels uses it to find the finished picture.
    const Target* shown = nullptr;
    DrawList list;
    UiDrawList ui;
    GlyphAtlas glyphs;
    std::unique_ptr<PictureAtlas> pictures; // made once the context is known to work
    // Runs parallel to the draw list's vertices, while uiTextures has one entry for each item; a
    // texture of 0 marks an item that is not drawn.
    std::vector<UiGpuVertex> uiVertices;
    std::vector<GLuint> uiTextures;
    GlParticles particles;
    GLuint skyProgram = 0;
    GLuint skyVao = 0;
    // Build fills this by position, so the order here must match the list of names there. The same
    // holds for Uniforms below.
    struct SkyUniforms {
        GLint inverseProjection, up, horizonLift, zenith, horizon;
    } sky{};
    GLuint uiProgram = 0;
    GLuint uiVao = 0;
    GLuint uiVbo = 0;
    GLint uiScreen = -1;
    GLint uiTexture = -1;
    // Counts draw calls after neighbouring items have been merged, so it can be far below the
    // number of UI items.
    int lastUiDraws = 0;
    bool ready = false;
    bool drawn = false;
    int lastDraws = 0;

    struct Uniforms {
        GLint model, normalMatrix, view, projection, bend, color, texture, textured, lightDirection,
            lightColor, ambient, fog, fogColor, cameraPosition, gloss, shadow, blend;
    } u{};

    // Runs once, from the constructor, with the window's context in place. The first program that
    // fails to link ends it with false, which leaves the renderer not ready for good.
    bool Build() {
        const char* version = window.isGles() ? kGlesVersion : kDesktopVersion;
        program = Link(version, kVertexShader, kFragmentShader);
        if (program == 0) {
            return false;
        }
        auto at = [&](const char* name) { return glGetUniformLocation(program, name); };
        u = {at("uModel"),   at("uNormalMatrix"), at("uView"),     at("uProjection"),     at("uBend"),
             at("uColor"),   at("uTexture"),      at("uTextured"), at("uLightDirection"), at("uLightColor"),
             at("uAmbient"), at("uFog"),          at("uFogColor"), at("uCameraPosition"), at("uGloss"), at("uShadow"),
             at("uBlend")};
        // The cast relies on the Mesh values running from 0 to kMeshKindCount - 1 without gaps; a
        // new mesh kind needs the count raised as well, or it is never uploaded.
        for (int k = 0; k < kMeshKindCount; ++k) {
            Upload(static_cast<Mesh>(k));
        }
        skyProgram = Link(version, kSkyVertexShader, kSkyFragmentShader);
        if (skyProgram == 0) {
            return false;
        }
        auto atSky = [&](const char* name) { return glGetUniformLocation(skyProgram, name); };
        sky = {atSky("uInverseProjection"), atSky("uUp"), atSky("uHorizonLift"), atSky("uZenith"),
               atSky("uHorizon")};
        // The sky's vertex shader makes its corners from gl_VertexID and reads no buffer, but a
        // core profile still refuses to draw without a vertex array bound.
        glGenVertexArrays(1, &skyVao);
        // The UI is built only when the particles were, so pictures stays null after a particle
        // failure. That is no problem for DrawUi, which is not reached unless everything was
        // built.
        return particles.Build(version) && BuildUi(version);
    }

    bool BuildUi(const char* version) {
        uiProgram = Link(version, kUiVertexShader, kUiFragmentShader);
        if (uiProgram == 0) {
            return false;
        }
        uiScreen = glGetUniformLocation(uiProgram, "uScreen");
        uiTexture = glGetUniformLocation(uiProgram, "uTexture");
        glGenVertexArrays(1, &uiVao);
        glBindVertexArray(uiVao);
        glGenBuffers(1, &uiVbo);
        // An attribute pointer remembers the buffer bound at the moment it is set, so this binding
        // must come before the glVertexAttribPointer calls. DrawUi can then refill the buffer each
        // frame without setting them again.
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        const auto stride = static_cast<GLsizei>(sizeof(UiGpuVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiGpuVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiGpuVertex, uv)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(UiGpuVertex, color)));
        glBindVertexArray(0);
        // Pictures (and plain colours, from its white block) come from the atlas.
        pictures = std::make_unique<PictureAtlas>(textures);
        return true;
    }

    // Over the picture in `fbo` (w × h), in canvas order, alpha blended, clipped by the scissor test.
    // Items next to each other with the same texture and clip go in one draw.
    void DrawUi(const Engine& engine, GLuint fbo, int w, int h) {
        // Gathering also brings the canvases' layout up to date. With no items the method returns
        // before it touches any GL state.
        ui.Gather(engine);
        lastUiDraws = 0;
        if (ui.items().empty()) {
            return;
        }
        // Every vertex takes its place in its picture's or glyph's atlas region and its colour.
        uiVertices.resize(ui.vertices().size());
        // Everything starts as not drawn, and an entry gets its texture only once a region has
        // been found for the item.
        uiTextures.assign(ui.items().size(), 0);
        FontSource* font = FontSource::Global();
        for (size_t i = 0; i < ui.items().size(); ++i) {
            const UiDrawList::Item& item = ui.items()[i];
            PictureAtlas::Region region;
            if (item.kind == UiDrawList::Kind::Image) {
                region = pictures->Get(item.texture != nullptr ? *item.texture : std::string());
            } else {
                // Without a font source, or for a glyph the atlas cannot give, only that item is
                // left out; pictures and the other glyphs still draw.
                const auto glyph = font != nullptr
                                       ? glyphs.Get(*font, item.codepoint, item.font, item.outline)
                                       : std::nullopt;
                if (!glyph) {
                    continue; // uiTextures[i] stays 0: not drawn
                }
                region = {glyph->texture, glyph->uvMin, glyph->uvMax};
            }
            uiTextures[i] = region.texture;
            const Color& c = item.color;
            // Premultiplying here fits the GL_ONE source factor below: orange (1, 0.5, 0) at alpha
            // 0.5 becomes (0.5, 0.25, 0, 0.5).
            const glm::vec4 colour(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
            for (int v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) {
                const UiVertex& from = ui.vertices()[static_cast<size_t>(v)];
                uiVertices[static_cast<size_t>(v)] = {from.position, region.Map(from.uv), colour};
            }
        }
        // Stands after the last Get of this frame and before the first draw that samples the
        // atlas; keep it between the two.
        pictures->Flush();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(uiProgram);
        // Vertex positions are in the engine's screen pixels, so the shader divides by that size
        // and not by w and h. The same vertices then fill a target of any resolution. The minimum
        // of 1 keeps an empty screen from dividing by zero.
        const float screenW = static_cast<float>(std::max(1, engine.screen().width));
        const float screenH = static_cast<float>(std::max(1, engine.screen().height));
        glUniform2f(uiScreen, screenW, screenH);
        glUniform1i(uiTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiGpuVertex)),
                     uiVertices.data(), GL_STREAM_DRAW);
        // The scissor box is in the target's pixels, unlike the vertices, so clips need scaling: a
        // 540-wide screen on a 270-wide target gives 0.5.
        const float sx = static_cast<float>(w) / screenW;
        const float sy = static_cast<float>(h) / screenH;
        // Unclipped items match whatever their clip says, since it is not used. Exact float
        // comparison is enough because items under one mask carry copies of the same rectangle.
        auto sameClip = [](const UiDrawList::Item& a, const UiDrawList::Item& b) {
            return a.clipped == b.clipped &&
                   (!a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y &&
                                   a.clip.width == b.clip.width && a.clip.height == b.clip.height));
        };
        bool scissor = false;
        const auto& items = ui.items();
        for (size_t i = 0; i < items.size();) {
            // A colour with alpha 0 is premultiplied to nothing and would leave the picture
            // unchanged, so the draw call is saved.
            if (uiTextures[i] == 0 || items[i].color.a <= 0.0f) {
                ++i;
                continue;
            }
            // The run of drawable items after this one with its texture and clip (vertices of
            // consecutive items are consecutive; hidden items end a run).
            size_t end = i + 1;
            while (end < items.size() && uiTextures[end] == uiTextures[i] && items[end].color.a > 0.0f &&
                   sameClip(items[end], items[i])) {
                ++end;
            }
            const UiDrawList::Item& item = items[i];
            if (item.clipped != scissor) {
                scissor = item.clipped;
                scissor ? glEnable(GL_SCISSOR_TEST) : glDisable(GL_SCISSOR_TEST);
            }
            if (scissor) {
                // Rounding outwards keeps pixels that are only partly inside the clip. At a scale
                // of 0.5, a clip from 10.5 to 30.5 becomes 5.25 to 15.25 and then 5 to 16, a width
                // of 11.
                const auto x0 = static_cast<GLint>(std::floor(item.clip.x * sx));
                const auto y0 = static_cast<GLint>(std::floor(item.clip.y * sy));
                const auto x1 = static_cast<GLint>(std::ceil(item.clip.xMax() * sx));
                const auto y1 = static_cast<GLint>(std::ceil(item.clip.yMax() * sy));
                // A negative width or height is a GL error and would leave the previous box in
                // force, so an inverted clip becomes an empty one.
                glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            }
            glBindTexture(GL_TEXTURE_2D, uiTextures[i]);
            const int first = item.firstVertex;
            // From the start of the first item to the end of the last: a run whose first item
            // starts at 12 and whose last is 6 vertices from 24 draws 18. This holds because the
            // draw list stores the vertices of neighbouring items without gaps.
            const int count = items[end - 1].firstVertex + items[end - 1].vertexCount - first;
            glDrawArrays(GL_TRIANGLES, first, count);
            ++lastUiDraws;
            i = end;
        }
        // Blits and clears obey the scissor test as well. Left on, it would cut the copy to the
        // window and the next frame's clear down to the last mask.
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    void Upload(Mesh kind) {
        const MeshData data = MeshData::Build(kind);
        GpuMesh& m = meshes[static_cast<size_t>(kind)];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        // The index buffer binding belongs to the vertex array that is bound, so it must be made
        // while m.vao is bound and not be undone before that array is released. Draws then need
        // only the vertex array.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, uv)));
        glBindVertexArray(0);
        m.count = static_cast<GLsizei>(data.indices.size());
        // Only the quad is seen from behind; the fragment shader turns its normal round there so
        // that both sides are lit.
        m.twoSided = kind == Mesh::Quad;
    }

    // (Re)makes the offscreen target when the window, the render scale or the samples change.
    bool EnsureTarget(int width, int height, int samples) {
        if (target.fbo != 0 && target.width == width && target.height == height &&
            target.samples == samples) {
            return true;
        }
        // The old buffers go first, so two full sets are never held at once. The size and the
        // samples are recorded after this because Release clears them.
        target.Release();
        target.width = width;
        target.height = height;
        target.samples = samples;
        // Makes one renderbuffer of the new size; n is the number of samples, and 0 asks for a
        // plain one.
        auto storage = [&](GLuint& rb, int n, GLenum format) {
            glGenRenderbuffers(1, &rb);
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            if (n > 0) {
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, width, height);
            } else {
                glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
            }
        };
        // The colour format is the same with and without samples, as a multisample resolve
        // requires matching formats.
        auto attach = [&](GLuint& fbo, GLuint& colour, GLuint& depth, int n) {
            storage(colour, n, GL_RGBA8);
            storage(depth, n, GL_DEPTH_COMPONENT24);
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        };
        // The plain framebuffer is made in either case, and with depth, because without
        // multisampling the scene is drawn directly into it.
        bool ok = attach(target.fbo, target.color, target.depth, 0);
        if (ok && samples > 0) {
            // A request for 8 samples where the limit is 4 gets 4. With a limit of 0 the target
            // simply stays without multisampling, and since target.samples keeps the request, the
            // next frame does not remake it.
            GLint most = 0;
            glGetIntegerv(GL_MAX_SAMPLES, &most);
            if (most > 0) {
                ok = attach(target.msaaFbo, target.msaaColor, target.msaaDepth, std::min(samples, most));
            }
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            Log::Error("Renderer cannot make its offscreen target " + std::to_string(width) + "x" +
                       std::to_string(height));
            // With fbo back at 0 the next frame tries again, and until then Draw gives up before
            // drawing anything.
            target.Release();
        }
        return ok;
    }

    // The window-sized picture for the UI (colour only), remade when the window's size changes.
    bool EnsureFrame(int width, int height) {
        // No depth buffer is needed for this picture, since DrawUi switches the depth test off.
        if (frame.fbo != 0 && frame.width == width && frame.height == height) {
            return true;
        }
        frame.Release();
        frame.width = width;
        frame.height = height;
        glGenRenderbuffers(1, &frame.color);
        glBindRenderbuffer(GL_RENDERBUFFER, frame.color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
        glGenFramebuffers(1, &frame.fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, frame.color);
        const bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!ok) {
            Log::Error("Renderer cannot make its UI target " + std::to_string(width) + "x" +
                       std::to_string(height));
            frame.Release();
        }
        return ok;
    }

    // Draws into the framebuffer the caller has bound. The uniforms shared by all meshes are set
    // once: a program keeps its values while another is in use, so returning to it after the sky
    // needs only glUseProgram.
    void DrawScene(const Engine& engine, const Camera& camera, int w, int h, const QualityPreset& quality) {
        const glm::vec4 r = camera.pixelRect();
        const float sx = static_cast<float>(w) / static_cast<float>(std::max(1, engine.screen().width));
        const float sy = static_cast<float>(h) / static_cast<float>(std::max(1, engine.screen().height));
        // The camera's rectangle is in screen pixels and the target may be smaller, so both place
        // and size are scaled.
        glViewport(static_cast<GLint>(r.x * sx), static_cast<GLint>(r.y * sy), static_cast<GLsizei>(r.z * sx),
                   static_cast<GLsizei>(r.w * sy));

        const RenderSettings& settings = RenderSettings::Global();
        const Color zenith = settings.skyColor();
        glClearColor(zenith.r, zenith.g, zenith.b, 1.0f);
        glDisable(GL_BLEND);
        // glClear leaves the depth alone while depth writing is off, so the mask must be on first.
        // The clear ignores the viewport and covers the whole target even when the camera fills
        // only part of it.
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The fog never ends beyond what is drawn: a level that draws less far pulls it in, so
        // nothing pops out of a clear sky.
        const bool fog = settings.fog && quality.fog;
        const float farthest = std::min(quality.drawDistance, camera.farClipPlane);
        float fogEnd = settings.fogEndDistance;
        float fogStart = settings.fogStartDistance;
        // Start and end shrink by the same factor, which keeps the fog's shape: fog from 100 to
        // 300 with drawing up to 150 becomes 50 to 150.
        if (fog && fogEnd > farthest) {
            fogStart *= farthest / fogEnd;
            fogEnd = farthest;
        }
        const glm::mat4 view = camera.ViewMatrix();
        const glm::mat4 projection = camera.ProjectionMatrix();
        const WorldBend& bend = WorldBend::Instance();
        // Where fog is drawn the horizon is the fog's colour, so the far road melts into the sky.
        const Color horizon = fog ? settings.fogColor : settings.skyHorizonColor();
        // The bend moves a point at distance d by bend × d², and seen from the eye that is a slope
        // of bend × d. That is why the distance is multiplied in only once: 0.001 at 100 lifts the
        // horizon by 0.1.
        const float horizonLift = bend.vertical() * WorldBend::kScale * (fog ? fogEnd : farthest);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Meshes wind counter-clockwise in world space; the view's z flip makes that clockwise.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);

        glUseProgram(program);
        glUniformMatrix4fv(u.view, 1, GL_FALSE, glm::value_ptr(view));
        glUniformMatrix4fv(u.projection, 1, GL_FALSE, glm::value_ptr(projection));
        glUniform2f(u.bend, bend.sideways() * WorldBend::kScale, bend.vertical() * WorldBend::kScale);
        const Light* light = Light::main();
        // A main light that belongs to another engine does not count. Without a light its colour
        // is black, leaving only the ambient, and the direction still has length 1 for the
        // shader's arithmetic.
        if (light != nullptr && &light->node().engine() == &engine) {
            const glm::vec3 dir = light->node().forward();
            glUniform3f(u.lightDirection, dir.x, dir.y, dir.z);
            glUniform3f(u.lightColor, light->color.r * light->intensity, light->color.g * light->intensity,
                        light->color.b * light->intensity);
        } else {
            glUniform3f(u.lightDirection, 0.0f, -1.0f, 0.0f);
            glUniform3f(u.lightColor, 0.0f, 0.0f, 0.0f);
        }
        const glm::vec3 eye = camera.node().position();
        glUniform3f(u.cameraPosition, eye.x, eye.y, eye.z);
        glUniform3f(u.ambient, settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b);
        glUniform3f(u.fog, fogStart, fogEnd, fog ? 1.0f : 0.0f);
        glUniform3f(u.fogColor, settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
        glUniform1i(u.texture, 0);
        glActiveTexture(GL_TEXTURE0);

        list.Gather(engine, camera, quality.drawDistance);
        // This flag and lastGloss mirror what GL is set to, so that DrawMesh changes state only
        // when needed. They must start equal to the calls made here, or the first meshes would be
        // drawn with the wrong state.
        bool culling = false;
        glDisable(GL_CULL_FACE);
        float lastGloss = 0.0f;
        glUniform1f(u.gloss, 0.0f);
        glUniform1f(u.shadow, 0.0f);
        glUniform1f(u.blend, 0.0f);
        int shadows = 0;
        for (const DrawList::Item& item : list.items()) {
            const MeshRenderer& mr = *item.renderer;
            // Shadows have to blend over the finished opaque scene, so they are only counted here
            // and drawn from the same list later.
            if (mr.blobShadow || mr.groundRing || mr.boxShadow) {
                ++shadows;
                continue;
            }
            DrawMesh(item, culling, lastGloss);
        }
        // The sky after the meshes: only the pixels they left are shaded.
        DrawSky(view, projection, zenith, horizon, horizonLift);
        // DrawSky leaves its own program in use, and glUniform calls act on the current program.
        // The passes below set mesh uniforms, so the mesh program must be back first.
        if (shadows > 0 || !list.blended().empty()) {
            glUseProgram(program);
        }
        if (shadows > 0) {
            DrawBlobShadows();
        }
        DrawBlended();
        // Particles come last, over the blended meshes, and receive the same bend and the adjusted
        // fog so that they sit in the same world as the meshes.
        const int effects = particles.Draw(
            engine,
            {view, projection, glm::vec2(bend.sideways(), bend.vertical()) * WorldBend::kScale, eye,
             camera.node().forward(), glm::vec3(fogStart, fogEnd, fog ? 1.0f : 0.0f), farthest},
            textures);
        glBindVertexArray(0);
        // Shadow meshes are part of the list's items and so are counted; the sky is not.
        lastDraws = static_cast<int>(list.items().size() + list.blended().size()) + effects;
    }

    // The blob shadows and ground rings over the opaque scene: blended, tested against the depth but not writing
    // it, pulled a little towards the eye so the road under them never shows through.
    void DrawBlobShadows() {
        glEnable(GL_BLEND);
        // The shader gives shadows in straight alpha, so the source is multiplied by its alpha
        // here and not in the shader.
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        glDisable(GL_CULL_FACE);
        glUniform1f(u.gloss, 0.0f);
        glUniform1f(u.textured, 0.0f);
        for (const DrawList::Item& item : list.items()) {
            const MeshRenderer& mr = *item.renderer;
            // This test must stay the opposite of the one in DrawScene; a mesh that passes neither
            // would vanish, and one that passes both would be drawn twice.
            if (!mr.blobShadow && !mr.groundRing && !mr.boxShadow) {
                continue;
            }
            const GpuMesh& mesh = meshes[static_cast<size_t>(mr.mesh)];
            glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
            const Color c = mr.material.drawColor();
            // Only the ring shows the material's colour; blob and box shadows are black and take
            // just its alpha. If several flags are set, the ring wins, then the box.
            if (mr.groundRing) {
                glUniform1f(u.shadow, 2.0f);
                glUniform4f(u.color, c.r, c.g, c.b, c.a);
            } else {
                glUniform1f(u.shadow, mr.boxShadow ? 3.0f : 1.0f);
                glUniform4f(u.color, 0.0f, 0.0f, 0.0f, c.a);
            }
            glBindVertexArray(mesh.vao);
            glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
        }
        // DrawBlended uses the same program, and the shader would treat its meshes as shadows if
        // this stayed above 0.5.
        glUniform1f(u.shadow, 0.0f);
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // One mesh of the list with the mesh program (its uniforms of the frame already set).
    void DrawMesh(const DrawList::Item& item, bool& culling, float& lastGloss) {
        // Expects the mesh program in use, its blend and shadow kind set, and texture unit 0
        // active. The caller keeps culling and lastGloss from one call to the next.
        const MeshRenderer& mr = *item.renderer;
        const GpuMesh& mesh = meshes[static_cast<size_t>(mr.mesh)];
        // Culling is wanted exactly when the mesh is not two-sided, so equal values mean that the
        // current state is wrong and has to flip.
        if (culling == mesh.twoSided) {
            culling = !mesh.twoSided;
            culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        }
        // Under uneven scaling the plain model matrix would tilt normals away from the surface;
        // the inverse transpose keeps them perpendicular. Their length may change, and the
        // fragment shader normalizes it.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(item.model));
        glUniformMatrix4fv(u.model, 1, GL_FALSE, glm::value_ptr(item.model));
        glUniformMatrix3fv(u.normalMatrix, 1, GL_FALSE, glm::value_ptr(normalMatrix));
        const Color c = mr.material.drawColor();
        glUniform4f(u.color, c.r, c.g, c.b, c.a);
        // The shape decides the gloss, not the material: every sphere is glossy and nothing else
        // is.
        const float gloss = mr.mesh == Mesh::Sphere ? 1.0f : 0.0f;
        if (gloss != lastGloss) {
            glUniform1f(u.gloss, gloss);
            lastGloss = gloss;
        }
        const std::string& texture = mr.material.mainTexture();
        if (texture.empty()) {
            glUniform1f(u.textured, 0.0f);
        } else {
            glBindTexture(GL_TEXTURE_2D, textures.Get(texture));
            glUniform1f(u.textured, 1.0f);
        }
        glBindVertexArray(mesh.vao);
        glDrawElements(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr);
    }

    // The transparent meshes over the scene, farthest first (the list's order): blended with
    // premultiplied alpha, depth tested without writing it, so nearer badges cover farther ones
    // and nothing cuts holes in what stands behind them.
    void DrawBlended() {
        if (list.blended().empty()) {
            return;
        }
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        // Lets a transparent mesh at exactly the depth already stored still pass, which GL_LESS
        // would reject.
        glDepthFunc(GL_LEQUAL);
        bool culling = false;
        glDisable(GL_CULL_FACE);
        // Neither value can equal -1, so the first mesh sets both uniforms whatever the passes
        // before left in them.
        float lastGloss = -1.0f;
        float lastBlend = -1.0f;
        for (const DrawList::Item& item : list.blended()) {
            // Picks the shader's blended kind: 2 skips the lighting and keeps only texture, colour
            // and fog, 1 is lit like an opaque mesh.
            const float blend = item.renderer->unlit ? 2.0f : 1.0f;
            if (blend != lastBlend) {
                glUniform1f(u.blend, blend);
                lastBlend = blend;
            }
            DrawMesh(item, culling, lastGloss);
        }
        glUniform1f(u.blend, 0.0f);
        glDisable(GL_CULL_FACE);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }

    // The gradient behind the scene, on the far plane where no mesh was drawn.
    void DrawSky(const glm::mat4& view, const glm::mat4& projection, const Color& zenith, const Color& horizon,
                 float horizonLift) {
        glEnable(GL_DEPTH_TEST);
        // The sky lies at depth 1, the very value the buffer was cleared to, so GL_LESS would
        // reject it everywhere.
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(skyProgram);
        const glm::mat4 inverseProjection = glm::inverse(projection);
        // The 3 × 3 part of the view matrix turns the world's up without moving it, which puts it
        // in the same space as the shader's rays.
        const glm::vec3 up = glm::mat3(view) * glm::vec3(0.0f, 1.0f, 0.0f);
        glUniformMatrix4fv(sky.inverseProjection, 1, GL_FALSE, glm::value_ptr(inverseProjection));
        glUniform3f(sky.up, up.x, up.y, up.z);
        glUniform1f(sky.horizonLift, horizonLift);
        glUniform3f(sky.zenith, zenith.r, zenith.g, zenith.b);
        glUniform3f(sky.horizon, horizon.r, horizon.g, horizon.b);
        glBindVertexArray(skyVao);
        // Vertex ids 0, 1 and 2 become the corners (-1, -1), (3, -1) and (-1, 3). This one
        // triangle covers the whole viewport, with no diagonal seam inside it.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }

    // Draws one frame up to the copy into the window's back buffer; swapping is left to the
    // caller. A null camera means a frame with only UI.
    void Draw(const Engine& engine, const Camera* camera) {
        const QualityPreset quality = Quality::Current();
        const int windowW = window.drawableWidth();
        const int windowH = window.drawableHeight();
        // A window without area, as when minimised, has nothing to draw on. The last picture stays
        // as it was and can still be read.
        if (windowW <= 0 || windowH <= 0) {
            return;
        }
        // A 540 × 960 window at a scale of 0.75 gives a 405 × 720 scene. At least one pixel is
        // kept, since a framebuffer without area is not complete.
        const int w =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(windowW) * quality.renderScale)));
        const int h =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(windowH) * quality.renderScale)));
        if (!EnsureTarget(w, h, quality.msaaSamples)) {
            return;
        }
        const GLuint drawFbo = target.msaaFbo != 0 ? target.msaaFbo : target.fbo;
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
        if (camera != nullptr) {
            DrawScene(engine, *camera, w, h, quality);
        } else {
            // A screen with only UI: a black picture under it.
            glViewport(0, 0, w, h);
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            lastDraws = 0;
        }

        // Samples can only be resolved between rectangles of the same size, so this copy comes
        // first and any stretching is done from the resolved picture.
        if (target.msaaFbo != 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target.msaaFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // The UI at the window's resolution: on the scene's own picture when that is window-sized,
        // else on the window-sized frame the scene is stretched onto.
        shown = &target;
        // If the window-sized frame cannot be made, shown stays on the scene's target: the UI is
        // then drawn at the scene's resolution and stretched with it by the last blit.
        if ((w != windowW || h != windowH) && EnsureFrame(windowW, windowH)) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.fbo);
            glBlitFramebuffer(0, 0, w, h, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            shown = &frame;
        }
        DrawUi(engine, shown->fbo, shown->width, shown->height);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, shown->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // At equal sizes each pixel is copied exactly; linear filtering is for the fallback in
        // which the scene-sized picture is stretched to the window.
        glBlitFramebuffer(0, 0, shown->width, shown->height, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT,
                          shown->width == windowW && shown->height == windowH ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawn = true;
    }
};

// Building needs a GL context, so a window that is not open leaves the renderer not ready, and its
// render calls then do nothing.
GlRenderer::GlRenderer(Window& window) : impl_(std::make_unique<Impl>(window)) {
    impl_->ready = window.IsOpen() && impl_->Build();
    // A font source that is already installed is kept; the default one is made only when there is
    // none.
    if (impl_->ready && FontSource::Global() == nullptr) {
        FontSource::SetGlobal(TtfFontSource::CreateDefault(Resources::Global()));
    }
}

// Deleting GL objects needs the window's context, so the renderer should go before its window
// closes; after that the calls are skipped. Names still 0 from a build that stopped early are
// ignored by GL.
GlRenderer::~GlRenderer() {
    if (!impl_->window.IsOpen()) {
        return;
    }
    impl_->target.Release();
    impl_->frame.Release();
    for (GpuMesh& m : impl_->meshes) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    glDeleteProgram(impl_->program);
    impl_->particles.Release();
    glDeleteProgram(impl_->skyProgram);
    glDeleteVertexArrays(1, &impl_->skyVao);
    glDeleteProgram(impl_->uiProgram);
    glDeleteVertexArrays(1, &impl_->uiVao);
    glDeleteBuffers(1, &impl_->uiVbo);
}

bool GlRenderer::IsReady() const {
    return impl_->ready;
}

int GlRenderer::lastDrawCount() const {
    return impl_->lastDraws;
}

int GlRenderer::lastUiDrawCount() const {
    return impl_->lastUiDraws;
}

void GlRenderer::Render(const Engine& engine, const Camera& camera) {
    if (!impl_->ready) {
        return;
    }
    impl_->Draw(engine, &camera);
    // Without present the frame stays offscreen for ReadPixels and the window is not swapped.
    if (present) {
        impl_->window.Swap();
    }
}

// For screens without a scene: the UI is drawn over black, and the mesh draw count becomes 0.
void GlRenderer::RenderWithoutCamera(const Engine& engine) {
    if (!impl_->ready) {
        return;
    }
    impl_->Draw(engine, nullptr);
    if (present) {
        impl_->window.Swap();
    }
}

// The scene's size after the render scale, which can be smaller than the window. It is 0 before
// the first frame and after the target could not be made.
int GlRenderer::sceneWidth() const {
    return impl_->target.width;
}

int GlRenderer::sceneHeight() const {
    return impl_->target.height;
}

// Gives the last drawn picture as RGBA, 4 bytes a pixel, top row first, UI included. On false the
// caller's buffer and sizes are left untouched.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    // The fbo can be 0 after an earlier successful frame: a failed remake releases the target that
    // shown still points at.
    if (!impl_->ready || !impl_->drawn || impl_->shown == nullptr || impl_->shown->fbo == 0) {
        return false;
    }
    const Target& t = *impl_->shown;
    width = t.width;
    height = t.height;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // GL returns the bottom row first, so rows are copied in reverse: in a picture 3 rows
        // high, row 0 comes from row 2.
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row,
                    &rgba[static_cast<size_t>(y) * row]);
    }
    return true;
}

// Saves the picture of the last frame and draws nothing itself. Every failure is logged with the
// path.
bool GlRenderer::Screenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    if (!ReadPixels(rgba, w, h)) {
        Log::Error("Screenshot " + path + " not taken: nothing has been drawn yet");
        return false;
    }
    // The window shows the frame opaque; so does the picture.
    for (size_t i = 3; i < rgba.size(); i += 4) {
        rgba[i] = 255;
    }
    // The surface borrows the pixels of rgba without copying them, so rgba must outlive it. The
    // format names the channels from the high byte of a 32-bit value, which on a little-endian
    // machine is R, G, B, A in memory.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        Log::Error("Screenshot " + path + " not taken: " + SDL_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        Log::Error("Screenshot " + path + " cannot be written: " + IMG_GetError());
    }
    return ok;
}

} // namespace engine
