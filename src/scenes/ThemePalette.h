#pragma once
// The colours of one road theme's sky and objects. Shapes never depend on them: every kind can be
// told from the others by its shape alone. The road, its kerbs and the ground are textures drawn
// by the build (Game/RoadSkin/{n}/…); the scenery's colours are in SceneryTemplates.cpp.

#include "engine/Color.h"
#include "profile/ColourVision.h"
#include "track/RoadSkin.h"

struct ThemePalette {
    engine::Color sky;
    engine::Color block;
    engine::Color letter;
    engine::Color figure;
    engine::Color ramp;
    engine::Color speedPad;
    engine::Color arrow;
    engine::Color gold;

    // The palette of a theme; an unknown number gets the stadium's.
    static const ThemePalette& Of(RoadSkin skin);
    // The theme's palette with its signal colours (block, speed pad, gold) for a colour vision: on
    // every theme's road, amber blocks, blue pads and pale coins for red-green, red blocks, cyan pads
    // and pale coins for blue-yellow (docs/access.md has the figures).
    static ThemePalette Of(RoadSkin skin, ColourVision vision);

    // The race has no sun: its ambient fill lights a face turned up at 0.46 of its colour and an
    // upright face at 0.32 (the mesh shader's 0.4 × (0.8 + 0.35 n.y)). The road objects are given
    // their colours raised by kObjectLift, so that their tops show the colour itself and their
    // sides 70 % of it: lit from above, and as bright on the road as the colour they stand for.
    static constexpr float kObjectLift = 2.2f;
    static engine::Color Lifted(const engine::Color& c) {
        return {c.r * kObjectLift, c.g * kObjectLift, c.b * kObjectLift, c.a};
    }
};
