#pragma once
// The templates of the boxes the race screen hosts ("UI/Race/RecoverBox", "UI/Race/FailBoxPanel",
// "UI/Race/SuccessBoxPanel", "UI/Race/FirstSuccessBoxPanel", "UI/Race/CongratulationBoxPanel"), in
// the look of docs/art.md: each fills the HUD, dims the race and pops its card in above the advert
// bands.

namespace engine {
class Node;
} // namespace engine

// Registers the box templates.
void RegisterRaceBoxTemplates();

void BuildRecoverBox(engine::Node& root);
void BuildFailBox(engine::Node& root);
void BuildSuccessBox(engine::Node& root);
void BuildFirstSuccessBox(engine::Node& root);
void BuildCongratulationBox(engine::Node& root);
