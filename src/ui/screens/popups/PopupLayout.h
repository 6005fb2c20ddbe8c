#pragma once
// Layout of the pop-up layer: a canvas above the screen with the pop-up host (HintPanel) and the
// floating word tips over every pop-up.

namespace engine {
class Node;
class Scene;
} // namespace engine
class HintPanel;

// The layer with its host: bg (dimmed, closes what is under it on a press, hidden until a pop-up
// comes) and selectCountryParent.
HintPanel* BuildPopupLayer(engine::Scene& scene);
