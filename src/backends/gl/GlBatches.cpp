/*
 * Turns a frame's draw list into instanced draws. Build packs variant, mesh and texture into one
 * sort key per item, sorts, then walks the result once, appending instances and opening a batch
 * whenever the key changes. AddBlended then appends the transparent items to the same two arrays
 * in their given order, so it has to run last. A batch finds its members by first and count, which
 * lets whole batches be reordered without moving an instance.
 */
#include "backends/gl/GlBatches.h"

#include <algorithm>
#include <string>

#include "backends/gl/TextureCache.h"
#include "engine/core/Camera.h"
#include "engine/core/Node.h"
#include "engine/render/DrawList.h"
#include "engine/render/MeshRenderer.h"

namespace engine::gl {

// Takes the mesh to be one unit across, so half the longest model axis is the world radius, and
// radius * pixelsPerUnit / depth is that radius in pixels. With radius 0.5 and 1000 pixels per
// unit, a ball 50 ahead measures 10 pixels and gets kSphereMid; at 200 it measures 2.5 and gets
// kSphereFar.
int GlBatches::SphereDetail(const glm::mat4& model, float depth, float pixelsPerUnit) {
    if (pixelsPerUnit <= 0.0f) {
        return static_cast<int>(Mesh::Sphere);
    }
    const float radius = 0.5f * std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                                          glm::length(glm::vec3(model[2]))});
    // The eye is inside the ball, or the ball is level with or behind the eye. Past this test
    // depth is above zero, so the division below holds.
    if (depth <= radius) {
        return static_cast<int>(Mesh::Sphere);
    }
    const float pixels = radius * pixelsPerUnit / depth;
    return pixels < 4.0f ? kSphereFar : pixels < 14.0f ? kSphereMid : static_cast<int>(Mesh::Sphere);
}

void GlBatches::Build(const DrawList& list, TextureCache& textures, const Camera& camera, bool fog,
                      float pixelsPerUnit) {
    const auto& items = list.items();
    const glm::vec3 eye = camera.node().position();
    const glm::vec3 forward = camera.node().forward();
    order_.clear();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const MeshRenderer& mr = *items[i].renderer;
        const float depth = glm::dot(glm::vec3(items[i].model[3]) - eye, forward);
        unsigned variant = fog ? kFog : 0u;
        int mesh = static_cast<int>(mr.mesh);
        GLuint texture = 0;
        if (mr.blobShadow || mr.groundRing || mr.boxShadow) {
            // With several flags set, the ring wins over the box and the box over the blob. Decals
            // look up no texture, so theirs stays 0 in the key.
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
        const std::uint64_t key =
            (static_cast<std::uint64_t>(variant) << 40) | (static_cast<std::uint64_t>(mesh) << 32) | texture;
        // Variant from bit 40 up, mesh in bits 32 to 39, texture below: fog with a texture (8 |
        // 1), mesh 2 and texture 7 give 0x90200000007.
        order_.push_back({key, depth, i});
    }
    std::sort(order_.begin(), order_.end(), [](const Sorted& a, const Sorted& b) {
        return a.key != b.key ? a.key < b.key : a.depth != b.depth ? a.depth < b.depth : a.item < b.item;
    });
    instances_.clear();
    batches_.clear();
    // No real key is all ones, as the variant bits stay below 512, so the first item opens a
    // batch.
    std::uint64_t lastKey = ~std::uint64_t{0};
    for (const Sorted& s : order_) {
        const MeshRenderer& mr = *items[s.item].renderer;
        const Color c = mr.material.drawColor();
        // A blob shadow is black; its material's alpha is how dark.
        const glm::vec4 colour = (mr.blobShadow || mr.boxShadow) && !mr.groundRing
                                     ? glm::vec4(0.0f, 0.0f, 0.0f, c.a)
                                     : glm::vec4(c.r, c.g, c.b, c.a);
        if (s.key != lastKey) {
            lastKey = s.key;
            // Equal keys are sorted by depth, so the item that opens a batch is its nearest and
            // its depth stands for the batch.
            batches_.push_back({static_cast<unsigned>(s.key >> 40), static_cast<int>((s.key >> 32) & 0xff),
                                static_cast<GLuint>(s.key & 0xffffffffu), static_cast<int>(instances_.size()),
                                0, s.depth, &mr});
        }
        instances_.push_back({items[s.item].model, colour});
        ++batches_.back().count;
    }
    // The opaque batches (before the decals) nearest first, so what they hide is never shaded:
    // the road before the far ground bands beside and behind it.
    const auto decals = std::find_if(batches_.begin(), batches_.end(),
                                     [](const Batch& b) { return (b.variant & kDecal) != 0; });
    std::stable_sort(batches_.begin(), decals,
                     [](const Batch& a, const Batch& b) { return a.nearest < b.nearest; });
    AddBlended(list, textures, fog, eye, forward, pixelsPerUnit);
}

void GlBatches::AddBlended(const DrawList& list, TextureCache& textures, bool fog, const glm::vec3& eye,
                           const glm::vec3& forward, float pixelsPerUnit) {
    std::uint64_t lastKey = ~std::uint64_t{0};
    // Items of kinds A, B, A make three batches here; joining the two A's would draw one of them
    // out of order.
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
            mesh = SphereDetail(item.model, glm::dot(glm::vec3(item.model[3]) - eye, forward), pixelsPerUnit);
        }
        const std::uint64_t key =
            (static_cast<std::uint64_t>(variant) << 40) | (static_cast<std::uint64_t>(mesh) << 32) | texture;
        if (key != lastKey) {
            lastKey = key;
            batches_.push_back({variant, mesh, texture, static_cast<int>(instances_.size()), 0, 0.0f, &mr});
        }
        const Color c = mr.material.drawColor();
        instances_.push_back({item.model, glm::vec4(c.r, c.g, c.b, c.a)});
        ++batches_.back().count;
    }
}

} // namespace engine::gl
