#include "backends/gl/GlRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/DisplaySurface.h"
#include "engine/render/DrawList.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Light.h"
#include "engine/render/MeshData.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/UiDrawList.h"
#include "engine/render/WorldBend.h"
#include "backends/gl/GlApi.h"
#include "backends/gl/GlParticles.h"
#include "backends/gl/GlShader.h"
#include "backends/gl/GlyphAtlas.h"
#include "backends/gl/PictureAtlas.h"
#include "backends/gl/TextureCache.h"
#include "engine/ui/FontFaces.h"

namespace engine {

namespace {

using gl::kDesktopVersion;
using gl::kGlesVersion;

// The values every mesh of a frame shares, in one uniform buffer written once a frame (std140:
// every member a whole vec4 or mat4).
constexpr const char* kFrameBlock = R"(
layout(std140) uniform Frame {
    mat4 uView;
    mat4 uProjection;
    // xy: the sideways and vertical bend, already times the bend scale.
    vec4 uBend;
    // The direction the light travels, in world space.
    vec4 uLightDirection;
    vec4 uLightColor;
    vec4 uAmbient;
    // x: fog start, y: fog end.
    vec4 uFog;
    vec4 uFogColor;
    vec4 uCameraPosition;
};
)";

// The meshes are drawn instanced: a batch of members that share a mesh, a texture and a shading
// variant is one draw, each member's model matrix and colour an instance attribute.
constexpr const char* kVertexShader = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aColor;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
#if VERTEX_LIGHT
// The light on the front and on the back of the face: worked out per vertex, the same as per pixel
// on the flat faces of boxes, wedges and planes (a directional light, no highlight) and as good as
// on the gently curved cylinders; the balls (GLOSS) keep theirs per pixel.
out vec3 vLitFront;
out vec3 vLitBack;
#endif
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec4 view = uView * world;
    // The view looks down -z: the distance ahead is -z, nothing behind the camera bends.
    float d = max(-view.z, 0.0);
    view.xy += uBend.xy * (d * d);
    vDistance = length(view.xyz);
    // The normal matrix up to its scale: the cofactors of the model's 3 x 3 (the fragment shader
    // normalises), turned round for a mirroring model.
    vec3 a = aModel0.xyz;
    vec3 b = aModel1.xyz;
    vec3 c = aModel2.xyz;
    float mirrored = dot(a, cross(b, c)) < 0.0 ? -1.0 : 1.0;
    vNormal = mat3(cross(b, c), cross(c, a), cross(a, b)) * aNormal * mirrored;
#if VERTEX_LIGHT
    vec3 n = normalize(vNormal);
    float facing = dot(n, -uLightDirection.xyz);
    // Soft fill: faces turned to the sky get a little more of the ambient than those facing down.
    vLitFront = uAmbient.rgb * (0.8 + 0.35 * n.y) + uLightColor.rgb * max(facing, 0.0);
    vLitBack = uAmbient.rgb * (0.8 - 0.35 * n.y) + uLightColor.rgb * max(-facing, 0.0);
#endif
    vUv = aUv;
    vColor = aColor;
    gl_Position = uProjection * view;
}
)";

// Shading variants, fixed when a program is built (GlRenderer picks one per batch), so no pixel
// pays for a branch it does not take:
//   TEXTURED   the colour times the material's texture
//   ALPHA_CUT  texels under half alpha are cut out (only textures with clear parts: a discard
//              anywhere in the shader costs the early depth test)
//   GLOSS      a highlight and a rim (the balls)
//   FOG        linear fog to uFogColor
//   DECAL      1: a blob shadow (a soft dark disc), 2: a ground ring (a soft ring in the colour),
//              3: a box shadow (a soft dark rectangle), blended over what is under them
//   BLEND      1: blended by its alpha (premultiplied out), 2: the same unlit (a picture)
constexpr const char* kFragmentShader = R"(
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in float vDistance;
#if VERTEX_LIGHT
in vec3 vLitFront;
in vec3 vLitBack;
#endif
uniform sampler2D uTexture;
layout(location = 0) out vec4 fragColor;
void main() {
    float visible = 1.0;
#if FOG
    visible = clamp((uFog.y - vDistance) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
#endif
#if DECAL
    float r = length(vUv - 0.5) * 2.0;
#if DECAL == 3
    vec2 edge = abs(vUv - 0.5) * 2.0;
    float a = (1.0 - smoothstep(0.55, 1.0, edge.x)) * (1.0 - smoothstep(0.55, 1.0, edge.y));
#elif DECAL == 2
    float a = smoothstep(0.5, 0.72, r) * (1.0 - smoothstep(0.78, 1.0, r));
#else
    float a = 1.0 - smoothstep(0.25, 1.0, r);
#endif
    fragColor = vec4(vColor.rgb, a * vColor.a * visible);
#else
#if BLEND
    vec4 base = vec4(vColor.rgb * vColor.a, vColor.a);
#else
    vec4 base = vColor;
#endif
#if TEXTURED
    vec4 texel = texture(uTexture, vUv);
#if ALPHA_CUT
    // The opaque pass cuts a picture's clear parts out (the digits over the racers).
    if (texel.a < 0.5) {
        discard;
    }
#endif
    base *= texel;
#endif
#if BLEND == 2
    // A picture right at the lens (the badge of a ball passing under the camera) fades out
    // instead of covering the view.
    base *= clamp((vDistance - 4.0) * 0.5, 0.0, 1.0);
    fragColor = vec4(mix(uFogColor.rgb * base.a, base.rgb, visible), base.a);
#else
#if VERTEX_LIGHT
    vec3 lit = base.rgb * (gl_FrontFacing ? vLitFront : vLitBack);
#else
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) {
        n = -n;
    }
    vec3 toLight = -uLightDirection.xyz;
    float lambert = max(dot(n, toLight), 0.0);
    // Soft fill: faces turned to the sky get a little more of the ambient than those facing down.
    vec3 fill = uAmbient.rgb * (0.8 + 0.35 * n.y);
    vec3 lit = base.rgb * (fill + uLightColor.rgb * lambert);
#if GLOSS
    vec3 toEye = normalize(uCameraPosition.xyz - vWorld);
    vec3 halfway = normalize(toLight + toEye);
    float highlight = pow(max(dot(n, halfway), 0.0), 48.0) * step(0.0, lambert);
    float rim = pow(1.0 - max(dot(n, toEye), 0.0), 3.0);
    lit += uLightColor.rgb * (0.55 * highlight) + (uAmbient.rgb + 0.25) * (0.35 * rim);
#endif
#endif
#if BLEND
    // Premultiplied, the fog covers only what the picture covers.
    fragColor = vec4(mix(uFogColor.rgb * base.a, lit, visible), base.a);
#else
    fragColor = vec4(mix(uFogColor.rgb, lit, visible), base.a);
#endif
#endif
#endif
}
)";

