#pragma once
// The main screen's quit box ("UI/Panel/QuitBox"): the question, Yes and No (its close button).

namespace engine {
class Node;
}

void BuildQuitBox(engine::Node& root);
void RegisterQuitTemplates();
