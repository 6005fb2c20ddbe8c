#include "scenes/GameScene.h"

#include "ui/race/ResultBoxes.h"

#include <string>
#include <utility>

#include <fmt/format.h>

#include "framework/CommonFunc.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Node.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneManager.h"
#include "platform/ui/EventSystem.h"
#include "profile/UserManager.h"
#include "race/AIMgr.h"
#include "race/Autopilot.h"
#include "race/BallAI.h"
#include "sound/GameAudioMgr.h"
#include "race/GameCamera.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "race/RoadContacts.h"
#include "scenes/BallTemplates.h"
#include "scenes/EffectTemplates.h"
#include "scenes/RaceHud.h"
#include "scenes/TrackTemplates.h"
#include "track/RoadMgr.h"
#include "track/RoadObj_Logic.h"
#include "track/RoadSkin.h"
#include "track/SideCubesMgr.h"
#include "track/ThemeScenery.h"
#include "ui/common/Gallery.h"

namespace {

void BuildAudio(engine::Scene& scene) {
    engine::Node* root = scene.CreateRoot("GameAudioMgr");
    root->AddComponent<engine::AudioSource>(engine::AudioChannel::Music);
    engine::Node::Create("Effects", root)->AddComponent<engine::AudioSource>(engine::AudioChannel::Effects);
    auto* audio = root->AddComponent<GameAudioMgr>();
    // In the order of GameAudioMgr::AudioIndex.
    audio->audioClips = {
        "Audio/SpeedUp",  // AddSpeed
        "Audio/Coin",     // GotGold
        "Audio/Shield",   // ProtectProp
        "Audio/Crash",    // Die
        "Audio/Jump",     // DampJump
        "Audio/Fanfare",  // LevelSuccess
        "Audio/GoldRain", // WatchAd2Gold
        "Audio/Pop",      // ShowPanel
        "Audio/Click",    // BtnClick
        "Audio/Shoot",    // ShootBall
        "Audio/Reward",   // GotScoreItem
    };
    audio->normalBtnClip = "Audio/Click";
    audio->musicArray = {"Audio/Music/Track1", "Audio/Music/Track2", "Audio/Music/Track3"};
}

} // namespace

namespace {

// The race screen and each of its boxes for the gallery, on a level with every part of them shown.
void RegisterRaceGallery() {
    // A fresh race session on the level; the box opens a moment later, once the race screen has
    // started and reported its last place, with the player third.
    auto onLevel = [](int level, int coins, float progress, void (*open)(UserManager&)) {
        return [=] {
            UserManager* hub = UserManager::Ins;
            if (hub == nullptr) {
                return;
            }
            hub->Clear();
            hub->failCnt = 0;
            hub->curLevelID = level;
            hub->curGameGoldID = coins;
            hub->curGameProgress = progress;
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
                                                   hub.contributionScore = 120;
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

// The race itself for the gallery, on each theme, at four moments: the start, a boost mid-race,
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
    };
    static constexpr Moment kMoments[] = {
        {"Start", 4, 1.2, 0.0f, nullptr},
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
                hub->failCnt = 0;
                hub->curLevelID = moment.level;
                PlayerBall* ball = GameMgr::Ins->player.Get();
                // The autopilot's first press starts the run once the ball takes input.
                ball->Invoke("GalleryGo", kGo,
                             [ball] { ball->node().AddComponent<Autopilot>()->player = ball; });
                if (moment.stage != nullptr) {
                    ball->Invoke("GalleryMoment", moment.stageAt,
                                 [ball, stage = moment.stage] { stage(*ball); });
                }
            };
            RegisterGalleryScreen(std::move(screen));
        }
    }
}

} // namespace

void RegisterGameScene() {
    RegisterTrackTemplates();
    RegisterRaceBoxTemplates();
    engine::SceneManager::Register("Game", BuildGameScene);
    RegisterRaceGallery();
    RegisterRaceMoments();
}

void BuildGameScene(engine::Scene& scene) {
    scene.CreateRoot("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Node* effects = scene.CreateRoot("Effects");
    PlayerBall* player = balls::BuildPlayerBall(nullptr, effects);
    // A press on the race's UI neither starts the race nor steers.
    player->clickUiObj = [] { return CommonFunc::ClickUiObj() != nullptr; };

    engine::Node* aiNode = scene.CreateRoot("AIMgr");
    auto* ai = aiNode->AddComponent<AIMgr>();
    ai->aiTemplate = balls::AiBallTemplate();
    ai->aiRoot = engine::Node::Create("AiRoot", aiNode);
    ai->aiDieRoot = engine::Node::Create("AiDieRoot", aiNode);
    ai->aiDieEffect = effects::CrashEffectTemplate();
    ai->aiRayOriginTrans = engine::Node::Create("AiRayOrigin", aiNode);
    ai->sortNumTextures = balls::SortNumTextures();

    engine::Node* roadNode = scene.CreateRoot("RoadMgr");
    auto* road = roadNode->AddComponent<RoadMgr>();
    road->loopRoadParent = engine::Node::Create("LoopRoad", roadNode);
    road->doorTrans = engine::Node::Create("Door", roadNode);
    road->endLineTrans = engine::Node::Create("EndLine", roadNode);
    auto* spawner = engine::Node::Create("RoadObj", roadNode)->AddComponent<RoadObj_Logic>();
    spawner->cubeRoot = engine::Node::Create("CubeRoot", &spawner->node());
    spawner->rampRoot = engine::Node::Create("RampRoot", &spawner->node());
    spawner->speedRoot = engine::Node::Create("SpeedRoot", &spawner->node());
    spawner->goldRoot = engine::Node::Create("GoldRoot", &spawner->node());
    road->roadObjLogic = spawner;
    auto* sides = engine::Node::Create("SideCubes", roadNode)->AddComponent<SideCubesMgr>();
    sides->root = engine::Node::Create("SideRoot", &sides->node());
    sides->itemTemplate = SideCubeTemplate();
    road->sideCubesMgr = sides;
    auto* place = engine::Node::Create("Scenery", roadNode)->AddComponent<ThemeScenery>();
    place->root = engine::Node::Create("SceneryRoot", &place->node());
    road->scenery = place;
    road->player = player;
    road->aiMgr = ai;
    // The finish target stands in the goal gate, which the track puts at the level's DoorPos.
    if (engine::Node* target = player->targetShootNode.Get()) {
        target->SetParent(road->doorTrans.Get(), false);
        target->SetLocalPosition({0.0f, 0.35f, 0.0f});
    }

    if (engine::Node* cam = player->mainCamTrans.Get()) {
        cam->AddComponent<GameCamera>()->ballPosTrans = player->ballPosTrans;
    }
    BuildAudio(scene);
    BuildRaceHud(scene);

    // Last, so that every part it starts exists when it starts the level.
    auto* game = scene.CreateRoot("GameMgr")->AddComponent<GameMgr>();
    game->player = player;
    // The scene is drawn once before anything in it starts: the road of the race's theme is laid
    // now, so that frame shows the road under the ball rather than the sky (the level keeps it;
    // GameMgr warns about a setting that names no theme when it starts the level).
    road->LayOutRoad(static_cast<RoadSkin>(GameMgr::RaceTheme(false)));
}
