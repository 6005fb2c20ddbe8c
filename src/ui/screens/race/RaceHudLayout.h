#pragma once
// The race screen's layout: the HUD (gold, level, progress, rank; the finger sweep, the hint and
// the three try-out buttons before the first touch), in the look of docs/art.md. Its boxes' templates
// are the result boxes' (ui/screens/results/ResultBoxesLayout.h).

namespace engine {
class Scene;
} // namespace engine
class GameSceneUI;

GameSceneUI* BuildRaceHud(engine::Scene& scene);
