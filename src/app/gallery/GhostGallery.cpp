// The gallery's race against a ghost ("RaceGhost", group "race"): level 4 with the autopilot and a
// ghost a little ahead in the next lane, its gap shown.

#include <utility>

#include "app/gallery/Gallery.h"
#include "app/gallery/GalleryParts.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "profile/UserManager.h"
#include "race/Autopilot.h"
#include "race/GameMgr.h"
#include "race/GhostBall.h"
#include "race/PlayerBall.h"
#include "race/RaceRecorder.h"
#include "race/Replay.h"
#include "scenes/GhostTemplates.h"
#include "ui/screens/race/GameSceneUI.h"

namespace gallery {

void RegisterGhostGallery() {
    GalleryScreen screen;
    screen.name = "RaceGhost";
    screen.scene = "Game";
    screen.group = "race";
    screen.englishOnly = true;
    screen.settleSeconds = 6.0;
    screen.open = [] {
        UserManager* hub = UserManager::Ins;
        if (hub == nullptr) {
            return;
        }
        hub->Clear();
        hub->SetGameLevel(4);
        hub->Invoke("GalleryGhost", 0.1f, [] {
            PlayerBall* player = GameMgr::Ins ? GameMgr::Ins->player.Get() : nullptr;
            engine::Scene* scene = engine::SceneManager::ActiveScene();
            auto* hud = engine::FindObjectOfType<GameSceneUI>();
            if (player == nullptr || scene == nullptr) {
                return;
            }
            player->node().AddComponent<Autopilot>()->player = player;
            // A run a tenth quicker than the level's speed, one lane to the left.
            Replay ghost;
            const float z0 = player->Distance();
            for (int i = 0; i < 200; ++i) {
                const float t = static_cast<float>(i * Replay::kGhostSeconds);
                ghost.ghost.push_back({-1.0f, z0 + player->baseRunSpeed * 1.1f * t});
            }
            GhostBall::RaceNextAgainst(std::move(ghost));
            GhostBall* g = BuildGhostBall(*scene, player, RaceRecorder::Current(),
                                          hud != nullptr ? &hud->node() : nullptr);
            if (g != nullptr && g->gapText) {
                // The gap as a marker shows it.
                g->gapSeconds = 1000.0f;
                g->gapText->SetText(GhostBall::GapText(-0.8));
                g->gapText->node().SetActive(true);
            }
        });
    };
    RegisterGalleryScreen(std::move(screen));
}

} // namespace gallery
