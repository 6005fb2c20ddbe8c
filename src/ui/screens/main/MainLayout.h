#pragma once
// Layout of the main screen: the sky, the top bar (level, votes), the country card with the rank
// digits and the flag ball, the side buttons and Start.

namespace engine {
class Scene;
} // namespace engine
class MainScene;

// The main screen under a fresh canvas, its buttons bound to the screen's handlers.
MainScene* BuildMainScreenLayout(engine::Scene& scene);
