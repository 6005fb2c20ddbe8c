#pragma once
// The vertices of the built-in meshes, made on the CPU once and uploaded by the renderer.
// Triangles are counter-clockwise seen from outside (their front), normals point outwards.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "engine/render/Mesh.h"

namespace engine {

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint16_t> indices;

    static MeshData Build(Mesh kind);
    // A sphere of diameter 1 from `slices` around its axis and `stacks` from pole to pole (the
    // built-in one is 24 x 16; renderers draw far balls with fewer).
    static MeshData Sphere(int slices, int stacks);
};

} // namespace engine
