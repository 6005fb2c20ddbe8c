#pragma once
// The ghost of the level's best run in the race scene (race/GhostBall.h): the see-through ball and
// the gap's label under the progress bar. Nothing is built when ghosts are off in the settings or
// the level has no kept run (a tool may name one: GhostBall::RaceNextAgainst).

namespace engine {
class Node;
class Scene;
} // namespace engine
class GhostBall;
class PlayerBall;
class RaceRecorder;

GhostBall* BuildGhostBall(engine::Scene& scene, PlayerBall* player, RaceRecorder* recorder,
                          engine::Node* hudCanvas);
