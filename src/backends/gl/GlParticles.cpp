/*
 * Draws the enabled particle systems as camera-facing quads, or as streaks along their velocity.
 * Draw builds the corners of all systems in one array on the CPU, notes each system's run of quads
 * as a batch, sorts the batches by distance, uploads once and issues one draw per batch. Build
 * makes the program, vertex layout and a fixed index buffer that suits any run of quads. Until
 * Build succeeds, and again after Release, Draw does nothing and returns 0.
 */
#include "backends/gl/GlParticles.h"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "backends/gl/GlApi.h"
#include "backends/gl/GlShader.h"
#include "backends/gl/GlShaderSources.h"
#include "backends/gl/TextureCache.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

namespace {

using gl::kParticleFragment;
using gl::kParticleVertex;

// Colour times alpha is stored beforehand, so one blend function serves both kinds. Colour (1,
// 0.5, 0) at alpha 0.5 becomes (0.5, 0.25, 0) with alpha 0.5 for smoke that covers, or alpha 0 for
// light that adds.
struct Vertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 color; // premultiplied; alpha 0 adds
};

// Quads share one index buffer: 16-bit indices reach 16384 corners.
constexpr int kMaxQuads = 4096;

} // namespace

// The two vectors are cleared, not freed, by each Draw, so their memory is reused from frame to
// frame.
struct GlParticles::Impl {
    GLuint program = 0;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    // GL ignores a uniform set at location -1, so a name the program lacks does no harm.
    GLint view = -1, projection = -1, bend = -1, fog = -1, texture = -1, textured = -1;
    size_t capacity = 0; // quads the vertex buffer holds
    std::vector<Vertex> vertices;
    struct Batch {
        const ParticleSystem* system;
        float distance;
        int first; // quad
        int count;
    };
    std::vector<Batch> batches;
};

GlParticles::GlParticles() : impl_(std::make_unique<Impl>()) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
GlParticles::~GlParticles() = default;

bool GlParticles::Build(const char* version) {
    Impl& m = *impl_;
    m.program = gl::Link(version, kParticleVertex, kParticleFragment);
    if (m.program == 0) {
        return false;
    }
    auto at = [&](const char* name) { return glGetUniformLocation(m.program, name); };
    m.view = at("uView");
    m.projection = at("uProjection");
    m.bend = at("uBend");
    m.fog = at("uFog");
    m.texture = at("uTexture");
    m.textured = at("uTextured");
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    // The vertex array remembers this buffer by name. Draw can give the buffer new storage later
    // without setting the attributes again.
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(Vertex, color)));
    std::vector<std::uint16_t> indices;
    indices.reserve(static_cast<size_t>(kMaxQuads) * 6);
    for (int q = 0; q < kMaxQuads; ++q) {
        // Four corners per quad, two triangles: quad 1 gets 4, 5, 6 and 4, 6, 7. The highest index
        // is 16383, well within 16 bits.
        const auto v = static_cast<std::uint16_t>(q * 4);
        for (int k : {0, 1, 2, 0, 2, 3}) {
            indices.push_back(static_cast<std::uint16_t>(v + k));
        }
    }
    glGenBuffers(1, &m.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array, so the array is unbound while that
    // buffer is still bound.
    glBindVertexArray(0);
    return true;
}

void GlParticles::Release() {
    Impl& m = *impl_;
    glDeleteProgram(m.program);
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    // Back to zero handles and zero capacity: Draw sees no program, and a later Build starts with
    // a buffer that has to be allocated.
    m = Impl{};
}

