#pragma once
// Tweens of a node's transform, run by the node's engine. Every one is bound to the node
// (SetTarget(node.LifeToken())): once the node is destroyed its tweens stop silently and never touch
// it again. They return the tween for the usual set-up: DOMoveX(*ball, 2.0f, 0.3f).SetEase(Ease::Linear).
//
// Single-axis moves change that axis only and leave the other two as they are at each update.
// Rotations take Euler degrees (RotateMode::Fast: the short way round). Punches swing back to where
// they started: position and scale in local space, rotation on the local Euler angles.

#include <glm/vec3.hpp>

#include "engine/tween/EulerTween.h"
#include "engine/tween/Tween.h"

namespace engine {

class Node;

Tween& DOMove(Node& node, const glm::vec3& end, float duration);
Tween& DOMoveX(Node& node, float end, float duration);
Tween& DOMoveY(Node& node, float end, float duration);
Tween& DOMoveZ(Node& node, float end, float duration);

Tween& DOLocalMove(Node& node, const glm::vec3& end, float duration);
Tween& DOLocalMoveX(Node& node, float end, float duration);
Tween& DOLocalMoveY(Node& node, float end, float duration);
Tween& DOLocalMoveZ(Node& node, float end, float duration);

// The local scale.
Tween& DOScale(Node& node, const glm::vec3& end, float duration);
Tween& DOScale(Node& node, float end, float duration);

Tween& DORotate(Node& node, const glm::vec3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
Tween& DOLocalRotate(Node& node, const glm::vec3& endEuler, float duration,
                     RotateMode mode = RotateMode::Fast);

Tween& DOPunchPosition(Node& node, const glm::vec3& punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f);
Tween& DOPunchScale(Node& node, const glm::vec3& punch, float duration, int vibrato = 10,
                    float elasticity = 1.0f);
Tween& DOPunchRotation(Node& node, const glm::vec3& punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f);

// Kills the node's tweens (complete = true: each jumps to its end first). Returns how many.
int DOKill(Node& node, bool complete = false);

} // namespace engine
