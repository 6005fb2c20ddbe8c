#pragma once
// The racers' assemblies: the player ball with its effects (scenes/EffectTemplates.h), finish
// target and cameras, and the computer ball with its rank badges. Ball skins are
// the textures "Game/MotorSkin/motor_{id}" (ids 101–122), set on the ball's material.

#include <string>
#include <vector>

#include "engine/core/Templates.h"

namespace engine {
class Node;
}
class PlayerBall;

namespace balls {

constexpr int FirstSkinId = 101;
constexpr int LastSkinId = 122;

// Builds the player ball under parent (null: a scene root), wired to its parts. Its effect roots
// (crash, wind streaks) are made under effectsParent.
PlayerBall* BuildPlayerBall(engine::Node* parent, engine::Node* effectsParent);

// A computer ball: BallAI on the root, which is also its moving node, with collider, model,
// badges and rank marker.
engine::Template AiBallTemplate();

// "UI/SortNum/{0}" for the digits 0–9.
std::vector<std::string> SortNumTextures();

} // namespace balls
