#include "backends/gl/GlRenderer.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "backends/gl/GlApi.h"
#include "backends/gl/GlBatches.h"
#include "backends/gl/GlEdgePass.h"
#include "backends/gl/GlFrameStats.h"
#include "backends/gl/GlParticles.h"
#include "backends/gl/GlShader.h"
#include "backends/gl/GlShaderSources.h"
#include "backends/gl/GlSkyPass.h"
#include "backends/gl/GlTargets.h"
#include "backends/gl/GlUiPass.h"
#include "backends/gl/GlyphAtlas.h"
#include "backends/gl/PictureAtlas.h"
#include "backends/gl/TextureCache.h"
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
#include "engine/ui/FontFaces.h"

namespace engine {

namespace {

using gl::EnsureSceneTarget;
using gl::GlBatches;
using gl::GlEdgePass;
using gl::GlSkyPass;
using gl::GlTarget;
using gl::Instance;
using gl::kAlphaCut;
using gl::kBlend;
using gl::kBoxDecal;
using gl::kDecal;
using gl::kDesktopVersion;
using gl::kFog;
using gl::kFrameBlock;
using gl::kGlesVersion;
using gl::kGloss;
using gl::kGpuMeshCount;
using gl::kMeshFragment;
using gl::kMeshVertex;
using gl::kRingDecal;
using gl::kShadowDecal;
using gl::kSphereFar;
using gl::kSphereMid;
using gl::kTextured;
using gl::kUnlit;
using gl::kVariantCount;
using gl::Pass;
using gl::PassOf;

using gl::Link;

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei count = 0;
    bool twoSided = false;
};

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

} // namespace

struct GlRenderer::Impl {
    explicit Impl(DisplaySurface& w) : window(w), textures(Resources::Global()), uiPass(textures) {}

    DisplaySurface& window;
    TextureCache textures;
    GlUiPass uiPass;
    const char* version = kDesktopVersion;
    // The mesh programs by variant, built the first time a batch asks (0 until then).
    std::array<GLuint, kVariantCount> programs{};
    std::array<bool, kVariantCount> programFailed{};
    std::array<GpuMesh, kGpuMeshCount> meshes{};
    GLuint frameUbo = 0;
    // The frame's instances, written once a frame; the GL buffer only grows.
    GLuint instanceVbo = 0;
    size_t instanceCapacity = 0;
    GlBatches batches;
    GlTarget target;
    // The last frame drawn on the window's back buffer: its size, and whether it has been swapped
    // to the screen since (the back buffer's content is then undefined).
    int drawnWidth = 0;
    int drawnHeight = 0;
    bool swapped = false;
    DrawList list;
    GlSkyPass skyPass;
    GlEdgePass edgePass;
    GlParticles particles;
    gl::GlFrameStats stats;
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
        if (!skyPass.Build(version)) {
            return false;
        }
        if (!edgePass.Build(version)) {
            return false;
        }
        return particles.Build(version) && uiPass.Build(version);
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
        program = Link(prelude.c_str(), kMeshVertex, kMeshFragment, kFrameBlock);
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

    void DrawScene(const Engine& engine, const Camera& camera, int w, int h, const QualityPreset& quality) {
        const glm::vec4 r = camera.pixelRect();
        const float sx = static_cast<float>(w) / static_cast<float>(std::max(1, engine.screen().width));
        const float sy = static_cast<float>(h) / static_cast<float>(std::max(1, engine.screen().height));
        const glm::ivec4 viewport(static_cast<GLint>(r.x * sx), static_cast<GLint>(r.y * sy),
                                  static_cast<GLsizei>(r.z * sx), static_cast<GLsizei>(r.w * sy));
        glViewport(viewport.x, viewport.y, viewport.z, viewport.w);

        const RenderSettings& settings = RenderSettings::Global();
        const Color zenith = settings.skyColor();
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
        // Cleared to the horizon's colour: what the sky is below the horizon, where it is not drawn.
        glClearColor(horizon.r, horizon.g, horizon.b, 1.0f);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        stats.Pass("clear");
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        // Meshes wind counter-clockwise in world space; the view's z flip makes that clockwise.
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);

