/*
 * Decides whether a frame must be drawn by comparing a 64-bit digest of its inputs with the last
 * one recorded. Due first looks for motion and live particles, which settle the matter without
 * hashing. Otherwise Fingerprint gathers the mesh and UI lists into members that are reused
 * between calls and feeds them to the digest in a fixed order.
 */
#include "engine/render/FrameRest.h"

#include <cstring>
#include <string>

#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Quality.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldBend.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

// FNV-1a, 64 bits, over raw bytes: the digest only has to tell one frame's values from the next's.
class Digest {
public:
    // Each byte is mixed in before the multiplication, so order matters as well as content; the
    // product wraps modulo 2^64.
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) {
            hash_ = (hash_ ^ p[i]) * 1099511628211ull;
        }
    }
    // Hashes the object's own bytes, so a pointer counts by address and not by what it points to.
    // Types that keep their content elsewhere need an overload, as strings have.
    template <class T> void Add(const T& value) { Bytes(&value, sizeof(T)); }
    // The length goes first so that neighbouring texts cannot blend: "ab" then "c" differs from
    // "a" then "bc".
    void Add(const std::string& text) {
        Add(text.size());
        Bytes(text.data(), text.size());
    }
    void Add(const Color& c) {
        const float v[4] = {c.r, c.g, c.b, c.a};
        Bytes(v, sizeof v);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 14695981039346656037ull;
};

// The leading count marks where one list ends, so a mesh moving between the opaque and the blended
// list changes the digest.
void AddMeshes(Digest& d, const std::vector<DrawList::Item>& items) {
    d.Add(items.size());
    for (const DrawList::Item& item : items) {
        const MeshRenderer& r = *item.renderer;
        d.Add(item.renderer);
        d.Add(item.model);
        d.Add(static_cast<int>(r.mesh));
        d.Add(r.material.drawColor());
        d.Add(r.material.mainTexture());
        const bool flags[] = {r.blobShadow, r.groundRing, r.boxShadow, r.transparent, r.unlit};
        d.Bytes(flags, sizeof flags);
        d.Add(r.sortBias);
    }
}

} // namespace

// Overwrites list_ and ui_ but leaves last_ and known_ alone, so calling it does not affect what
// Due decides next.
std::uint64_t FrameRest::Fingerprint(const Engine& engine, const Camera* camera) {
    Digest d;
    d.Add(engine.screen().width);
    d.Add(engine.screen().height);
    d.Add(Quality::QualityLevel());
    if (camera != nullptr) {
        d.Add(camera->ViewMatrix());
        d.Add(camera->ProjectionMatrix());
        d.Add(camera->pixelRect());
        const RenderSettings& settings = RenderSettings::Global();
        d.Add(settings.fog);
        d.Add(settings.fogStartDistance);
        d.Add(settings.fogEndDistance);
        d.Add(settings.fogColor);
        d.Add(settings.ambientLight);
        d.Add(settings.skyColor());
        d.Add(settings.skyHorizonColor());
        d.Add(WorldBend::Instance().sideways());
        d.Add(WorldBend::Instance().vertical());
        if (const Light* light = Light::main()) {
            d.Add(light->node().forward());
            d.Add(light->color);
            d.Add(light->intensity);
        }
        list_.Gather(engine, *camera, Quality::Current().drawDistance);
        AddMeshes(d, list_.items());
        AddMeshes(d, list_.blended());
    }
    ui_.Gather(engine);
    d.Add(ui_.items().size());
    for (const UiDrawList::Item& item : ui_.items()) {
        d.Add(static_cast<int>(item.kind));
        d.Add(item.graphic);
        if (item.texture != nullptr) {
            d.Add(*item.texture);
        }
        d.Add(item.color);
        d.Add(item.firstVertex);
        d.Add(item.vertexCount);
        d.Add(item.codepoint);
        d.Add(item.font.Key(item.codepoint));
        d.Add(item.outline);
        d.Add(item.clipped);
        if (item.clipped) {
            d.Add(item.clip);
        }
    }
    for (const UiVertex& v : ui_.vertices()) {
        d.Add(v);
    }
    return d.value();
}

bool FrameRest::Due(const Engine& engine, const Camera* camera) {
    bool particles = false;
    for (const ParticleSystem* p : ParticleSystem::Enabled()) {
        if (&p->node().engine() == &engine && p->isAlive()) {
            particles = true;
            break;
        }
    }
    if (engine.somethingMoves() || particles) {
        // No digest is taken while things move, so the old one is stale. Dropping it makes the
        // first still frame draw once and record its own; the next identical one is skipped.
        known_ = false;
        return true;
    }
    const std::uint64_t print = Fingerprint(engine, camera);
    if (known_ && print == last_) {
        return false;
    }
    last_ = print;
    known_ = true;
    return true;
}

} // namespace engine
