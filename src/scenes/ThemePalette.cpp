#include "scenes/ThemePalette.h"

namespace {

using C = engine::Color;

// sky, block, letter, figure, ramp, speed pad, arrow, gold
const ThemePalette kPalettes[RoadSkinCount] = {
    // QiuChang: a running track round a pitch; blue blocks stand out on the red track.
    {C{0.55f, 0.75f, 0.95f}, C{0.23f, 0.50f, 0.95f}, C{0.95f, 0.75f, 0.20f}, C{0.95f, 0.95f, 0.95f},
     C{0.95f, 0.55f, 0.15f}, C{0.15f, 0.85f, 0.95f}, C{1.00f, 1.00f, 1.00f}, C{1.00f, 0.80f, 0.10f}},
    // Street: asphalt with yellow edge lines, houses beside it.
    {C{0.70f, 0.78f, 0.85f}, C{0.90f, 0.45f, 0.15f}, C{0.30f, 0.60f, 0.90f}, C{0.92f, 0.92f, 0.92f},
     C{0.55f, 0.55f, 0.60f}, C{0.20f, 0.90f, 0.40f}, C{1.00f, 1.00f, 1.00f}, C{1.00f, 0.80f, 0.10f}},
    // Sandbeach: a boardwalk along the sea.
    {C{0.45f, 0.80f, 1.00f}, C{0.95f, 0.45f, 0.45f}, C{0.20f, 0.75f, 0.70f}, C{0.95f, 0.60f, 0.20f},
     C{0.60f, 0.45f, 0.30f}, C{0.20f, 0.60f, 0.95f}, C{1.00f, 1.00f, 1.00f}, C{1.00f, 0.80f, 0.10f}},
    // F1: the circuit's tarmac, red and white kerbs.
    {C{0.65f, 0.80f, 0.95f}, C{0.90f, 0.15f, 0.15f}, C{0.95f, 0.95f, 0.95f}, C{0.20f, 0.40f, 0.90f},
     C{0.95f, 0.80f, 0.10f}, C{0.10f, 0.90f, 0.30f}, C{1.00f, 1.00f, 1.00f}, C{1.00f, 0.80f, 0.10f}},
    // Science: a night road with neon lines; neon pink crystals and fields glow on the navy plates.
    {C{0.05f, 0.05f, 0.15f}, C{1.00f, 0.30f, 0.72f}, C{0.60f, 0.85f, 1.00f}, C{0.80f, 0.80f, 0.90f},
     C{0.20f, 0.80f, 0.90f}, C{0.30f, 1.00f, 0.40f}, C{1.00f, 1.00f, 1.00f}, C{1.00f, 0.85f, 0.20f}},
};

} // namespace

const ThemePalette& ThemePalette::Of(RoadSkin skin) {
    const int n = static_cast<int>(skin);
    return kPalettes[n >= 1 && n <= RoadSkinCount ? n - 1 : 0];
}

ThemePalette ThemePalette::Of(RoadSkin skin, ColourVision vision) {
    ThemePalette colours = Of(skin);
    switch (vision) {
    case ColourVision::RedGreen:
        colours.block = C{1.00f, 0.69f, 0.00f};
        colours.speedPad = C{0.13f, 0.38f, 1.00f};
        colours.gold = C{1.00f, 1.00f, 1.00f};
        break;
    case ColourVision::BlueYellow:
        colours.block = C{0.88f, 0.00f, 0.00f};
        colours.speedPad = C{0.00f, 1.00f, 1.00f};
        colours.gold = C{1.00f, 1.00f, 1.00f};
        break;
    case ColourVision::Standard:
        break;
    }
    return colours;
}
