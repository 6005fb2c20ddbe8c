#pragma once
// The first scene "Loading": the loading screen, and the long-lived objects the first scene adds for
// the whole run (kept across scenes, one of each however often the scene is built): the quality
// managers and the tips canvas (network tip, no-ads tip). The managers of AppServices must exist.

namespace engine {
class Node;
class Scene;
} // namespace engine

struct FirstSceneOptions {
    // Off for runs that must not measure or apply a stored quality level (headless runs, a level
    // forced on the command line).
    static inline bool placeQualityManagers = true;
};

void RegisterLoadingScene();
void BuildLoadingScene(engine::Scene& scene);
// The long-lived objects of the first scene that do not exist yet.
void BuildFirstSceneObjects(engine::Scene& scene);
