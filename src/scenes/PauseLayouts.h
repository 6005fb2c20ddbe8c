#pragma once
// The pause screen's pieces: the race's pause panel ("UI/Race/PausePanel": Paused, the music and
// sound switches, Resume and Home), its 3-2-1 countdown ("UI/Race/PauseCountdown") and the main
// screen's quit box ("UI/Panel/QuitBox"), with their gallery pictures.

namespace engine {
class Node;
}

void BuildPausePanel(engine::Node& root);
void BuildPauseCountdown(engine::Node& root);
void BuildQuitBox(engine::Node& root);
void RegisterPauseTemplates();
