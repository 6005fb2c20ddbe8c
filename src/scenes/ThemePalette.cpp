#include "scenes/ThemePalette.h"

namespace {

using C = engine::Color;

// road, lane mark, kerb, kerb alt, sky, block, letter, figure, ramp, speed pad, arrow, gold, decoration
const ThemePalette kPalettes[RoadSkinCount] = {
    // QiuChang: a pitch with white lines, stands beside it.
    {C{0.20f, 0.55f, 0.25f}, C{0.95f, 0.95f, 0.95f}, C{0.95f, 0.95f, 0.95f}, C{0.75f, 0.75f, 0.78f},
     C{0.55f, 0.75f, 0.95f}, C{0.90f, 0.30f, 0.25f}, C{0.95f, 0.75f, 0.20f}, C{0.25f, 0.35f, 0.85f},
     C{0.95f, 0.55f, 0.15f}, C{0.15f, 0.85f, 0.95f}, C{1.00f, 1.00f, 1.00f}, C{1.00f, 0.80f, 0.10f},
     C{0.70f, 0.70f, 0.75f}},
    // Street: asphalt with yellow marks.
    {C{0.25f, 0.25f, 0.28f}, C{0.95f, 0.85f, 0.20f}, C{0.62f, 0.62f, 0.62f}, C{0.50f, 0.50f, 0.52f},
     C{0.70f, 0.78f, 0.85f}, C{0.90f, 0.45f, 0.15f}, C{0.30f, 0.60f, 0.90f}, C{0.92f, 0.92f, 0.92f},
     C{0.55f, 0.55f, 0.60f}, C{0.20f, 0.90f, 0.40f}, C{1.00f, 1.00f, 1.00f}, C{1.00f, 0.80f, 0.10f},
     C{0.60f, 0.60f, 0.60f}},
    // Sandbeach: sand, the sea's blue for the kerbs.
    {C{0.93f, 0.84f, 0.62f}, C{1.00f, 1.00f, 1.00f}, C{0.35f, 0.70f, 0.85f}, C{0.95f, 0.95f, 0.95f},
     C{0.45f, 0.80f, 1.00f}, C{0.95f, 0.45f, 0.45f}, C{0.20f, 0.75f, 0.70f}, C{0.95f, 0.60f, 0.20f},
     C{0.60f, 0.45f, 0.30f}, C{0.20f, 0.60f, 0.95f}, C{1.00f, 1.00f, 1.00f}, C{1.00f, 0.80f, 0.10f},
     C{0.85f, 0.75f, 0.55f}},
    // F1: dark track, red and white kerbs.
    {C{0.18f, 0.18f, 0.20f}, C{0.95f, 0.95f, 0.95f}, C{0.85f, 0.10f, 0.10f}, C{0.95f, 0.95f, 0.95f},
     C{0.65f, 0.80f, 0.95f}, C{0.90f, 0.15f, 0.15f}, C{0.95f, 0.95f, 0.95f}, C{0.20f, 0.40f, 0.90f},
     C{0.95f, 0.80f, 0.10f}, C{0.10f, 0.90f, 0.30f}, C{1.00f, 1.00f, 1.00f}, C{1.00f, 0.80f, 0.10f},
     C{0.50f, 0.50f, 0.55f}},
    // Science: a night road with neon marks.
    {C{0.08f, 0.10f, 0.22f}, C{0.20f, 0.95f, 1.00f}, C{0.80f, 0.20f, 0.90f}, C{0.20f, 0.95f, 1.00f},
     C{0.05f, 0.05f, 0.15f}, C{0.45f, 0.25f, 0.95f}, C{0.95f, 0.30f, 0.70f}, C{0.80f, 0.80f, 0.90f},
     C{0.20f, 0.80f, 0.90f}, C{0.30f, 1.00f, 0.40f}, C{1.00f, 1.00f, 1.00f}, C{1.00f, 0.85f, 0.20f},
     C{0.30f, 0.30f, 0.45f}},
};

} // namespace

const ThemePalette& ThemePalette::Of(RoadSkin skin) {
    const int n = static_cast<int>(skin);
    return kPalettes[n >= 1 && n <= RoadSkinCount ? n - 1 : 0];
}
