#pragma once
// The settings pop-up's template, registered under HintPanel's path "UI/Panel/SettingPanel": a card
// with the music slider, the sound and vibration switches, the language list and the close button.

namespace engine {
class Node;
}
class SwitchItem;

void RegisterSettingTemplates();
// Fills root (which the host stretches over its parent) with the settings pop-up.
void BuildSettingPanel(engine::Node& root);

// The settings' pieces, shared with the race's pause panel: a 760-wide row of the card at y with
// its word on the left, and an animated switch at the row's right end.
engine::Node* SettingRow(engine::Node& card, const char* name, float y, int wordId);
SwitchItem* SettingSwitch(engine::Node& row);