        stats.Pass("gather");
        WriteFrameBlock(engine, camera, view, projection, fogStart, fogEnd);
        list.Gather(engine, camera, quality.drawDistance);
        // A unit of the world one unit ahead spans this many pixels (for the balls' detail).
        const GLsizei viewportHeight = static_cast<GLsizei>(r.w * sy);
        const float pixelsPerUnit =
            projection[3][3] == 0.0f ? projection[1][1] * 0.5f * viewportHeight : 0.0f;
        batches.Build(list, textures, camera, fog, pixelsPerUnit);
        UploadInstances();
        glActiveTexture(GL_TEXTURE0);
        lastDraws = 0;
        lastTriangles = 0;
        stats.Pass("opaque", true);
        DrawBatches(Pass::Opaque);
        // The sky after the meshes: only the pixels they left are shaded.
        stats.Pass("sky");
        skyPass.Draw(view, projection, zenith, horizon, horizonLift, viewport);
        // The blob shadows and ground rings over the opaque scene: blended, tested against the
        // depth but not writing it, pulled a little towards the eye so the road under them never
        // shows through. Rings come after shadows (over them).
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        stats.Pass("decals", true);
        DrawBatches(Pass::Decals);
        glDisable(GL_POLYGON_OFFSET_FILL);
        // The pictures and see-through meshes, farthest first, premultiplied; then the particles.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        stats.Pass("blended", true);
        DrawBatches(Pass::Blended);
        stats.Pass("particles");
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

    // The frame's instances into the instance buffer, in one write before the frame's first draw
    // (so the GL never waits for a draw still reading the buffer); it is re-made only to grow.
    void UploadInstances() {
        const std::vector<Instance>& instances = batches.instances();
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
        for (const GlBatches::Batch& b : batches.batches()) {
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
            if (stats.overdraw()) {
                stats.BeginBatch(BatchName(b));
            }
            glDrawElementsInstanced(GL_TRIANGLES, mesh.count, GL_UNSIGNED_SHORT, nullptr, b.count);
            ++lastDraws;
            lastTriangles += static_cast<long>(mesh.count / 3) * b.count;
        }
        stats.EndBatch();
        glDisable(GL_CULL_FACE);
    }

    // A batch as the overdraw report names it: its mesh, its texture, its look.
    static std::string BatchName(const GlBatches::Batch& b) {
        static constexpr std::array<const char*, kGpuMeshCount> kNames = {
            "Box", "Sphere", "Cylinder", "Wedge", "Quad", "Plane", "Cone", "Sphere16", "Sphere12"};
        std::string name = kNames[static_cast<size_t>(b.mesh)];
        if (b.example != nullptr && !b.example->material.mainTexture().empty()) {
            name += " " + b.example->material.mainTexture();
        }
        if ((b.variant & kShadowDecal) != 0) {
            name += " shadow";
        } else if ((b.variant & kRingDecal) != 0) {
            name += " ring";
        } else if ((b.variant & kBoxDecal) != 0) {
            name += " box shadow";
        }
        if ((b.variant & kUnlit) != 0) {
            name += " unlit";
        }
        return name;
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
        if (!EnsureSceneTarget(target, w, h, quality.msaaSamples)) {
            return;
        }
        stats.BeginFrame();
        if (camera == nullptr) {
            DrawWithoutScene(engine, windowW, windowH);
            stats.EndFrame();
            return;
        }
        const GLuint drawFbo = target.msaaFbo != 0 ? target.msaaFbo : target.fbo;
        glBindFramebuffer(GL_FRAMEBUFFER, drawFbo);
        DrawScene(engine, *camera, w, h, quality);

        // A multisampled scene the window's size resolves straight onto the back buffer where the
        // GL allows it (desktop GL; GLES needs the same formats on both sides, which a page's
        // canvas does not promise): no second window-sized copy.
        const bool resolveOntoWindow =
            target.msaaFbo != 0 && !window.isGles() && !quality.smoothEdges && w == windowW && h == windowH;
        if (target.msaaFbo != 0) {
            stats.Pass("resolve");
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target.msaaFbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveOntoWindow ? 0 : target.fbo);
            glBlitFramebuffer(0, 0, w, h, 0, 0, w, h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
        // The scene's picture goes straight onto the window's back buffer, smoothed on the way where
        // the level asks for it (stretched where the render scale is below 1); the UI is then drawn
        // over it at the window's resolution. No window-sized picture in between, no second copy.
        if (resolveOntoWindow) {
            // Already there.
        } else if (quality.smoothEdges) {
            stats.Pass("edges");
            edgePass.Draw(target, 0, windowW, windowH, w, h, skyPass.fullScreenVao());
        } else {
            stats.Pass("copy");
            glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            glBlitFramebuffer(0, 0, w, h, 0, 0, windowW, windowH, GL_COLOR_BUFFER_BIT,
                              w == windowW && h == windowH ? GL_NEAREST : GL_LINEAR);
        }
        stats.Pass("ui");
        uiPass.Draw(engine, 0, windowW, windowH);
        stats.EndFrame();
        Finish(windowW, windowH);
    }

    // A screen with only UI: the UI on black, straight on the window's back buffer.
    void DrawWithoutScene(const Engine& engine, int windowW, int windowH) {
        lastDraws = 0;
        lastTriangles = 0;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, windowW, windowH);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        stats.Pass("clear");
        glClear(GL_COLOR_BUFFER_BIT);
        stats.Pass("ui");
        uiPass.Draw(engine, 0, windowW, windowH);
        Finish(windowW, windowH);
    }

