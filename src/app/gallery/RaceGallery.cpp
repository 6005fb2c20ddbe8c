#include "app/gallery/GalleryParts.h"

#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "app/gallery/Gallery.h"
#include "engine/Random.h"
#include "engine/Settings.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "profile/UserManager.h"
#include "race/AIMgr.h"
#include "race/Autopilot.h"
#include "race/BallAI.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "race/RoadContacts.h"
#include "track/RoadSkin.h"
#include "ui/screens/pause/RacePause.h"
#include "ui/screens/popups/HintPanel.h"
#include "ui/screens/results/SuccessBoxPanel.h"

namespace gallery {

namespace {

// The nearest computer ball running ahead of the player, or null.
BallAI* RacerAhead(const PlayerBall& ball) {
    if (AIMgr::Ins == nullptr || !ball.ballPosTrans) {
        return nullptr;
    }
    const float z = ball.ballPosTrans->position().z;
    BallAI* best = nullptr;
    float bestZ = 0.0f;
    for (const auto& [number, handle] : AIMgr::Ins->ballAiDic) {
        BallAI* ai = handle.Get();
        if (ai == nullptr || !ai->isCanUpdate || !ai->posTrans) {
            continue;
        }
        const float at = ai->posTrans->position().z;
        if (at > z + 4.0f && (best == nullptr || at < bestZ)) {
            best = ai;
            bestZ = at;
        }
    }
    return best;
}

// The race a moment after it starts, on level 4 with the autopilot, for the gallery.
void RaceRunning() {
    if (UserManager* hub = UserManager::Ins) {
        hub->Clear();
        hub->SetGameLevel(4);
    }
}

// resume: the countdown after Resume; interrupted: as the tab hidden or the context lost pauses it.
void PauseRaceSoon(bool resume, bool interrupted = false) {
    if (UserManager* hub = UserManager::Ins) {
        hub->Invoke("GalleryPause", 1.5f, [resume, interrupted] {
            if (GameMgr::Ins && GameMgr::Ins->player &&
                GameMgr::Ins->player->node().GetComponent<Autopilot>() == nullptr) {
                GameMgr::Ins->player->node().AddComponent<Autopilot>()->player = GameMgr::Ins->player;
            }
            if (auto* pause = engine::FindObjectOfType<RacePause>()) {
                if (interrupted) {
                    pause->OnApplicationPause(true);
                    return;
                }
                pause->Pause();
                if (resume) {
                    pause->Resume();
                }
            }
        });
    }
}

} // namespace

// The race screen and each of its boxes for the gallery, on a level with every part of them shown.
void RegisterRaceScreens() {
    // A fresh race session on the level; the box opens a moment later, once the race screen has
    // started and reported its last place, with the player third.
    auto onLevel = [](int level, int coins, float progress, void (*open)(UserManager&)) {
        return [=] {
            UserManager* hub = UserManager::Ins;
            if (hub == nullptr) {
                return;
            }
            hub->Clear();
            hub->ResetFailCnt();
            hub->SetGameLevel(level);
            hub->AddGameGold(coins);
            hub->ChangeGameProgress(progress);
            hub->Invoke("GalleryBox", 0.1f, [open] {
                if (UserManager* h = UserManager::Ins) {
                    h->ChangeGameRank(3);
                    open(*h);
                }
            });
        };
    };
    RegisterGalleryScreen(
        WithAdverts({"RaceRunning", "Game",
                     onLevel(4, 0, 0.0f,
                             [](UserManager&) {
                                 if (GameMgr::Ins && GameMgr::Ins->player) {
                                     GameMgr::Ins->player->node().AddComponent<Autopilot>()->player =
                                         GameMgr::Ins->player;
                                 }
                             }),
                     6.0}));
    RegisterGalleryScreen(WithAdverts(
        {"RecoverBox", "Game", onLevel(4, 12, 0.45f, [](UserManager& hub) { hub.ShowRecoverBox(); }), 1.5}));
    RegisterGalleryScreen(WithAdverts(
        {"FailBox", "Game", onLevel(4, 23, 0.6f, [](UserManager& hub) { hub.ShowFailBox(); }), 2.5}));
    // The last level: the box leaves the stored level as it is.
    RegisterGalleryScreen(WithAdverts(
        {"SuccessBox", "Game", onLevel(14, 37, 1.0f, [](UserManager& hub) { hub.ShowSuccessBox(); }), 2.5}));
    RegisterGalleryScreen(
        WithAdverts({"FirstSuccessBox", "Game",
                     onLevel(1, 9, 1.0f, [](UserManager& hub) { hub.ShowSuccessBox(); }), 2.5}));
    // The success box's vote: the vote box over the box, the native slot still up.
    RegisterGalleryScreen(WithAdverts({"SuccessVote", "Game",
                                       onLevel(14, 37, 1.0f,
                                               [](UserManager& hub) {
                                                   SetScore(hub, 120);
                                                   hub.ShowSuccessBox();
                                                   hub.ShowVoteBox(102);
                                               }),
                                       2.5}));
    // The same after its Multiply advert was watched (granted without the advert's own screen): the
    // spent button in place, showing the total.
    RegisterGalleryScreen({"SuccessBoxMultiplied", "Game",
                           onLevel(14, 37, 1.0f,
                                   [](UserManager& hub) {
                                       hub.ShowSuccessBox();
                                       hub.Invoke("GalleryMultiply", 0.3f, [] {
                                           if (auto* box = engine::FindObjectOfType<SuccessBoxPanel>()) {
                                               box->OnDoubleGoldBtn();
                                           }
                                       });
                                   }),
                           4.0});
}

// The race itself for the gallery, on each theme, at four moments: the start before the first touch
// (the try-out tray up), a boost mid-race,
// a crash and the finish, with the autopilot, on one seed. The boost comes as a speed pad brings it; the
// crash is a computer ball's, as an obstacle ends it (the player's own crash opens the revive box over the
// road at once); the finish puts the ball past the end point of level 1, the shortest road.
void RegisterRaceMoments() {
    struct Moment {
        const char* name;
        int level;
        double settle; // seconds before the picture
        float stageAt; // seconds after the start when the moment is staged
        void (*stage)(PlayerBall&);
        bool touched = true; // the autopilot presses at kGo; the start waits for the first touch
    };
    static constexpr Moment kMoments[] = {
        {"Start", 4, 1.2, 0.0f, nullptr, false},
        {"Boost", 4, 3.8, 3.0f, [](PlayerBall& ball) { RoadContacts::PlayerOnSpeedPad(ball); }},
        {"Crash", 4, 3.25, 3.0f,
         [](PlayerBall& ball) {
             if (BallAI* ai = RacerAhead(ball)) {
                 AIMgr::Ins->DieAI(*ai);
             }
         }},
        // The shot starts a few frames later; its fireworks go off 1.88 s after it.
        {"Finish", 1, 3.0, 0.3f,
         [](PlayerBall& ball) {
             glm::vec3 p = ball.node().position();
             p.z = ball.EndPoint() + 0.5f;
             ball.node().SetPosition(p);
         }},
    };
    constexpr float kGo = 0.2f;
    constexpr std::uint64_t kSeed = 3;
    for (int theme = 1; theme <= RoadSkinCount; ++theme) {
        for (const Moment& moment : kMoments) {
            GalleryScreen screen;
            screen.name = fmt::format("Race{}{}", theme, moment.name);
            screen.scene = "Game";
            screen.settleSeconds = moment.settle;
            screen.group = "race";
            screen.englishOnly = true;
            screen.open = [theme, moment] {
                engine::Settings::Global().Set("race.theme", std::to_string(theme));
                // The same race on every theme, whatever the gallery showed before.
                engine::Random::SeedGlobal(kSeed);
                UserManager* hub = UserManager::Ins;
                if (hub == nullptr || !GameMgr::Ins || !GameMgr::Ins->player) {
                    return;
                }
                hub->Clear();
                hub->ResetFailCnt();
                hub->SetGameLevel(moment.level);
                PlayerBall* ball = GameMgr::Ins->player.Get();
                // The autopilot's first press starts the run once the ball takes input.
                if (moment.touched) {
                    ball->Invoke("GalleryGo", kGo,
                                 [ball] { ball->node().AddComponent<Autopilot>()->player = ball; });
                }
                if (moment.stage != nullptr) {
                    ball->Invoke("GalleryMoment", moment.stageAt,
                                 [ball, stage = moment.stage] { stage(*ball); });
                }
            };
            RegisterGalleryScreen(std::move(screen));
        }
    }
}

void RegisterPauseScreens() {
    RegisterGalleryScreen({"PausePanel", "Game",
                           [] {
                               RaceRunning();
                               PauseRaceSoon(false);
                           },
                           3.0});
    RegisterGalleryScreen({"PauseInterrupted", "Game",
                           [] {
                               RaceRunning();
                               PauseRaceSoon(false, true);
                           },
                           3.0});
    RegisterGalleryScreen({"PauseCountdown", "Game",
                           [] {
                               RaceRunning();
                               PauseRaceSoon(true);
                           },
                           1.8});
    RegisterGalleryScreen({"QuitBox", "MainScene",
                           [] {
                               if (auto* host = engine::FindObjectOfType<HintPanel>()) {
                                   host->ShowQuitBox();
                               }
                           },
                           0.5});
}

} // namespace gallery
