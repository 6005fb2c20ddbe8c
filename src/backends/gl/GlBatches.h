#pragma once
// The scene's batches: the draw list sorted into runs that share a shading variant, a mesh and a
// texture, each run one instanced draw, with the frame's instances in the order they are drawn.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "backends/gl/GlApi.h"
#include "engine/render/Mesh.h"

namespace engine {
class Camera;
class DrawList;
class TextureCache;
class MeshRenderer;
} // namespace engine

namespace engine::gl {

// Shading variant bits: the defines of kMeshFragment a program is built with.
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

inline Pass PassOf(unsigned variant) {
    return (variant & kBlend) != 0 ? Pass::Blended : (variant & kDecal) != 0 ? Pass::Decals : Pass::Opaque;
}

// The meshes on the GPU: the built-in kinds by their number, then the sphere's lighter levels of
// detail for balls far away.
constexpr int kSphereMid = kMeshKindCount;
constexpr int kSphereFar = kMeshKindCount + 1;
constexpr int kGpuMeshCount = kMeshKindCount + 2;

// One member of a batch as the GPU takes it: the instance attributes.
struct Instance {
    glm::mat4 model;
    glm::vec4 color;
};

class GlBatches {
public:
    // A run of instances drawn with one call.
    struct Batch {
        unsigned variant;
        int mesh;
        GLuint texture;
        int first;
        int count;
        // How far ahead its nearest member is (opaque batches are drawn nearest first).
        float nearest = 0.0f;
        // One of its members (the first), for the overdraw report's names.
        const MeshRenderer* example = nullptr;
    };

    // Sorts the draw list into batches (members sharing a variant, a mesh and a texture; the
    // opaque ones first, nearest first within a batch so the depth test spares hidden pixels) and
    // fills the frame's instances in that order.
    void Build(const DrawList& list, TextureCache& textures, const Camera& camera, bool fog,
               float pixelsPerUnit);

    const std::vector<Batch>& batches() const { return batches_; }
    const std::vector<Instance>& instances() const { return instances_; }

private:
    // The draw list's items in the order they are drawn: by batch, nearest first within one.
    struct Sorted {
        std::uint64_t key;
        float depth;
        std::uint32_t item;
    };

    // The transparent meshes after every other batch, in the list's order (farthest first): only
    // neighbours that share a variant, a mesh and a texture go in one draw, so nothing nearer is
    // drawn before something behind it.
    void AddBlended(const DrawList& list, TextureCache& textures, bool fog, const glm::vec3& eye,
                    const glm::vec3& forward, float pixelsPerUnit);
    // How finely a ball is drawn: the full sphere near, lighter ones once its outline is small
    // enough that they differ from it by less than half a pixel.
    static int SphereDetail(const glm::mat4& model, float depth, float pixelsPerUnit);

    std::vector<Instance> instances_;
    std::vector<Batch> batches_;
    std::vector<Sorted> order_;
};

} // namespace engine::gl
