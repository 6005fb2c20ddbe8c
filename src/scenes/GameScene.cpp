#include "scenes/GameScene.h"

#include "app/gallery/Gallery.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "framework/CommonFunc.h"
#include "profile/UserManager.h"
#include "race/AIMgr.h"
#include "race/BallAI.h"
#include "race/GameCamera.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "race/RaceRecorder.h"
#include "race/RivalBadges.h"
#include "race/RoadContacts.h"
#include "scenes/BallTemplates.h"
#include "scenes/EffectTemplates.h"
#include "scenes/GhostTemplates.h"
#include "scenes/TrackTemplates.h"
#include "sound/GameAudioMgr.h"
#include "track/RoadMgr.h"
#include "track/RoadObj_Logic.h"
#include "track/RoadSkin.h"
#include "track/SideCubesMgr.h"
#include "track/ThemeScenery.h"
#include "ui/screens/race/GameSceneUI.h"
#include "ui/screens/race/RaceHudLayout.h"
#include "ui/screens/results/ResultBoxesLayout.h"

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

void RegisterGameScene() {
    RegisterTrackTemplates();
    RegisterRaceBoxTemplates();
    engine::SceneManager::Register("Game", BuildGameScene);
}

void BuildGameScene(engine::Scene& scene) {
    // Every race is raced on a seed of its own, taken before anything in it draws, so that its
    // replay (race/Replay.h) can race it again.
    const uint64_t seed = RaceRecorder::TakeSeed();
    scene.CreateRoot("EventSystem")->AddComponent<engine::EventSystem>();
    engine::Node* effects = scene.CreateRoot("Effects");
    PlayerBall* player = balls::BuildPlayerBall(nullptr, effects);
    auto* recorder = scene.CreateRoot("RaceRecorder")->AddComponent<RaceRecorder>();
    recorder->player = player;
    recorder->SetSeed(seed);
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
    aiNode->AddComponent<RivalBadges>();

    engine::Node* roadNode = scene.CreateRoot("RoadMgr");
    auto* road = roadNode->AddComponent<RoadMgr>();
    road->loopRoadParent = engine::Node::Create("LoopRoad", roadNode);
    road->startApron = engine::Node::Create("StartApron", roadNode);
    road->doorTrans = engine::Node::Create("Door", roadNode);
    road->endLineTrans = engine::Node::Create("EndLine", roadNode);
    engine::Instantiate("Game/Track/FinishGate", road->doorTrans.Get());
    engine::Instantiate("Game/Track/FinishLine", road->endLineTrans.Get());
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
    GameSceneUI* hud = BuildRaceHud(scene);
    BuildGhostBall(scene, player, recorder, hud != nullptr ? &hud->node() : nullptr);

    // Last, so that every part it starts exists when it starts the level.
    auto* game = scene.CreateRoot("GameMgr")->AddComponent<GameMgr>();
    game->player = player;
    // The scene is drawn once before anything in it starts: the road of the race's theme is laid
    // now, so that frame shows the road under the ball rather than the sky (the level keeps it;
    // GameMgr warns about a setting that names no theme when it starts the level).
    road->LayOutRoad(static_cast<RoadSkin>(GameMgr::RaceTheme(false)));
}
