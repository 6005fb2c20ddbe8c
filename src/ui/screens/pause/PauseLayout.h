#pragma once
// The pause screen's templates: the race's pause panel ("UI/Race/PausePanel": Paused, the music and
// sound switches, Resume and Home) and its 3-2-1 countdown ("UI/Race/PauseCountdown").

namespace engine {
class Node;
}

void BuildPausePanel(engine::Node& root);
void BuildPauseCountdown(engine::Node& root);
void RegisterPauseTemplates();
