#pragma once
// The settings pop-up's template, registered under HintPanel's path "UI/Panel/SettingPanel": a card
// with the music slider, the sound and vibration switches, the language list and the close button.

namespace engine {
class Node;
}

void RegisterSettingTemplates();
// Fills root (which the host stretches over its parent) with the settings pop-up.
void BuildSettingPanel(engine::Node& root);
