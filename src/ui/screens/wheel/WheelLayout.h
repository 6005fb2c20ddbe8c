#pragma once
// The lucky wheel's template "UI/Panel/WheelPanel": the card with the gold counter, the lights, the
// turning disc with its prizes, the pointer, the price and Spin.

namespace engine {
class Node;
}

void RegisterWheelTemplates();
void BuildWheelPanel(engine::Node& root);