// The sky: one triangle over the whole viewport, behind everything. Each pixel's view ray is
// turned back into the world to find how far above the horizon it looks; the vertical bend lifts
// or drops the horizon as it does the far end of the road (uHorizonLift: the bend's slope at the
// distance where the world ends).
constexpr const char* kSkyVertexShader = R"(
uniform mat4 uInverseProjection;
uniform float uHorizonLift;
// Turns a view direction into the world's.
uniform mat3 uViewToWorld;
// The corner's view ray, as far ahead as it is long, turned into the world: linear over the
// screen, so it interpolates.
out vec3 vWorldRay;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vec2 ndc = corner * 2.0 - 1.0;
    vec4 ray = uInverseProjection * vec4(ndc, 1.0, 1.0);
    vec3 dir = ray.xyz / ray.w;
    float ahead = max(-dir.z, 0.0001);
    vWorldRay = uViewToWorld * vec3(dir.x / ahead, dir.y / ahead - uHorizonLift, -1.0);
    // On the far plane: only the pixels no mesh covered pass the depth test.
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

constexpr const char* kSkyFragmentShader = R"(
in vec3 vWorldRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
// The camera's place in the world.
uniform vec3 uEye;
// The clouds' colour: the tint lifted towards white as far as the sky is bright.
uniform vec3 uCloudColor;
// How much of the sky the clouds cover (0: a clear sky, no clouds drawn).
uniform float uClouds;
layout(location = 0) out vec4 fragColor;

// Clouds: soft value noise on a layer high over the world, drifting past as the camera moves,
// thinning out into the haze at the horizon. White in a bright sky, faint and dark in a night one.
// The noise (three octaves) is read from a tiling texture made once (CloudNoise below): one read a
// pixel where working it out here cost a dozen hashes, which a software GL pays for every sky pixel.
uniform sampler2D uCloudNoise;
// `up`: how far above the horizon the ray looks (the sine of its elevation).
vec3 addClouds(vec3 sky, vec3 world, float up) {
    if (uClouds <= 0.0 || up <= 0.01) {
        return sky;
    }
    vec2 p = world.xz / world.y * 1.1 + uEye.xz * 0.003;
    float n = texture(uCloudNoise, p * (1.0 / float(CLOUD_PERIOD))).r;
    float edge = 0.8 - 0.5 * uClouds;
    float cover = smoothstep(edge, edge + 0.24, n) * smoothstep(0.03, 0.2, up);
    // A shaded underside where the cloud is thickest.
    vec3 cloud = uCloudColor * (1.0 - 0.12 * smoothstep(0.7, 0.9, n));
    return mix(sky, cloud, 0.92 * cover);
}

void main() {
    float up = vWorldRay.y * inversesqrt(dot(vWorldRay, vWorldRay));
    // A thin bright band at the horizon, then the tint deepens towards the top.
    float t = smoothstep(0.0, 0.25, up);
    fragColor = vec4(addClouds(mix(uHorizon, uZenith, sqrt(t)), vWorldRay, up), 1.0);
}
)";

// The clouds' noise as a tiling picture: value noise (smoothly interpolated hashes of a lattice) in
// three octaves, the first `kCloudPeriod` lattice cells across the tile, each next twice as fine and
// weaker (0.5, 0.3, 0.2). The sky shader reads it with one filtered, repeating read.
constexpr int kCloudPeriod = 8;
constexpr int kCloudTexels = 256;

std::vector<std::uint8_t> CloudNoise() {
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
        float fx = x - static_cast<float>(ix);
        float fy = y - static_cast<float>(iy);
        fx = fx * fx * (3.0f - 2.0f * fx);
        fy = fy * fy * (3.0f - 2.0f * fy);
        const auto at = [&](int i, int j) {
            return hash((i % period + period) % period, (j % period + period) % period, seed);
        };
        const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * fx;
        const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * fx;
        return top + (bottom - top) * fy;
    };
    std::vector<std::uint8_t> texels(static_cast<size_t>(kCloudTexels) * kCloudTexels);
    for (int j = 0; j < kCloudTexels; ++j) {
        for (int i = 0; i < kCloudTexels; ++i) {
            const float u = (static_cast<float>(i) + 0.5f) / kCloudTexels;
            const float v = (static_cast<float>(j) + 0.5f) / kCloudTexels;
            const float n = 0.5f * octave(u, v, kCloudPeriod, 1) + 0.3f * octave(u, v, 2 * kCloudPeriod, 2) +
                            0.2f * octave(u, v, 4 * kCloudPeriod, 3);
            texels[static_cast<size_t>(j) * kCloudTexels + static_cast<size_t>(i)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(n, 0.0f, 1.0f) * 255.0f));
        }
    }
    return texels;
}

