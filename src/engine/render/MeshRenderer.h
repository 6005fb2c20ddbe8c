#pragma once
// Draws one built-in mesh at its node's world transform with a material.
//
// Enabled renderers on active nodes register themselves (like cameras), so a frame walks only
// what can be drawn. `castShadows` is kept for templates that set it; shadows are blob shadows:
// a renderer with `blobShadow` (a quad lying on the ground under its caster) draws as a soft dark
// disc over what is under it, after the opaque meshes, its material's alpha the disc's darkness.
// `groundRing` draws the same way as a soft ring in its material's colour (the player's marker),
// `boxShadow` as a soft-edged rectangle (under blocks and figures).

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(engine::Mesh kind) : mesh(kind) {}
    MeshRenderer(engine::Mesh kind, Color color) : mesh(kind), material(color) {}

    engine::Mesh mesh = engine::Mesh::Box;
    engine::Material material;
    // Hidden renderers stay registered but are skipped.
    bool visible = true;
    bool castShadows = true;
    bool blobShadow = false;
    bool groundRing = false;
    // A soft rectangle of shadow under a block (a quad lying on the ground, like a blob shadow).
    bool boxShadow = false;
    // Drawn after the opaque meshes and decals, farthest first, blended by its alpha (the
    // material's and the texture's), depth tested without writing depth: a picture with soft
    // edges, a see-through bubble.
    bool transparent = false;
    // Among the transparent meshes, ordered as if this much farther from the eye: the quads of one
    // picture (a badge's plate under its digits) keep their order however the camera turns.
    float sortBias = 0.0f;
    // Shown in its own colours, unlit and unshaded (a picture: a badge, a flag, a coin's face).
    bool unlit = false;

    // The enabled renderers of every engine, in the order they were enabled (a disable moves the
    // last one into the freed place). The renderer filters by engine.
    static const std::vector<MeshRenderer*>& Enabled();

    void OnEnable() override;
    void OnDisable() override;

private:
    int slot_ = -1;
};

} // namespace engine
