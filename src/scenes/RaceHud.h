#pragma once
// The race screen's layout: the HUD (gold, level, progress, rank; the finger sweep, the hint and
// the three try-out buttons before the first touch) and the templates of the boxes it hosts
// ("UI/Race/RecoverBox", "UI/Race/FailBoxPanel", "UI/Race/SuccessBoxPanel",
// "UI/Race/FirstSuccessBoxPanel", "UI/Race/CongratulationBoxPanel"), in the look of docs/art.md.

namespace engine {
class Node;
class Scene;
} // namespace engine
class GameSceneUI;

// Registers the box templates.
void RegisterRaceBoxTemplates();
GameSceneUI* BuildRaceHud(engine::Scene& scene);

void BuildRecoverBox(engine::Node& root);
void BuildFailBox(engine::Node& root);
void BuildSuccessBox(engine::Node& root);
void BuildFirstSuccessBox(engine::Node& root);
void BuildCongratulationBox(engine::Node& root);
