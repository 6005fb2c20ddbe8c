#pragma once
// The main screen "MainScene": the screen (MainScene), its pop-up layer with the host (HintPanel)
// and the scene's audio manager. The first scene's long-lived objects must already exist.

namespace engine {
class Scene;
}
class HintPanel;
class MainScene;

void RegisterMainScreenScene();
void BuildMainScreenScene(engine::Scene& scene);

// Layout of the main screen under a fresh canvas, its buttons bound to the screen's handlers.
MainScene* BuildMainScreenLayout(engine::Scene& scene);
// A pop-up layer (canvas above the screen) with its host: bg (dimmed, closes what is under it on a
// press, hidden until a pop-up comes) and selectCountryParent.
HintPanel* BuildPopupLayer(engine::Scene& scene);
