#pragma once
// Layout of the loading screen: the sky, the ball and the name, the loading line, the bar, the
// restoring line and the table message.

namespace engine {
class Scene;
} // namespace engine
class Loading;

// The loading screen under a fresh canvas; returns the screen's component, wired.
Loading* BuildLoadingLayout(engine::Scene& scene);