// Edge smoothing: the scene's picture onto the window-sized one, stretched where the scene is
// smaller (STRETCH), its stair-stepped edges blended along their direction. Five texels are read
// (the pixel and its four neighbours); where their luma differs enough, the edge runs across the
// axis whose second difference is larger, and the pixel is averaged with its two neighbours along
// the edge: a straight edge keeps its neighbours' colour (no blur), a stair step takes a share of
// the next step's. No filtered reads (they cost a software GL several unfiltered ones each).
constexpr const char* kSmoothVertexShader = R"(
out vec2 vUv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kSmoothFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uScene;
// The scene picture's size in texels.
uniform vec2 uSize;
layout(location = 0) out vec4 fragColor;
float Luma(vec3 c) {
    return dot(c, vec3(0.299, 0.587, 0.114));
}
void main() {
    ivec2 at = ivec2(vUv * uSize);
    ivec2 last = ivec2(uSize) - 1;
    vec3 middle = texelFetch(uScene, at, 0).rgb;
    vec3 north = texelFetch(uScene, clamp(at + ivec2(0, 1), ivec2(0), last), 0).rgb;
    vec3 south = texelFetch(uScene, clamp(at - ivec2(0, 1), ivec2(0), last), 0).rgb;
    vec3 east = texelFetch(uScene, clamp(at + ivec2(1, 0), ivec2(0), last), 0).rgb;
    vec3 west = texelFetch(uScene, clamp(at - ivec2(1, 0), ivec2(0), last), 0).rgb;
    float m = Luma(middle);
    float n = Luma(north);
    float s = Luma(south);
    float e = Luma(east);
    float w = Luma(west);
    float lo = min(m, min(min(n, s), min(e, w)));
    float hi = max(m, max(max(n, s), max(e, w)));
#if STRETCH
    // The scene is smaller than the window: flat parts are stretched smoothly too.
    middle = texture(uScene, vUv).rgb;
#endif
    fragColor = vec4(middle, 1.0);
    // Most pixels are flat: they stay as they are.
    if (hi - lo >= max(0.05, hi * 0.125)) {
        bool acrossY = abs(n + s - 2.0 * m) >= abs(e + w - 2.0 * m);
        vec3 along = acrossY ? east + west : north + south;
        fragColor.rgb = (middle + along) * (1.0 / 3.0);
    }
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
    glm::vec2 position;
    glm::vec2 uv;
    glm::vec4 color;
};

using gl::Link;

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei count = 0;
    bool twoSided = false;
};

// Shading variant bits: the defines of kFragmentShader a program is built with.
enum Variant : unsigned {
    kTextured = 1,
    kAlphaCut = 2,
    kGloss = 4,
    kFog = 8,
    kShadowDecal = 16,
    kRingDecal = 32,
    kBoxDecal = 64,
    kBlend = 128,
    kUnlit = 256,
};
constexpr unsigned kDecal = kShadowDecal | kRingDecal | kBoxDecal;
constexpr int kVariantCount = 512;

// The passes of a frame's batches, in the order they are drawn.
enum class Pass { Opaque, Decals, Blended };

Pass PassOf(unsigned variant) {
    return (variant & kBlend) != 0 ? Pass::Blended : (variant & kDecal) != 0 ? Pass::Decals : Pass::Opaque;
}

// The meshes on the GPU: the built-in kinds by their number, then the sphere's lighter levels of
// detail for balls far away.
constexpr int kSphereMid = kMeshKindCount;
constexpr int kSphereFar = kMeshKindCount + 1;
constexpr int kGpuMeshCount = kMeshKindCount + 2;

// The Frame block as the GPU takes it (std140).
struct FrameBlock {
    glm::mat4 view;
    glm::mat4 projection;
    glm::vec4 bend;
    glm::vec4 lightDirection;
    glm::vec4 lightColor;
    glm::vec4 ambient;
    glm::vec4 fog;
    glm::vec4 fogColor;
    glm::vec4 cameraPosition;
};

// One member of a batch as the GPU takes it: the instance attributes.
struct Instance {
    glm::mat4 model;
    glm::vec4 color;
};

struct Target {
    int width = 0;
    int height = 0;
    int samples = 0;
    GLuint msaaFbo = 0;
    GLuint msaaColor = 0;
    GLuint msaaDepth = 0;
    GLuint fbo = 0; // the resolved picture
    GLuint color = 0;
    GLuint depth = 0;
    // The resolved picture's colour as a texture (the scene's target), which the edge smoothing
    // pass reads; else `color` is a renderbuffer.
    GLuint colorTexture = 0;

    void Release() {
        glDeleteFramebuffers(1, &msaaFbo);
        glDeleteRenderbuffers(1, &msaaColor);
        glDeleteRenderbuffers(1, &msaaDepth);
        glDeleteFramebuffers(1, &fbo);
        glDeleteRenderbuffers(1, &color);
        glDeleteTextures(1, &colorTexture);
        glDeleteRenderbuffers(1, &depth);
        *this = Target{};
    }
};

} // namespace

struct GlRenderer::Impl {
    explicit Impl(DisplaySurface& w) : window(w), textures(Resources::Global()) {}

