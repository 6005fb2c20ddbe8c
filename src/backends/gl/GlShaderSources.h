#pragma once
// The renderer's GLSL, kept as files in shaders/ (one a constant: shaders/MeshVertex.glsl is
// kMeshVertex) and embedded at build time: cmake/EmbedShaders.cmake writes them into a generated
// .cpp as string constants. Each is a shader's body; the program that links it puts the version
// line and its defines first (GlShader.h).

namespace engine::gl {

// The values every mesh of a frame shares, in one uniform buffer written once a frame (std140:
// every member a whole vec4 or mat4).
extern const char* const kFrameBlock;

// The meshes are drawn instanced: a batch of members that share a mesh, a texture and a shading
// variant is one draw, each member's model matrix and colour an instance attribute.
extern const char* const kMeshVertex;

// Shading variants, fixed when a program is built (GlRenderer picks one per batch), so no pixel
// pays for a branch it does not take:
//   TEXTURED   the colour times the material's texture
//   ALPHA_CUT  texels under half alpha are cut out (only textures with clear parts: a discard
//              anywhere in the shader costs the early depth test)
//   GLOSS      a highlight and a rim (the balls)
//   FOG        linear fog to uFogColor
//   DECAL      1: a blob shadow (a soft dark disc), 2: a ground ring (a soft ring in the colour),
//              3: a box shadow (a soft dark rectangle), blended over what is under them
//   BLEND      1: blended by its alpha (premultiplied out), 2: the same unlit (a picture)
extern const char* const kMeshFragment;

// The sky: one triangle over the whole viewport, behind everything. Each pixel's view ray is
// turned back into the world to find how far above the horizon it looks; the vertical bend lifts
// or drops the horizon as it does the far end of the road (uHorizonLift: the bend's slope at the
// distance where the world ends). CLOUD_PERIOD: the cloud noise's lattice cells across its tile.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

// Edge smoothing: the scene's picture onto the window-sized one, stretched where the scene is
// smaller (STRETCH), its stair-stepped edges blended along their direction. Five texels are read
// (the pixel and its four neighbours); where their luma differs enough, the edge runs across the
// axis whose second difference is larger, and the pixel is averaged with its two neighbours along
// the edge: a straight edge keeps its neighbours' colour (no blur), a stair step takes a share of
// the next step's. No filtered reads (they cost a software GL several unfiltered ones each).
extern const char* const kSmoothVertex;
extern const char* const kSmoothFragment;

// The UI pass: screen pixels (origin bottom-left) to the target, a picture or glyph times a colour.
extern const char* const kUiVertex;
// Textures and vertex colours are premultiplied.
extern const char* const kUiFragment;

// The particles: camera-facing quads, one instance a particle (GlParticles).
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;

} // namespace engine::gl
