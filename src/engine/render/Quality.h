#pragma once
// Graphics quality levels 0 (lowest) to 6 (highest); the game picks 1 to 6. A level is a preset
// (the table in Quality.cpp): render scale (the frame is drawn offscreen at that fraction of the
// window, then stretched), multisampling or edge smoothing, fog and how far ahead meshes are drawn.
//
// Changing the level takes effect at the next frame. Multisampling is an expensive change: with
// applyExpensiveChanges false the samples stay as they were until a later call applies them.

namespace engine {

struct QualityPreset {
    const char* name;
    float renderScale;  // (0, 1]
    int msaaSamples;    // 0 = none
    bool smoothEdges;   // a post pass blends stair-stepped edges (cheaper than multisampling)
    bool fog;           // the RenderSettings fog is drawn only where the preset allows it
    float drawDistance; // units ahead of the camera
};

class Quality {
public:
    static constexpr int kLowest = 0;
    static constexpr int kHighest = 6;

    // Out of range levels are clamped, with a warning.
    static void SetQualityLevel(int level, bool applyExpensiveChanges = true);
    static int QualityLevel();
    static const QualityPreset& Preset(int level);
    // The preset in force; its msaaSamples are those last applied.
    static QualityPreset Current();
    // Back to the default level (tests).
    static void Reset();

    static constexpr int kDefaultLevel = 4;
};

} // namespace engine
