/*
 * Generates the vertices and triangle indices of the built-in meshes. MeshData::Build picks a
 * shape function, which adds its geometry through a Builder that writes straight into the result.
 * Shape functions may list corners in either turning direction, because the Builder orients each
 * triangle by the outward direction passed with it. Vertices are repeated wherever normals or
 * texture coordinates must differ at the same position.
 */
#include "engine/render/MeshData.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {

namespace {

// Appends to a MeshData it does not own, which must outlive it.
class Builder {
public:
    explicit Builder(MeshData& out) : out_(out) {}

    // Returns the new vertex's index for use in triangles. Indices have 16 bits, so a mesh may
    // hold at most 65536 vertices.
    std::uint16_t Vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
        out_.vertices.push_back({p, n, uv});
        return static_cast<std::uint16_t>(out_.vertices.size() - 1);
    }

    // A triangle turned so that its front faces along `outwards`.
    void Triangle(std::uint16_t a, std::uint16_t b, std::uint16_t c, const glm::vec3& outwards) {
        const auto& v = out_.vertices;
        // The cross product gives the side the triangle now faces. The box's top face starts with
        // edges (1,0,0) and (1,0,1), whose product is (0,-1,0); against an outward (0,1,0) that is
        // negative, so two corners are swapped.
        const glm::vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(n, outwards) < 0.0f) {
            std::swap(b, c);
        }
        out_.indices.insert(out_.indices.end(), {a, b, c});
    }

    // A flat four-cornered face (corners in order around it).
    void Face(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
              const glm::vec3& normal) {
        const auto a = Vertex(p0, normal, {0, 0});
        const auto b = Vertex(p1, normal, {1, 0});
        const auto c = Vertex(p2, normal, {1, 1});
        const auto d = Vertex(p3, normal, {0, 1});
        // Both halves share the diagonal from p0 to p2, so a face costs four vertices and six
        // indices. Corners out of order would make the halves overlap.
        Triangle(a, b, c, normal);
        Triangle(a, c, d, normal);
    }

    void FlatTriangle(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2,
                      const glm::vec3& normal) {
        // C++ leaves the order of these three Vertex calls open, so the vertices may be stored in
        // any order. The indices still match, as each call returns its own.
        Triangle(Vertex(p0, normal, {0, 0}), Vertex(p1, normal, {1, 0}), Vertex(p2, normal, {0, 1}), normal);
    }

    std::vector<MeshVertex>& vertices() { return out_.vertices; }

private:
    MeshData& out_;
};

// Half the unit size: both the half extent of the flat shapes and the radius of the round ones.
constexpr float h = 0.5f;

