#pragma once
// The main screen "MainScene": the screen (MainScene), its pop-up layer with the host (HintPanel)
// and the scene's audio manager. The first scene's long-lived objects must already exist.

namespace engine {
class Scene;
}

void RegisterMainScreenScene();
void BuildMainScreenScene(engine::Scene& scene);