    DisplaySurface& window;
    TextureCache textures;
    const char* version = kDesktopVersion;
    // The mesh programs by variant, built the first time a batch asks (0 until then).
    std::array<GLuint, kVariantCount> programs{};
    std::array<bool, kVariantCount> programFailed{};
    std::array<GpuMesh, kGpuMeshCount> meshes{};
    GLuint frameUbo = 0;
    // The frame's instances, written once a frame; the GL buffer only grows.
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    std::vector<Instance> instances;
    // A run of instances drawn with one call.
    struct Batch {
        unsigned variant;
        int mesh;
        GLuint texture;
        int first;
        int count;
        // How far ahead its nearest member is (opaque batches are drawn nearest first).
        float nearest = 0.0f;
    };
    std::vector<Batch> batches;
    // The draw list's items in the order they are drawn: by batch, nearest first within one.
    struct Sorted {
        std::uint64_t key;
        float depth;
        std::uint32_t item;
    };
    std::vector<Sorted> order;
    Target target;
    // The window-sized picture the UI is drawn on when the scene's target is smaller (a quality
    // level below full render scale): the scene is stretched onto it first, so texts and pictures
    // keep the window's full resolution. It is what the window shows and screenshots read.
    Target frame;
    const Target* shown = nullptr;
    DrawList list;
    UiDrawList ui;
    GlyphAtlas glyphs;
    std::unique_ptr<PictureAtlas> pictures; // made once the context is known to work
    std::vector<UiGpuVertex> uiVertices;
    std::vector<GLuint> uiTextures;
    GLuint skyProgram = 0;
    GLuint skyVao = 0;
    GLuint cloudNoise = 0;
    GlParticles particles;
    struct SkyUniforms {
        GLint inverseProjection, horizonLift, zenith, horizon, viewToWorld, eye, clouds, cloudColor;
    } sky{};
    // The edge smoothing programs: [1] stretches a smaller scene.
    struct SmoothProgram {
        GLuint program = 0;
        GLint size = -1;
    };
    std::array<SmoothProgram, 2> smooth{};
    GLuint uiProgram = 0;
    GLuint uiVao = 0;
    GLuint uiVbo = 0;
    size_t uiCapacity = 0;
    GLint uiScreen = -1;
    GLint uiTexture = -1;
    int lastUiDraws = 0;
    bool ready = false;
    bool drawn = false;
    int lastDraws = 0;
    long lastTriangles = 0;

