/*
 * Decides each frame which rank badges can be seen and how strongly. LateUpdate measures every
 * racer's offset from the player, sorts by distance along the road and accepts badges nearest
 * first, testing each against those already accepted. The result goes to the badge renderers,
 * which are cached per racer so the node tree isn't searched every frame.
 */
#include "race/RivalBadges.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/MeshRenderer.h"
#include "race/AIMgr.h"
#include "race/BallAI.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"

namespace {

// One racer with its offset from the player, good for a single LateUpdate.
struct Candidate {
    BallAI* ai;
    float dx;
    float dz;
};

} // namespace

// Two separate reasons to hide. With the default limits, a racer at dz 2 and dx 1 is in the way,
// while one at dz 2 and dx 1.5 is beside the player and keeps its badge.
bool RivalBadges::InPlayersWay(float dx, float dz) const {
    return dz < -0.5f || (dz < ClearAhead && std::abs(dx) < ClearAcross);
}

float RivalBadges::Alpha(float dz) const {
    if (dz <= FadeFrom) {
        return 1.0f;
    }
    // A straight line from 1 at FadeFrom to 0 at FadeTo. With the defaults, 25 ahead gives 1 -
    // 15/30 = 0.5; the clamp holds it at 0 farther out.
    return std::clamp(1.0f - (dz - FadeFrom) / (FadeTo - FadeFrom), 0.0f, 1.0f);
}

bool RivalBadges::Overlaps(float ax, float az, float bx, float bz) {
    // Farther away the road narrows on the screen and rows crowd: the gap that keeps two badges
    // apart grows with the distance of the nearer one.
    const float along = 2.2f + 0.12f * std::max(az, 0.0f);
    // For a nearer badge 10 ahead the limits are 1.1 across and 3.4 along. The along test takes no
    // absolute value, so b has to be the farther one.
    const float across = 0.95f + 0.015f * std::max(az, 0.0f);
    return std::abs(bx - ax) < across && bz - az < along;
}

void RivalBadges::LateUpdate() {
    const AIMgr* rivals = AIMgr::Ins.Get();
    const PlayerBall* player = GameMgr::Ins ? GameMgr::Ins->player.Get() : nullptr;
    if (rivals == nullptr || player == nullptr || !player->ballPosTrans) {
        return;
    }
    const glm::vec3 me = player->ballPosTrans->position();
    std::vector<Candidate> all;
    for (const auto& [number, handle] : rivals->ballAiDic) {
        BallAI* ai = handle.Get();
        if (ai == nullptr || !ai->posTrans) {
            continue;
        }
        const glm::vec3 at = ai->posTrans->position();
        all.push_back({ai, at.x - me.x, at.z - me.z});
    }
    std::sort(all.begin(), all.end(), [](const Candidate& a, const Candidate& b) { return a.dz < b.dz; });
    // Holds pointers into all, so all must not grow or be reordered from here on.
    std::vector<const Candidate*> shown;
    for (const Candidate& c : all) {
        bool show =
            !InPlayersWay(c.dx, c.dz) && Alpha(c.dz) > 0.0f && static_cast<int>(shown.size()) < MaxShown;
        // Compares with accepted badges only: a hidden badge takes up no room and can't hide the
        // one behind it.
        for (const Candidate* s : shown) {
            if (show && Overlaps(s->dx, s->dz, c.dx, c.dz)) {
                show = false;
            }
        }
        if (show) {
            shown.push_back(&c);
        }
        // Creates the entry on first sight of a racer. A list that stays empty is searched for
        // again next frame.
        auto& list = renderers_[c.ai];
        if (list.empty()) {
            for (const auto& badge : {c.ai->sort1, c.ai->sort2, c.ai->sort3}) {
                if (engine::Node* n = badge.Get()) {
                    for (engine::MeshRenderer* r : n->GetComponentsInChildren<engine::MeshRenderer>(true)) {
                        list.emplace_back(r);
                    }
                }
            }
        }
        const float alpha = show ? Alpha(c.dz) : 0.0f;
        for (const auto& handle : list) {
            if (engine::MeshRenderer* r = handle.Get()) {
                r->visible = show;
                engine::Color colour = r->material.color();
                colour.a = alpha;
                r->material.SetColor("_Color", colour);
            }
        }
    }
    // Racers that went (crashed and removed) leave their cached renderers.
    if (renderers_.size() <= all.size()) {
        return;
    }
    // Compares addresses only and never follows the stored pointers, since those racers may no
    // longer exist.
    std::erase_if(renderers_, [&](const auto& entry) {
        return std::none_of(all.begin(), all.end(), [&](const Candidate& c) { return c.ai == entry.first; });
    });
}
