#pragma once
// The built-in meshes. Every one has unit size around its node's origin and is scaled by the node:
//   Box       a cube from -0.5 to 0.5 on every axis
//   Sphere    diameter 1
//   Cylinder  diameter 1 across x and z, height 1 along y
//   Wedge     a ramp: a 1 x 1 base at y = -0.5, rising along +z to a top edge at y = 0.5, z = 0.5
//   Quad      1 x 1 in the xy plane, its front facing -z (towards a camera that looks along +z);
//             drawn from both sides

namespace engine {

enum class Mesh { Box, Sphere, Cylinder, Wedge, Quad };

inline constexpr int kMeshKindCount = 5;

} // namespace engine
