#pragma once
// Keeps the computer racers' rank badges readable: each frame, after the racers have moved, the
// badges of racers behind the player or just ahead of it in its way (where a badge would sit over
// the player's ball and flag) are hidden; the others are taken nearest first, and one that would
// land on a nearer badge (a racer close behind another, nearly in its lane) is hidden too, at most
// MaxShown in all; the shown ones fade out with distance from FadeFrom to FadeTo ahead. Only the
// badges' renderers change (visible, alpha): the race is the same with or without it.

#include <unordered_map>
#include <vector>

#include "engine/Handle.h"
#include "engine/core/Component.h"

namespace engine {
class MeshRenderer;
}
class BallAI;

class RivalBadges : public engine::Component {
public:
    int MaxShown = 6;
    float FadeFrom = 10.0f;
    float FadeTo = 40.0f;
    // The stretch ahead of the player, and the half-width across it, where a badge is hidden.
    float ClearAhead = 3.0f;
    float ClearAcross = 1.3f;

    void LateUpdate() override;

    // Whether a badge at (dx, dz) from the player is shown at all, and its alpha (the fade alone).
    bool InPlayersWay(float dx, float dz) const;
    float Alpha(float dz) const;
    // Whether a badge at b, farther than a (offsets from the player), lands on a's.
    static bool Overlaps(float ax, float az, float bx, float bz);

private:
    std::unordered_map<const BallAI*, std::vector<engine::Handle<engine::MeshRenderer>>> renderers_;
};