    bool Build() {
        version = window.isGles() ? kGlesVersion : kDesktopVersion;
        // The plain variant proves the mesh shaders build on this GL; the rest follow on demand.
        if (Program(0) == 0) {
            return false;
        }
        glGenBuffers(1, &frameUbo);
        glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
        glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
        glBindBuffer(GL_UNIFORM_BUFFER, 0);
        glGenBuffers(1, &instanceVbo);
        for (int k = 0; k < kMeshKindCount; ++k) {
            const auto kind = static_cast<Mesh>(k);
            Upload(k, MeshData::Build(kind), kind == Mesh::Quad);
        }
        Upload(kSphereMid, MeshData::Sphere(16, 10), false);
        Upload(kSphereFar, MeshData::Sphere(12, 8), false);
        const std::string skyPrelude =
            std::string(version) + "#define CLOUD_PERIOD " + std::to_string(kCloudPeriod) + "\n";
        skyProgram = Link(skyPrelude.c_str(), kSkyVertexShader, kSkyFragmentShader);
        if (skyProgram == 0) {
            return false;
        }
        glUseProgram(skyProgram);
        glUniform1i(glGetUniformLocation(skyProgram, "uCloudNoise"), 1);
        const std::vector<std::uint8_t> noise = CloudNoise();
        glGenTextures(1, &cloudNoise);
        glBindTexture(GL_TEXTURE_2D, cloudNoise);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kCloudTexels, kCloudTexels, 0, GL_RED, GL_UNSIGNED_BYTE,
                     noise.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glBindTexture(GL_TEXTURE_2D, 0);
        auto atSky = [&](const char* name) { return glGetUniformLocation(skyProgram, name); };
        sky = {atSky("uInverseProjection"), atSky("uHorizonLift"), atSky("uZenith"), atSky("uHorizon"),
               atSky("uViewToWorld"),       atSky("uEye"),         atSky("uClouds"), atSky("uCloudColor")};
        glGenVertexArrays(1, &skyVao);
        for (int stretch = 0; stretch < 2; ++stretch) {
            const std::string prelude =
                std::string(version) + "#define STRETCH " + std::to_string(stretch) + "\n";
            const GLuint p = Link(prelude.c_str(), kSmoothVertexShader, kSmoothFragmentShader);
            if (p == 0) {
                return false;
            }
            glUseProgram(p);
            glUniform1i(glGetUniformLocation(p, "uScene"), 0);
            smooth[stretch] = {p, glGetUniformLocation(p, "uSize")};
        }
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
        ui.Gather(engine);
        lastUiDraws = 0;
        if (ui.items().empty()) {
            return;
        }
        // Every vertex takes its place in its picture's or glyph's atlas region and its colour.
        uiVertices.resize(ui.vertices().size());
        uiTextures.assign(ui.items().size(), 0);
        FontSource* font = FontSource::Global();
        for (size_t i = 0; i < ui.items().size(); ++i) {
            const UiDrawList::Item& item = ui.items()[i];
            PictureAtlas::Region region;
            if (item.kind == UiDrawList::Kind::Image) {
                region = pictures->Get(item.texture != nullptr ? *item.texture : std::string());
            } else {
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
            const glm::vec4 colour(c.r * c.a, c.g * c.a, c.b * c.a, c.a);
            for (int v = item.firstVertex; v < item.firstVertex + item.vertexCount; ++v) {
                const UiVertex& from = ui.vertices()[static_cast<size_t>(v)];
                uiVertices[static_cast<size_t>(v)] = {from.position, region.Map(from.uv), colour};
            }
        }
        pictures->Flush();
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glViewport(0, 0, w, h);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glUseProgram(uiProgram);
        const float screenW = static_cast<float>(std::max(1, engine.screen().width));
        const float screenH = static_cast<float>(std::max(1, engine.screen().height));
        glUniform2f(uiScreen, screenW, screenH);
        glUniform1i(uiTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(uiVao);
        glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
        // The buffer is re-made only to grow: the same storage serves frame after frame.
        if (uiVertices.size() > uiCapacity) {
            uiCapacity = std::max<size_t>({uiVertices.size(), uiCapacity * 2, 1024});
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiCapacity * sizeof(UiGpuVertex)), nullptr,
                         GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiGpuVertex)),
                        uiVertices.data());
        const float sx = static_cast<float>(w) / screenW;
        const float sy = static_cast<float>(h) / screenH;
        auto sameClip = [](const UiDrawList::Item& a, const UiDrawList::Item& b) {
            return a.clipped == b.clipped &&
                   (!a.clipped || (a.clip.x == b.clip.x && a.clip.y == b.clip.y &&
                                   a.clip.width == b.clip.width && a.clip.height == b.clip.height));
        };
        bool scissor = false;
        const auto& items = ui.items();
        for (size_t i = 0; i < items.size();) {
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
                const auto x0 = static_cast<GLint>(std::floor(item.clip.x * sx));
                const auto y0 = static_cast<GLint>(std::floor(item.clip.y * sy));
                const auto x1 = static_cast<GLint>(std::ceil(item.clip.xMax() * sx));
                const auto y1 = static_cast<GLint>(std::ceil(item.clip.yMax() * sy));
                glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
            }
            glBindTexture(GL_TEXTURE_2D, uiTextures[i]);
            const int first = item.firstVertex;
            const int count = items[end - 1].firstVertex + items[end - 1].vertexCount - first;
            glDrawArrays(GL_TRIANGLES, first, count);
            ++lastUiDraws;
            i = end;
        }
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    // The mesh program of a shading variant, built and set up the first time it is asked for; 0
    // when it does not build (logged once).
    GLuint Program(unsigned variant) {
        GLuint& program = programs[variant];
        if (program != 0 || programFailed[variant]) {
            return program;
        }
        const auto define = [&](const char* name, unsigned value) {
            return std::string("#define ") + name + " " + std::to_string(value) + "\n";
        };
        const std::string prelude =
            version + define("TEXTURED", (variant & kTextured) != 0 ? 1 : 0) +
            define("ALPHA_CUT", (variant & kAlphaCut) != 0 ? 1 : 0) +
            define("GLOSS", (variant & kGloss) != 0 ? 1 : 0) + define("FOG", (variant & kFog) != 0 ? 1 : 0) +
            define("DECAL", (variant & kBoxDecal) != 0      ? 3
                            : (variant & kRingDecal) != 0   ? 2
                            : (variant & kShadowDecal) != 0 ? 1
                                                            : 0) +
            define("BLEND", (variant & kBlend) == 0   ? 0
                            : (variant & kUnlit) != 0 ? 2
                                                      : 1) +
            define("VERTEX_LIGHT", (variant & (kGloss | kDecal | kUnlit)) == 0 ? 1 : 0);
        program = Link(prelude.c_str(), kVertexShader, kFragmentShader, kFrameBlock);
        if (program == 0) {
            programFailed[variant] = true;
            return 0;
        }
        glUniformBlockBinding(program, glGetUniformBlockIndex(program, "Frame"), 0);
        glUseProgram(program);
        glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
        return program;
    }

    void Upload(int index, const MeshData& data, bool twoSided) {
        GpuMesh& m = meshes[static_cast<size_t>(index)];
        glGenVertexArrays(1, &m.vao);
        glBindVertexArray(m.vao);
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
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
        // The instance attributes (model columns, colour) point into the instance buffer per batch.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        for (GLuint a = 3; a <= 7; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
        PointInstances(0);
        glBindVertexArray(0);
        m.count = static_cast<GLsizei>(data.indices.size());
        m.twoSided = twoSided;
    }

    // Points the bound mesh's instance attributes at the instance `first` of the instance buffer.
    void PointInstances(int first) const {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const auto stride = static_cast<GLsizei>(sizeof(Instance));
        const size_t base = static_cast<size_t>(first) * sizeof(Instance);
        for (GLuint c = 0; c < 4; ++c) {
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(base + c * sizeof(glm::vec4)));
        }
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, color)));
    }

    // (Re)makes the offscreen target when the window, the render scale or the samples change.
    bool EnsureTarget(int width, int height, int samples) {
        if (target.fbo != 0 && target.width == width && target.height == height &&
            target.samples == samples) {
            return true;
        }
        target.Release();
        target.width = width;
        target.height = height;
        target.samples = samples;
        auto storage = [&](GLuint& rb, int n, GLenum format) {
            glGenRenderbuffers(1, &rb);
            glBindRenderbuffer(GL_RENDERBUFFER, rb);
            if (n > 0) {
                glRenderbufferStorageMultisample(GL_RENDERBUFFER, n, format, width, height);
            } else {
                glRenderbufferStorage(GL_RENDERBUFFER, format, width, height);
            }
        };
        auto attach = [&](GLuint& fbo, GLuint& colour, GLuint& depth, int n) {
            glGenFramebuffers(1, &fbo);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo);
            if (n > 0) {
                storage(colour, n, GL_RGBA8);
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
            } else {
                // The resolved picture is a texture the edge smoothing reads.
                glGenTextures(1, &colour);
                glBindTexture(GL_TEXTURE_2D, colour);
                glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             nullptr);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
                glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
                glBindTexture(GL_TEXTURE_2D, 0);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
            }
            storage(depth, n, GL_DEPTH_COMPONENT24);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        };
        bool ok = attach(target.fbo, target.colorTexture, target.depth, 0);
        if (ok && samples > 0) {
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
            target.Release();
        }
        return ok;
    }

    // The window-sized picture for the UI (colour only), remade when the window's size changes.
    bool EnsureFrame(int width, int height) {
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

    void DrawScene(const Engine& engine, const Camera& camera, int w, int h, const QualityPreset& quality) {
        const glm::vec4 r = camera.pixelRect();
        const float sx = static_cast<float>(w) / static_cast<float>(std::max(1, engine.screen().width));
        const float sy = static_cast<float>(h) / static_cast<float>(std::max(1, engine.screen().height));
        glViewport(static_cast<GLint>(r.x * sx), static_cast<GLint>(r.y * sy), static_cast<GLsizei>(r.z * sx),
                   static_cast<GLsizei>(r.w * sy));

        const RenderSettings& settings = RenderSettings::Global();
        const Color zenith = settings.skyColor();
        glClearColor(zenith.r, zenith.g, zenith.b, 1.0f);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The fog never ends beyond what is drawn: a level that draws less far pulls it in, so
        // nothing pops out of a clear sky.
        const bool fog = settings.fog && quality.fog;
        const float farthest = std::min(quality.drawDistance, camera.farClipPlane);
        float fogEnd = settings.fogEndDistance;
        float fogStart = settings.fogStartDistance;
        if (fog && fogEnd > farthest) {
            fogStart *= farthest / fogEnd;
            fogEnd = farthest;
        }
        const glm::mat4 view = camera.ViewMatrix();
        const glm::mat4 projection = camera.ProjectionMatrix();
        const WorldBend& bend = WorldBend::Instance();
        // Where fog is drawn the horizon is the fog's colour, so the far road melts into the sky.
        const Color horizon = fog ? settings.fogColor : settings.skyHorizonColor();
        const float horizonLift = bend.vertical() * WorldBend::kScale * (fog ? fogEnd : farthest);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Meshes wind counter-clockwise in world space; the view's z flip makes that clockwise.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);

        WriteFrameBlock(engine, camera, view, projection, fogStart, fogEnd);
        list.Gather(engine, camera, quality.drawDistance);
        // A unit of the world one unit ahead spans this many pixels (for the balls' detail).
        const GLsizei viewportHeight = static_cast<GLsizei>(r.w * sy);
        const float pixelsPerUnit =
            projection[3][3] == 0.0f ? projection[1][1] * 0.5f * viewportHeight : 0.0f;
        BuildBatches(camera, fog, pixelsPerUnit);
        UploadInstances();
        glActiveTexture(GL_TEXTURE0);
        lastDraws = 0;
        lastTriangles = 0;
        DrawBatches(Pass::Opaque);
        // The sky after the meshes: only the pixels they left are shaded.
        DrawSky(view, projection, zenith, horizon, horizonLift);
        // The blob shadows and ground rings over the opaque scene: blended, tested against the
        // depth but not writing it, pulled a little towards the eye so the road under them never
        // shows through. Rings come after shadows (over them).
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        DrawBatches(Pass::Decals);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The pictures and see-through meshes, farthest first, premultiplied; then the particles.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        DrawBatches(Pass::Blended);
        lastDraws +=
            particles.Draw(engine,
                           {view, projection, glm::vec2(bend.sideways(), bend.vertical()) * WorldBend::kScale,
                            camera.node().position(), camera.node().forward(),
                            glm::vec3(fogStart, fogEnd, fog ? 1.0f : 0.0f), farthest},
                           textures);
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glBindVertexArray(0);
    }

    // The values all meshes of the frame share, into the uniform buffer (binding 0).
    void WriteFrameBlock(const Engine& engine, const Camera& camera, const glm::mat4& view,
                         const glm::mat4& projection, float fogStart, float fogEnd) {
        const RenderSettings& settings = RenderSettings::Global();
        const WorldBend& bend = WorldBend::Instance();
        FrameBlock block{};
        block.view = view;
        block.projection = projection;
        block.bend = {bend.sideways() * WorldBend::kScale, bend.vertical() * WorldBend::kScale, 0.0f, 0.0f};
        block.lightDirection = {0.0f, -1.0f, 0.0f, 0.0f};
        const Light* light = Light::main();
        if (light != nullptr && &light->node().engine() == &engine) {
            block.lightDirection = glm::vec4(light->node().forward(), 0.0f);
            block.lightColor =
                glm::vec4(light->color.r, light->color.g, light->color.b, 0.0f) * light->intensity;
        }
        block.ambient = {settings.ambientLight.r, settings.ambientLight.g, settings.ambientLight.b, 0.0f};
        block.fog = {fogStart, fogEnd, 0.0f, 0.0f};
        block.fogColor = {settings.fogColor.r, settings.fogColor.g, settings.fogColor.b, 0.0f};
        block.cameraPosition = glm::vec4(camera.node().position(), 1.0f);
        glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
        glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &block);
        glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);
    }

    // How finely a ball is drawn: the full sphere near, lighter ones once its outline is small
    // enough that they differ from it by less than half a pixel.
    static int SphereDetail(const glm::mat4& model, float depth, float pixelsPerUnit) {
        if (pixelsPerUnit <= 0.0f) {
            return static_cast<int>(Mesh::Sphere);
        }
        const float radius =
            0.5f * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                             glm::length(glm::vec3(model[2]))});
        if (depth <= radius) {
            return static_cast<int>(Mesh::Sphere);
        }
        const float pixels = radius * pixelsPerUnit / depth;
        return pixels < 4.0f ? kSphereFar : pixels < 14.0f ? kSphereMid : static_cast<int>(Mesh::Sphere);
    }

    // Sorts the draw list into batches (members sharing a variant, a mesh and a texture; the
    // opaque ones first, nearest first within a batch so the depth test spares hidden pixels) and
    // fills the frame's instances in that order.
    void BuildBatches(const Camera& camera, bool fog, float pixelsPerUnit) {
        const auto& items = list.items();
        const glm::vec3 eye = camera.node().position();
        const glm::vec3 forward = camera.node().forward();
        order.clear();
        for (std::uint32_t i = 0; i < items.size(); ++i) {
            const MeshRenderer& mr = *items[i].renderer;
            const float depth = glm::dot(glm::vec3(items[i].model[3]) - eye, forward);
            unsigned variant = fog ? kFog : 0u;
            int mesh = static_cast<int>(mr.mesh);
            GLuint texture = 0;
            if (mr.blobShadow || mr.groundRing || mr.boxShadow) {
                variant |= mr.groundRing ? kRingDecal : mr.boxShadow ? kBoxDecal : kShadowDecal;
            } else {
                if (const std::string& path = mr.material.mainTexture(); !path.empty()) {
                    texture = textures.Get(path);
                    variant |= kTextured | (textures.HasClearTexels(texture) ? kAlphaCut : 0u);
                }
                if (mr.mesh == Mesh::Sphere) {
                    variant |= kGloss;
                    mesh = SphereDetail(items[i].model, depth, pixelsPerUnit);
                }
            }
            // The decal bits are the highest: decals sort after every opaque batch.
            const std::uint64_t key = (static_cast<std::uint64_t>(variant) << 40) |
                                      (static_cast<std::uint64_t>(mesh) << 32) | texture;
            order.push_back({key, depth, i});
        }
        std::sort(order.begin(), order.end(), [](const Sorted& a, const Sorted& b) {
            return a.key != b.key ? a.key < b.key : a.depth != b.depth ? a.depth < b.depth : a.item < b.item;
        });
        instances.clear();
        batches.clear();
        std::uint64_t lastKey = ~std::uint64_t{0};
        for (const Sorted& s : order) {
            const MeshRenderer& mr = *items[s.item].renderer;
            const Color c = mr.material.drawColor();
            // A blob shadow is black; its material's alpha is how dark.
            const glm::vec4 colour = (mr.blobShadow || mr.boxShadow) && !mr.groundRing
                                         ? glm::vec4(0.0f, 0.0f, 0.0f, c.a)
                                         : glm::vec4(c.r, c.g, c.b, c.a);
            if (s.key != lastKey) {
                lastKey = s.key;
                batches.push_back({static_cast<unsigned>(s.key >> 40), static_cast<int>((s.key >> 32) & 0xff),
                                   static_cast<GLuint>(s.key & 0xffffffffu),
                                   static_cast<int>(instances.size()), 0, s.depth});
            }
            instances.push_back({items[s.item].model, colour});
            ++batches.back().count;
        }
        // The opaque batches (before the decals) nearest first, so what they hide is never shaded:
        // the road before the far ground bands beside and behind it.
        const auto decals = std::find_if(batches.begin(), batches.end(),
                                         [](const Batch& b) { return (b.variant & kDecal) != 0; });
        std::stable_sort(batches.begin(), decals,
                         [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
        AddBlendedBatches(fog, eye, forward, pixelsPerUnit);
    }

    // The transparent meshes after every other batch, in the list's order (farthest first): only
    // neighbours that share a variant, a mesh and a texture go in one draw, so nothing nearer is
    // drawn before something behind it.
    void AddBlendedBatches(bool fog, const glm::vec3& eye, const glm::vec3& forward, float pixelsPerUnit) {
        std::uint64_t lastKey = ~std::uint64_t{0};
        for (const DrawList::Item& item : list.blended()) {
            const MeshRenderer& mr = *item.renderer;
            unsigned variant = kBlend | (fog ? kFog : 0u) | (mr.unlit ? kUnlit : 0u);
            int mesh = static_cast<int>(mr.mesh);
            GLuint texture = 0;
            if (const std::string& path = mr.material.mainTexture(); !path.empty()) {
                texture = textures.Get(path);
                variant |= kTextured;
            }
            if (mr.mesh == Mesh::Sphere) {
                variant |= kGloss;
                mesh = SphereDetail(item.model, glm::dot(glm::vec3(item.model[3]) - eye, forward),
                                    pixelsPerUnit);
            }
            const std::uint64_t key = (static_cast<std::uint64_t>(variant) << 40) |
                                      (static_cast<std::uint64_t>(mesh) << 32) | texture;
            if (key != lastKey) {
                lastKey = key;
                batches.push_back({variant, mesh, texture, static_cast<int>(instances.size()), 0});
            }
            const Color c = mr.material.drawColor();
            instances.push_back({item.model, glm::vec4(c.r, c.g, c.b, c.a)});
            ++batches.back().count;
        }
    }

    // The frame's instances into the instance buffer, in one write before the frame's first draw
    // (so the GL never waits for a draw still reading the buffer); it is re-made only to grow.
    void UploadInstances() {
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        if (instances.size() > instanceCapacity) {
            instanceCapacity = std::max<size_t>({instances.size(), instanceCapacity * 2, 256});
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity * sizeof(Instance)),
                         nullptr, GL_DYNAMIC_DRAW);
        }
        if (!instances.empty()) {
            glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(Instance)),
                            instances.data());
        }
    }

    // The batches of one pass (one-sided meshes culled, but for decals), one draw each.
    void DrawBatches(Pass pass) {
        const bool decals = pass == Pass::Decals;
        GLuint current = 0;
        GLuint bound = ~GLuint{0};
        bool culling = false;
        glDisable(GL_CULL_FACE);
        for (const Batch& b : batches) {
            if (PassOf(b.variant) != pass) {
                continue;
            }
            const GLuint program = Program(b.variant);
            if (program == 0) {
                continue;
            }
            if (program != current) {
                glUseProgram(program);
                current = program;
            }
            const GpuMesh& mesh = meshes[static_cast<size_t>(b.mesh)];
            if (!decals && culling == mesh.twoSided) {
                culling = !mesh.twoSided;
                culling ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            }
            if (b.texture != 0 && b.texture != bound) {
                glBindTexture(GL_TEXTURE_2D, b.texture);
                bound = b.texture;
            }
            glBindVertexArray(mesh.vao);
            PointInstances(b.first);
            glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr, b.count);
            ++lastDraws;
            lastTriangles += static_cast<long>(mesh.count / 3) * b.count;
        }
        glDisable(GL_CULL_FACE);
    }

    // The gradient behind the scene, on the far plane where no mesh was drawn.
    void DrawSky(const glm::mat4& view, const glm::mat4& projection, const Color& zenith,
                 const Color& horizon, float horizonLift) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        glUseProgram(skyProgram);
        const glm::mat4 inverseProjection = glm::inverse(projection);
        glUniformMatrix4fv(sky.inverseProjection, 1, GL_FALSE, glm::value_ptr(inverseProjection));
        glUniform1f(sky.horizonLift, horizonLift);
        glUniform3f(sky.zenith, zenith.r, zenith.g, zenith.b);
        glUniform3f(sky.horizon, horizon.r, horizon.g, horizon.b);
        const glm::mat3 viewToWorld = glm::transpose(glm::mat3(view));
        const glm::vec3 eye = glm::vec3(glm::inverse(view)[3]);
        glUniformMatrix3fv(sky.viewToWorld, 1, GL_FALSE, glm::value_ptr(viewToWorld));
        glUniform3f(sky.eye, eye.x, eye.y, eye.z);
        const Material& skybox = RenderSettings::Global().skybox;
        glUniform1f(sky.clouds, skybox.HasColor("_Clouds") ? skybox.GetColor("_Clouds").a : 0.0f);
        const float light =
            std::clamp((zenith.r * 0.3f + zenith.g * 0.55f + zenith.b * 0.15f) * 1.6f, 0.25f, 1.0f);
        const glm::vec3 cloud =
            glm::mix(glm::vec3(zenith.r, zenith.g, zenith.b), glm::vec3(1.0f), 0.9f * light);
        glUniform3f(sky.cloudColor, cloud.r, cloud.g, cloud.b);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, cloudNoise);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
    }

    void Draw(const Engine& engine, const Camera* camera) {
        const QualityPreset quality = Quality::Current();
        const int windowW = window.drawableWidth();
        const int windowH = window.drawableHeight();
        if (windowW <= 0 || windowH <= 0) {
            return;
        }
        const int w =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(windowW) * quality.renderScale)));
        const int h =
            std::max(1, static_cast<int>(std::lround(static_cast<float>(windowH) * quality.renderScale)));
        if (!EnsureTarget(w, h, quality.msaaSamples)) {
            return;
        }
        if (camera == nullptr) {
            DrawWithoutScene(engine, windowW, windowH);
            return;
        }
        const GLuint drawFbo = target.msaaFbo != 0 ? target.msaaFbo : target.fbo;
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
        DrawScene(engine, *camera, w, h, quality);

        if (target.msaaFbo != 0) {
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target.msaaFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target.fbo);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // The UI at the window's resolution: on the scene's own picture when that is window-sized,
        // else on the window-sized frame the scene is stretched onto; edges are smoothed on the way
        // to that frame where the level asks for it.
        shown = &target;
        if ((quality.smoothEdges || w != windowW || h != windowH) && EnsureFrame(windowW, windowH)) {
            if (quality.smoothEdges) {
                SmoothEdges(w, h);
            } else {
                glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
                glBindFramebuffer(GL_DRAW_FRAMEBUFFER, frame.fbo);
                glBlitFramebuffer(0, 0, w, h, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT, GL_LINEAR);
            }
            shown = &frame;
        }
        DrawUi(engine, shown->fbo, shown->width, shown->height);
        Present(windowW, windowH);
    }

    // A screen with only UI: the UI on black, straight on a window-sized picture (no
    // multisampled target to clear and resolve, no stretch).
    void DrawWithoutScene(const Engine& engine, int windowW, int windowH) {
        lastDraws = 0;
        lastTriangles = 0;
        shown = &target;
        if (target.width != windowW || target.height != windowH) {
            if (!EnsureFrame(windowW, windowH)) {
                return;
            }
            shown = &frame;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, shown->fbo);
        glViewport(0, 0, windowW, windowH);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawUi(engine, shown->fbo, shown->width, shown->height);
        Present(windowW, windowH);
    }

    // The scene's picture onto the window-sized frame through the edge smoothing pass.
    void SmoothEdges(int sceneW, int sceneH) {
        glBindFramebuffer(GL_FRAMEBUFFER, frame.fbo);
        glViewport(0, 0, frame.width, frame.height);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        const SmoothProgram& p = smooth[sceneW != frame.width || sceneH != frame.height ? 1 : 0];
        glUseProgram(p.program);
        glUniform2f(p.size, static_cast<float>(sceneW), static_cast<float>(sceneH));
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, target.colorTexture);
        glBindVertexArray(skyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // The shown picture onto the window.
    void Present(int windowW, int windowH) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, shown->fbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, shown->width, shown->height, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT,
                          shown->width == windowW && shown->height == windowH ? GL_NEAREST : GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawn = true;
    }
};

