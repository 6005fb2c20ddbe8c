#pragma once
// The vertices of the built-in meshes, made on the CPU once and uploaded by the renderer.
// Triangles are counter-clockwise seen from outside (their front), normals point outwards.

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

#include "platform/render/Mesh.h"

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
};

} // namespace engine
