#include "engine/render/Quality.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/Log.h"

namespace engine {

namespace {
// The presets. Level 0 is for the weakest devices; the game's own choice runs from 1 (slow
// devices) to 6 (fast ones). Draw distances keep at least the road ring ahead (about 65 units)
// and what spawns one segment ahead on the better levels. Each level costs more than the one
// below it (docs/render.md): below 4 the scene is drawn smaller and stretched onto the window in
// the one pass that puts it there anyway (the edge pass reads and writes the whole window whatever
// the scene's size, so it is kept for the full-size levels, where it pays for itself).
constexpr std::array<QualityPreset, 7> kPresets = {{
    {"Lowest", 0.50f, 0, false, false, 80.0f},
    {"Low", 0.60f, 0, false, false, 100.0f},
    {"Medium", 0.70f, 0, false, true, 130.0f},
    {"Good", 0.85f, 0, false, true, 160.0f},
    {"High", 1.00f, 0, true, true, 200.0f},
    {"Very High", 1.00f, 2, false, true, 250.0f},
    {"Ultra", 1.00f, 4, false, true, 300.0f},
}};

struct State {
    int level = Quality::kDefaultLevel;
    int appliedMsaa = kPresets[Quality::kDefaultLevel].msaaSamples;
};

State& QualityState() {
    static State state;
    return state;
}
} // namespace

void Quality::SetQualityLevel(int level, bool applyExpensiveChanges) {
    if (level < kLowest || level > kHighest) {
        const int clamped = std::clamp(level, kLowest, kHighest);
        Log::Warning("Quality level " + std::to_string(level) + " does not exist; using " +
                     std::to_string(clamped));
        level = clamped;
    }
    State& s = QualityState();
    s.level = level;
    if (applyExpensiveChanges) {
        s.appliedMsaa = kPresets[level].msaaSamples;
    }
}

int Quality::QualityLevel() {
    return QualityState().level;
}

const QualityPreset& Quality::Preset(int level) {
    return kPresets[std::clamp(level, kLowest, kHighest)];
}

QualityPreset Quality::Current() {
    const State& s = QualityState();
    QualityPreset p = kPresets[s.level];
    p.msaaSamples = s.appliedMsaa;
    return p;
}

void Quality::Reset() {
    QualityState() = State{};
}

} // namespace engine
