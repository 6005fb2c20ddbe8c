#pragma once
// The look of the world around the meshes: the sky (its material's "_Tint" is the colour the
// frame is cleared to), linear fog and the ambient light. One set for the process; a scene that
// wants its own sets it in its builder.

#include "engine/Color.h"
#include "engine/render/Material.h"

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

    // The sky's colour straight up; the sky fades from it to skyHorizonColor() at the horizon.
    Color skyColor() const { return skybox.tint(); }
    // The haze at the horizon: the sky material's "_Horizon" where it has one, else its tint,
    // lighter. A race's fog takes this colour so the far road melts into the sky.
    Color skyHorizonColor() const {
        if (skybox.HasColor("_Horizon")) {
            return skybox.GetColor("_Horizon");
        }
        const Color t = skybox.tint();
        constexpr float kHaze = 0.45f;
        return Color{t.r + (1.0f - t.r) * kHaze, t.g + (1.0f - t.g) * kHaze, t.b + (1.0f - t.b) * kHaze,
                     1.0f};
    }

    static RenderSettings& Global();
    // Back to the defaults (tests, scene changes that want a clean sky).
    static void Reset();
};

} // namespace engine
