/*
 * Builds tweens from a getter and a setter over one property of a node and hands them to the tween
 * manager of the node's engine. Each new tween passes through Bound, which ties it to the node's
 * life token; DOKill later finds the tweens by that same token. Nothing is stored here, and the
 * returned reference points at a tween the manager holds.
 */
#include "engine/tween/NodeTweens.h"

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// The getters and setters hold the raw node: the target token stops the tween before either runs
// on a destroyed node.
TweenManager& ManagerOf(Node& node) {
    return node.engine().tweens();
}

// A new function here has to go through this as well: without the token its lambdas could run on a
// destroyed node, and DOKill would not find the tween.
Tween& Bound(Node& node, Tween& tween) {
    return tween.SetTarget(node.LifeToken());
}

// The lambdas capture the node's address, so a running tween does not keep the node alive.
Tween& Move(Node& node, const glm::vec3& end, float duration) {
    return Bound(node, ManagerOf(node).To<glm::vec3>([n = &node] { return n->position(); },
                                                     [n = &node](const glm::vec3& p) { n->SetPosition(p); },
                                                     end, duration));
}

// The axis is an index into the vector: 0 for x, 1 for y, 2 for z. The accessors still carry the
// whole position, and ToAxis is told which component to drive, so tweens on different axes of one
// node can run side by side.
Tween& MoveAxis(Node& node, int axis, float end, float duration) {
    return Bound(node, ManagerOf(node).ToAxis<glm::vec3>(
                           [n = &node] { return n->position(); },
                           [n = &node](const glm::vec3& p) { n->SetPosition(p); }, axis, end, duration));
}

// Differs from MoveAxis only in its accessors, so end is measured in local space.
Tween& LocalMoveAxis(Node& node, int axis, float end, float duration) {
    return Bound(node, ManagerOf(node).ToAxis<glm::vec3>(
                           [n = &node] { return n->localPosition(); },
                           [n = &node](const glm::vec3& p) { n->SetLocalPosition(p); }, axis, end, duration));
}

} // namespace

Tween& DOMove(Node& node, const glm::vec3& end, float duration) {
    return Move(node, end, duration);
}
Tween& DOMoveX(Node& node, float end, float duration) {
    return MoveAxis(node, 0, end, duration);
}
Tween& DOMoveY(Node& node, float end, float duration) {
    return MoveAxis(node, 1, end, duration);
}
Tween& DOMoveZ(Node& node, float end, float duration) {
    return MoveAxis(node, 2, end, duration);
}

// Uses the local accessors directly because no other function here shares this combination.
Tween& DOLocalMove(Node& node, const glm::vec3& end, float duration) {
    return Bound(node, ManagerOf(node).To<glm::vec3>(
                           [n = &node] { return n->localPosition(); },
                           [n = &node](const glm::vec3& p) { n->SetLocalPosition(p); }, end, duration));
}
Tween& DOLocalMoveX(Node& node, float end, float duration) {
    return LocalMoveAxis(node, 0, end, duration);
}
Tween& DOLocalMoveY(Node& node, float end, float duration) {
    return LocalMoveAxis(node, 1, end, duration);
}
Tween& DOLocalMoveZ(Node& node, float end, float duration) {
    return LocalMoveAxis(node, 2, end, duration);
}

Tween& DOScale(Node& node, const glm::vec3& end, float duration) {
    return Bound(node, ManagerOf(node).To<glm::vec3>([n = &node] { return n->localScale(); },
                                                     [n = &node](const glm::vec3& s) { n->SetLocalScale(s); },
                                                     end, duration));
}
// Spreads the number over the three axes, so a node scaled (1, 2, 1) and sent to 2 ends at (2, 2,
// 2) and loses its proportions.
Tween& DOScale(Node& node, float end, float duration) {
    return DOScale(node, glm::vec3(end), duration);
}

// The mode decides the way round: from 10 to 350 degrees, Fast turns by -20 and Beyond360 by 340.
Tween& DORotate(Node& node, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return Bound(node, ManagerOf(node).ToEuler([n = &node] { return n->eulerAngles(); },
                                               [n = &node](const glm::vec3& e) { n->SetEulerAngles(e); },
                                               endEuler, duration, mode));
}
// The same as DORotate on the local angles, so endEuler is not a world rotation.
Tween& DOLocalRotate(Node& node, const glm::vec3& endEuler, float duration, RotateMode mode) {
    return Bound(node, ManagerOf(node).ToEuler([n = &node] { return n->localEulerAngles(); },
                                               [n = &node](const glm::vec3& e) { n->SetLocalEulerAngles(e); },
                                               endEuler, duration, mode));
}

// The punch is an offset from the current local position, not a destination. Vibrato counts swings
// per second: 10 over 0.5 seconds gives 5 segments.
Tween& DOPunchPosition(Node& node, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Bound(node, ManagerOf(node).Punch([n = &node] { return n->localPosition(); },
                                             [n = &node](const glm::vec3& p) { n->SetLocalPosition(p); },
                                             punch, duration, vibrato, elasticity));
}
// The punch is added to the scale, not multiplied: a scale of 1 punched by 0.2 first swings to
// 1.2.
Tween& DOPunchScale(Node& node, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Bound(node, ManagerOf(node).Punch([n = &node] { return n->localScale(); },
                                             [n = &node](const glm::vec3& s) { n->SetLocalScale(s); }, punch,
                                             duration, vibrato, elasticity));
}
// The offsets are added to the Euler angles per axis and are not wrapped to the short way round.
Tween& DOPunchRotation(Node& node, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
    return Bound(node, ManagerOf(node).Punch([n = &node] { return n->localEulerAngles(); },
                                             [n = &node](const glm::vec3& e) { n->SetLocalEulerAngles(e); },
                                             punch, duration, vibrato, elasticity));
}

// The token identifies the node and not the property, so moves, scales, rotations and punches are
// ended together.
int DOKill(Node& node, bool complete) {
    return ManagerOf(node).Kill(node.LifeToken(), complete);
}

} // namespace engine