    // Remembers that the back buffer holds a finished frame, which a screenshot reads.
    void Finish(int windowW, int windowH) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        drawnWidth = windowW;
        drawnHeight = windowH;
        drawn = true;
        swapped = false;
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
    impl_->stats.Release();
    impl_->skyPass.Release();
    impl_->edgePass.Release();
    impl_->uiPass.Release();
}

bool GlRenderer::IsReady() const {
    return impl_->ready;
}

void GlRenderer::ContextLost() {
    impl_->ready = false;
}

bool GlRenderer::ContextRestored() {
    DisplaySurface& window = impl_->window;
    impl_ = std::make_unique<Impl>(window);
    impl_->ready = window.IsOpen() && impl_->Build();
    if (!impl_->ready) {
        Log::Error("The renderer could not be made again on the restored context");
    }
    return impl_->ready;
}

int GlRenderer::lastDrawCount() const {
    return impl_->lastDraws;
}

long GlRenderer::lastTriangleCount() const {
    return impl_->lastTriangles;
}

void GlRenderer::EnableFrameStats(bool timing, bool overdraw) {
    if (impl_->ready) {
        impl_->stats.Enable(timing, overdraw);
    }
}

void GlRenderer::ResetFrameStats() {
    impl_->stats.Reset();
}

std::string GlRenderer::FrameTimingJson() const {
    return impl_->stats.enabled() ? impl_->stats.TimingJson() : "null";
}

std::string GlRenderer::OverdrawJson() const {
    return impl_->stats.overdraw() ? impl_->stats.OverdrawJson() : "null";
}

int GlRenderer::lastUiDrawCount() const {
    return impl_->uiPass.lastDraws();
}

void GlRenderer::Render(const Engine& engine, const Camera& camera) {
    if (!impl_->ready) {
        return;
    }
    impl_->Draw(engine, &camera);
    if (present) {
        impl_->window.Swap();
        impl_->swapped = true;
    }
}

void GlRenderer::RenderWithoutCamera(const Engine& engine) {
    if (!impl_->ready) {
        return;
    }
    impl_->Draw(engine, nullptr);
    if (present) {
        impl_->window.Swap();
        impl_->swapped = true;
    }
}

int GlRenderer::sceneWidth() const {
    return impl_->target.width;
}

int GlRenderer::sceneHeight() const {
    return impl_->target.height;
}

bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) const {
    if (!impl_->ready || !impl_->drawn || impl_->swapped) {
        return false;
    }
    width = impl_->drawnWidth;
    height = impl_->drawnHeight;
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * static_cast<size_t>(height));
    // The finished picture is the window's back buffer, read before it is swapped.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        std::copy_n(&bottomUp[static_cast<size_t>(height - 1 - y) * row], row,
                    &rgba[static_cast<size_t>(y) * row]);
    }
    return true;
}

bool GlRenderer::Screenshot(const std::string& path) {
    // A frame already swapped to the screen has left the back buffer undefined: the same state is
    // drawn once more, not shown, and read.
    if (impl_->ready && impl_->drawn && impl_->swapped) {
        const bool shows = present;
        present = false;
        ForgetRest();
        Renderer::Render();
        present = shows;
    }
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