GlRenderer::GlRenderer(DisplaySurface& window) : impl_(std::make_unique<Impl>(window)) {
    impl_->ready = window.IsOpen() && impl_->Build();
    if (impl_->ready && FontSource::Global() == nullptr) {
        FontSource::SetGlobal(CreateDefaultFontSource(Resources::Global()));
    }
}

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
    for (GLuint p : impl_->programs) {
        glDeleteProgram(p);
    }
    glDeleteBuffers(1, &impl_->frameUbo);
    glDeleteBuffers(1, &impl_->instanceVbo);
    impl_->particles.Release();
    glDeleteProgram(impl_->skyProgram);
    for (const auto& p : impl_->smooth) {
        glDeleteProgram(p.program);
    }
    glDeleteVertexArrays(1, &impl_->skyVao);
    glDeleteTextures(1, &impl_->cloudNoise);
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

long GlRenderer::lastTriangleCount() const {
    return impl_->lastTriangles;
}

int GlRenderer::lastUiDrawCount() const {
    return impl_->lastUiDraws;
}

void GlRenderer::Render(const Engine& engine, const Camera& camera) {
    if (!impl_->ready) {
        return;
    }
    impl_->Draw(engine, &camera);
    if (present) {
        impl_->window.Swap();
    }
}

void GlRenderer::RenderWithoutCamera(const Engine& engine) {
    if (!impl_->ready) {
        return;
    }
    impl_->Draw(engine, nullptr);
    if (present) {
        impl_->window.Swap();
    }
}

int GlRenderer::sceneWidth() const {
    return impl_->target.width;
}

int GlRenderer::sceneHeight() const {
    return impl_->target.height;
}

bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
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
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row,
                    &rgba[static_cast<size_t>(y) * row]);
    }
    return true;
}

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
    std::string error;
    const bool ok = WritePngFile(path, rgba, w, h, &error);
    if (!ok) {
        Log::Error("Screenshot " + path + " cannot be written: " + error);
    }
    return ok;
}

} // namespace engine
