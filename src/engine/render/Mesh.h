#pragma once
// The built-in meshes. Every one has unit size around its node's origin and is scaled by the node:
//   Box       a cube from -0.5 to 0.5 on every axis
//   Sphere    diameter 1
//   Cylinder  diameter 1 across x and z, height 1 along y
//   Wedge     a ramp: a 1 x 1 base at y = -0.5, rising along +z to a top edge at y = 0.5, z = 0.5
//   Quad      1 x 1 in the xy plane, its front facing -z (towards a camera that looks along +z);
//             drawn from both sides
//   Plane     1 x 1 in the xz plane at y = 0, facing up; cut into 16 strips along z so that the
//             world bending curves it smoothly (ground reaching to the horizon)
//   Cone      a base of diameter 1 at y = -0.5, its tip at y = 0.5

namespace engine {

enum class Mesh { Box, Sphere, Cylinder, Wedge, Quad, Plane, Cone };

inline constexpr int kMeshKindCount = 7;

} // namespace engine
