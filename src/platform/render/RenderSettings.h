#pragma once
// The look of the world around the meshes: the sky (its material's "_Tint" is the colour the
// frame is cleared to), linear fog and the ambient light. One set for the process; a scene that
// wants its own sets it in its builder.

#include "platform/Color.h"
#include "platform/render/Material.h"

namespace engine {

struct RenderSettings {
    Material skybox{Color::White()};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    // Linear fog: none before fogStartDistance, full at fogEndDistance (distance from the camera).
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    Color ambientLight{0.4f, 0.4f, 0.4f, 1.0f};

    RenderSettings() { skybox.SetColor("_Tint", Color{0.5f, 0.7f, 1.0f, 1.0f}); }

    Color skyColor() const { return skybox.tint(); }

    static RenderSettings& Global();
    // Back to the defaults (tests, scene changes that want a clean sky).
    static void Reset();
};

} // namespace engine