// Faces share no vertices, which keeps the edges hard: 24 vertices and 36 indices.
void BuildBox(Builder& b) {
    b.Face({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    b.Face({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    b.Face({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    b.Face({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    b.Face({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    b.Face({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
}

// Lays out stacks + 1 rows from the top pole to the bottom one. Each row has slices + 1 vertices,
// the last at the first one's position but with u = 1, so that the texture closes without running
// backwards across the seam.
void BuildSphere(Builder& b, int slices, int stacks) {
    std::vector<std::uint16_t> ring;
    for (int i = 0; i <= stacks; ++i) {
        const float v = static_cast<float>(i) / stacks;
        const float phi = v * glm::pi<float>();
        for (int j = 0; j <= slices; ++j) {
            const float u = static_cast<float>(j) / slices;
            const float theta = u * glm::two_pi<float>();
            const glm::vec3 n(std::sin(phi) * std::cos(theta), std::cos(phi),
                              std::sin(phi) * std::sin(theta));
            // On a sphere around the origin the normal is the direction of the point itself, so
            // scaling it by the radius gives the position.
            ring.push_back(b.Vertex(n * h, n, {u, 1.0f - v}));
        }
    }
    const int row = slices + 1;
    for (int i = 0; i < stacks; ++i) {
        for (int j = 0; j < slices; ++j) {
            const auto a = ring[i * row + j];
            const auto c = ring[(i + 1) * row + j];
            const auto d = ring[(i + 1) * row + j + 1];
            const auto e = ring[i * row + j + 1];
            // The direction through the middle of the cell serves as outward for both its
            // triangles.
            const float phi = (static_cast<float>(i) + 0.5f) / stacks * glm::pi<float>();
            const float theta = (static_cast<float>(j) + 0.5f) / slices * glm::two_pi<float>();
            const glm::vec3 out(std::sin(phi) * std::cos(theta), std::cos(phi),
                                std::sin(phi) * std::sin(theta));
            // At the top pole a and e coincide, and at the bottom one c and d do, so one triangle
            // of each end cell would have no area. With 24 slices and 16 stacks, 720 triangles
            // remain.
            if (i != 0) {
                b.Triangle(a, c, e, out);
            }
            if (i != stacks - 1) {
                b.Triangle(e, c, d, out);
            }
        }
    }
}

// The side has radial normals and the caps vertical ones, so each rim point is stored separately
// for both and the rim stays sharp.
void BuildCylinder(Builder& b) {
    constexpr int kSlices = 24;
    const auto top = b.Vertex({0, h, 0}, {0, 1, 0}, {0.5f, 0.5f});
    const auto bottom = b.Vertex({0, -h, 0}, {0, -1, 0}, {0.5f, 0.5f});
    for (int j = 0; j < kSlices; ++j) {
        const float t0 = static_cast<float>(j) / kSlices * glm::two_pi<float>();
        const float t1 = static_cast<float>(j + 1) / kSlices * glm::two_pi<float>();
        const glm::vec3 n0(std::cos(t0), 0, std::sin(t0));
        const glm::vec3 n1(std::cos(t1), 0, std::sin(t1));
        const float u0 = static_cast<float>(j) / kSlices;
        const float u1 = static_cast<float>(j + 1) / kSlices;
        const auto a = b.Vertex(n0 * h + glm::vec3(0, -h, 0), n0, {u0, 0});
        const auto c = b.Vertex(n1 * h + glm::vec3(0, -h, 0), n1, {u1, 0});
        const auto d = b.Vertex(n1 * h + glm::vec3(0, h, 0), n1, {u1, 1});
        const auto e = b.Vertex(n0 * h + glm::vec3(0, h, 0), n0, {u0, 1});
        const glm::vec3 out = glm::normalize(n0 + n1);
        b.Triangle(a, c, d, out);
        b.Triangle(a, d, e, out);
        // Maps the rim to the circle inscribed in the texture: n0.x from -1 to 1 becomes u from 0
        // to 1.
        const auto ta = b.Vertex(n0 * h + glm::vec3(0, h, 0), {0, 1, 0}, {0.5f + n0.x * h, 0.5f + n0.z * h});
        const auto tb = b.Vertex(n1 * h + glm::vec3(0, h, 0), {0, 1, 0}, {0.5f + n1.x * h, 0.5f + n1.z * h});
        b.Triangle(top, ta, tb, {0, 1, 0});
        const auto ba =
            b.Vertex(n0 * h + glm::vec3(0, -h, 0), {0, -1, 0}, {0.5f + n0.x * h, 0.5f + n0.z * h});
        const auto bb =
            b.Vertex(n1 * h + glm::vec3(0, -h, 0), {0, -1, 0}, {0.5f + n1.x * h, 0.5f + n1.z * h});
        b.Triangle(bottom, ba, bb, {0, -1, 0});
    }
}

void BuildWedge(Builder& b) {
    // Base, back wall (at +z) and the slope rising from the front bottom edge to the back top edge.
    b.Face({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    b.Face({-h, -h, h}, {h, -h, h}, {h, h, h}, {-h, h, h}, {0, 0, 1});
    // The slope climbs equally in y and z, so its normal points up and back towards -z. It starts
    // at the bottom edge, which leaves no front wall to build.
    b.Face({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, glm::normalize(glm::vec3(0, 1, -1)));
    b.FlatTriangle({h, -h, -h}, {h, -h, h}, {h, h, h}, {1, 0, 0});
    b.FlatTriangle({-h, -h, -h}, {-h, -h, h}, {-h, h, h}, {-1, 0, 0});
}

void BuildQuad(Builder& b) {
    b.Face({-h, -h, 0}, {h, -h, 0}, {h, h, 0}, {-h, h, 0}, {0, 0, -1});
}

void BuildPlane(Builder& b) {
    constexpr int kStrips = 16;
    for (int i = 0; i < kStrips; ++i) {
        // Strip 4 runs from -0.25 to -0.1875. Each strip's end is computed just as the next one's
        // start, so the edges meet exactly.
        const float z0 = -h + static_cast<float>(i) / kStrips;
        const float z1 = -h + static_cast<float>(i + 1) / kStrips;
        b.Face({-h, 0, z0}, {h, 0, z0}, {h, 0, z1}, {-h, 0, z1}, {0, 1, 0});
    }
    // The faces' own corners take the whole texture each; the plane's run over it once.
    auto& v = b.vertices();
    // Runs after all strips exist and rewrites every vertex in the mesh, which works because the
    // plane is alone in it.
    for (auto& vertex : v) {
        vertex.uv = {vertex.position.x + h, vertex.position.z + h};
    }
}

void BuildCone(Builder& b) {
    constexpr int kSlices = 16;
    const auto bottom = b.Vertex({0, -h, 0}, {0, -1, 0}, {0.5f, 0.5f});
    for (int j = 0; j < kSlices; ++j) {
        const float t0 = static_cast<float>(j) / kSlices * glm::two_pi<float>();
        const float t1 = static_cast<float>(j + 1) / kSlices * glm::two_pi<float>();
        const float tm = (t0 + t1) * 0.5f;
        // The side leans in by the slope of a cone as high as it is wide: normals tilt up by half.
        auto side = [](float t) { return glm::normalize(glm::vec3(std::cos(t), 0.5f, std::sin(t))); };
        const glm::vec3 p0(std::cos(t0) * h, -h, std::sin(t0) * h);
        const glm::vec3 p1(std::cos(t1) * h, -h, std::sin(t1) * h);
        const float u0 = static_cast<float>(j) / kSlices;
        const float u1 = static_cast<float>(j + 1) / kSlices;
        const auto a = b.Vertex(p0, side(t0), {u0, 0});
        const auto c = b.Vertex(p1, side(t1), {u1, 0});
        // The tip is stored once per slice, since each slice needs its own normal there, taken at
        // the slice's middle angle.
        const auto tip = b.Vertex({0, h, 0}, side(tm), {(u0 + u1) * 0.5f, 1});
        b.Triangle(a, c, tip, side(tm));
        // These positions already include the radius, so unlike the cylinder's caps they need no
        // further scaling.
        const auto e = b.Vertex(p0, {0, -1, 0}, {0.5f + p0.x, 0.5f + p0.z});
        const auto f = b.Vertex(p1, {0, -1, 0}, {0.5f + p1.x, 0.5f + p1.z});
        b.Triangle(bottom, e, f, {0, -1, 0});
    }
}

} // namespace

// A value outside the enum matches no case and gives an empty mesh.
MeshData MeshData::Build(Mesh kind) {
    MeshData data;
    Builder b(data);
    switch (kind) {
    case Mesh::Box:
        BuildBox(b);
        break;
    case Mesh::Sphere:
        BuildSphere(b, 24, 16);
        break;
    case Mesh::Cylinder:
        BuildCylinder(b);
        break;
    case Mesh::Wedge:
        BuildWedge(b);
        break;
    case Mesh::Quad:
        BuildQuad(b);
        break;
    case Mesh::Plane:
        BuildPlane(b);
        break;
    case Mesh::Cone:
        BuildCone(b);
        break;
    }
    return data;
}

// Raises the counts to the least that encloses a volume: Sphere(1, 1) is built with 3 slices and 2
// stacks, giving 6 triangles. There is no upper clamp, so (slices + 1) * (stacks + 1) must stay
// within the 16-bit index range.
MeshData MeshData::Sphere(int slices, int stacks) {
    MeshData data;
    Builder b(data);
    BuildSphere(b, std::max(3, slices), std::max(2, stacks));
    return data;
}

} // namespace engine