int GlParticles::Draw(const Engine& engine, const View& v, TextureCache& textures) {
    Impl& m = *impl_;
    if (m.program == 0) {
        return 0;
    }
    m.vertices.clear();
    m.batches.clear();
    // The camera's own axes in the world: the quads face it.
    const glm::mat3 toWorld = glm::transpose(glm::mat3(v.view));
    const glm::vec3 right = toWorld * glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 up = toWorld * glm::vec3(0.0f, 1.0f, 0.0f);
    int quads = 0;
    for (const ParticleSystem* system : ParticleSystem::Enabled()) {
        const Node& n = system->node();
        if (system->particleCount() == 0 || &n.engine() != &engine || !n.activeInHierarchy()) {
            continue;
        }
        const float ahead = glm::dot(n.position() - v.eye, v.forward);
        // Judged by the system's node, not its particles. One up to 5 units behind the eye still
        // draws, as its particles may lie ahead.
        if (ahead < -5.0f || ahead > v.drawDistance) {
            continue;
        }
        const int first = quads;
        const ParticleSettings& s = system->settings;
        const bool additive = s.blend == ParticleSettings::Blend::Additive;
        for (const ParticleSystem::Particle& p : system->particles()) {
            // The limit is shared by all systems. Once it is reached, later systems in the list
            // add no quads and so get no batch.
            if (quads >= kMaxQuads) {
                break;
            }
            const glm::vec3 centre = system->WorldPosition(p);
            const float half = 0.5f * system->SizeOf(p);
            const Color c = system->ColorOf(p);
            const glm::vec4 colour{c.r * c.a, c.g * c.a, c.b * c.a, additive ? 0.0f : c.a};
            glm::vec3 across = right * half;
            glm::vec3 along = up * half;
            if (s.stretch > 0.0f) {
                // A streak: long along the velocity, turned about it to face the camera.
                glm::vec3 velocity = p.velocity;
                if (!s.worldSpace) {
                    // The w of 0 turns and scales the velocity with the node but leaves out its
                    // position.
                    velocity = glm::vec3(n.localToWorldMatrix() * glm::vec4(velocity, 0.0f));
                }
                const float speed = glm::length(velocity);
                const glm::vec3 side = glm::cross(velocity, v.eye - centre);
                const float sideLength = glm::length(side);
                // A particle almost at rest, or moving straight at or away from the eye, has no
                // usable side direction and keeps the plain square.
                if (speed > 1e-4f && sideLength > 1e-6f) {
                    // The full length is size + speed * stretch, the width stays the size. Size
                    // 0.2, speed 10 and stretch 0.1 give a half length of 0.1 + 0.5 = 0.6, so a
                    // streak 1.2 long.
                    along = velocity * ((half + 0.5f * speed * s.stretch) / speed);
                    across = side * (half / sideLength);
                }
            }
            m.vertices.push_back({centre - across - along, {0.0f, 0.0f}, colour});
            m.vertices.push_back({centre + across - along, {1.0f, 0.0f}, colour});
            m.vertices.push_back({centre + across + along, {1.0f, 1.0f}, colour});
            m.vertices.push_back({centre - across + along, {0.0f, 1.0f}, colour});
            ++quads;
        }
        if (quads > first) {
            m.batches.push_back({system, ahead, first, quads - first});
        }
    }
    if (m.batches.empty()) {
        return 0;
    }
    // Farthest first, so nearer smoke covers farther sparks.
    std::stable_sort(m.batches.begin(), m.batches.end(),
                     [](const Impl::Batch& a, const Impl::Batch& b) { return a.distance > b.distance; });

    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    const size_t needed = static_cast<size_t>(quads);
    // Grows at least twofold, so a slowly rising count does not reallocate every frame: 300 quads
    // in a buffer for 256 make it 512. New storage has no contents, which is fine as the upload
    // below refills all that is drawn.
    if (needed > m.capacity) {
        m.capacity = std::max(needed, std::max<size_t>(256, m.capacity * 2));
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.capacity * 4 * sizeof(Vertex)), nullptr,
                     GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(Vertex)),
                    m.vertices.data());

    glUseProgram(m.program);
    glUniformMatrix4fv(m.view, 1, GL_FALSE, glm::value_ptr(v.view));
    glUniformMatrix4fv(m.projection, 1, GL_FALSE, glm::value_ptr(v.projection));
    glUniform2f(m.bend, v.bend.x, v.bend.y);
    glUniform3f(m.fog, v.fog.x, v.fog.y, v.fog.z);
    glUniform1i(m.texture, 0);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Particles are hidden by the scene but write no depth, so they do not cut holes in each
    // other.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    int draws = 0;
    for (const Impl::Batch& b : m.batches) {
        const std::string& texture = b.system->settings.texture;
        if (texture.empty()) {
            glUniform1f(m.textured, 0.0f);
        } else {
            glBindTexture(GL_TEXTURE_2D, textures.Get(texture));
            glUniform1f(m.textured, 1.0f);
        }
        // The last argument is a byte offset into the bound index buffer: a batch starting at quad
        // 10 begins at 10 * 6 * 2 = 120.
        glDrawElements(
            GL_TRIANGLES, b.count * 6, GL_UNSIGNED_SHORT,
            reinterpret_cast<const void*>(static_cast<size_t>(b.first) * 6 * sizeof(std::uint16_t)));
        ++draws;
    }
    // The mask also governs clearing, so leaving it off would keep a later depth clear from
    // working.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
    return draws;
}

} // namespace engine
