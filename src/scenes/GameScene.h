#pragma once
// The race scene "Game": the race's managers (GameMgr, RoadMgr with its spawner and stands, AIMgr,
// the race audio), the player ball with its camera, and the race screen (HUD) that hosts the race's boxes.
// The first scene's long-lived objects (CfgMgr, UserManager, the store) must already exist.

namespace engine {
class Scene;
}

// Registers the builder under "Game" (and the templates it uses).
void RegisterGameScene();
void BuildGameScene(engine::Scene& scene);
