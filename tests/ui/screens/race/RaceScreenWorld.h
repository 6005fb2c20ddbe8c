#pragma once
// A race of the shipped tables with the race screen, for the HUD and box tests: the app's first
// start with the stored values a test gives, the bridge on the desktop native host (adverts granted
// at once unless a test says otherwise; every native call recorded), then the "Game" scene of the
// stored level on a manual clock.

#include <string>

#include "bridge/AllSdkManager.h"
#include "engine/Random.h"
#include "engine/core/Templates.h"
#include "race/Autopilot.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "track/RoadMgr.h"
#include "track/RoadObj_Logic.h"
#include "ui/ScreenWorld.h"
#include "ui/screens/race/GameSceneUI.h"

namespace racescreen {

class RaceScreenTest : public screentest::ScreenTest {
protected:
    // The race of `level`, with a country unless told otherwise; seed gives more stored values.
    void Open(int level, const std::function<void(engine::Prefs&)>& seed = {}, uint64_t randomSeed = 7) {
        Seed([&](engine::Prefs& p) {
            p.SetInt("curLevelID", level);
            p.SetInt("shieldCnt", 0);
            if (seed) {
                seed(p);
            }
        });
        Start(true);
        world->host->SetRewardedAd(bridge::DesktopNativeHost::RewardedAd::Grant);
        engine::Random::SeedGlobal(randomSeed);
        world->Load("Game");
        world->Run(0.2); // the ball can be steered
        hud = engine::FindObjectOfType<GameSceneUI>();
        ASSERT_NE(hud, nullptr);
        player = GameMgr::Ins->player.Get();
        world->host->ClearRecords();
    }

    // The first touch, away from the buttons.
    void Go() {
        world->ClickAt(270.0f, 600.0f);
        world->Run(0.1);
    }
    // A block just ahead of the ball in its lane: the next frames crash it.
    void Crash() {
        engine::Node* root = RoadMgr::Ins->roadObjLogic->cubeRoot.Get();
        engine::Node* block = engine::Instantiate(RoadObj_Logic::TemplatePath(4, "Cube1_Cell"), root);
        const glm::vec3 at = player->ballPosTrans->position();
        block->SetPosition({at.x, 0.0f, at.z + 1.5f});
        world->RunUntil([this] { return player->isDie; }, 1.0 / 60.0, 120);
    }
    // The autopilot drives the ball from here on.
    void Autopilot() { player->node().AddComponent<::Autopilot>()->player = player; }

    template <class T> T* Box() const { return engine::FindObjectOfType<T>(); }
    // Runs until a box of type T is open (false after 60 s of race).
    template <class T> bool RunUntilOpen(double seconds = 60.0) {
        return world->RunUntil([this] { return Box<T>() != nullptr; }, 1.0 / 60.0,
                               static_cast<int>(seconds * 60.0));
    }

    // Readable names of the Adjust events sent since the last ClearRecords, by their tokens.
    bool Sent(const std::string& readableName) const {
        const std::string token = AllSdkManager::EventToken(readableName);
        for (const auto& call : world->host->CallsTo(".AdjustAnalytics")) {
            if (!call.args.empty() && engine::NativeValueText(call.args[0]) == token) {
                return true;
            }
        }
        return false;
    }
    // A per-level Firebase event ("PassLevel5").
    bool SentToFirebase(const std::string& name) const {
        for (const auto& call : world->host->CallsTo(".Firebase", "SendEvent")) {
            if (!call.args.empty() && engine::NativeValueText(call.args[0]) == name) {
                return true;
            }
        }
        return false;
    }
    int RewardedAdsAsked() const {
        return static_cast<int>(world->host->CallsTo(".RewardAD", "ShowAD").size());
    }

    // A press on the named button of a box (under the HUD), once the box has popped in.
    void Press(const std::string& name) {
        // The autopilot's finger leaves the screen first.
        if (auto* pilot = engine::FindObjectOfType<::Autopilot>()) {
            world->engine().Destroy(*pilot);
            engine::Input::PushPointerUp(270.0f, 480.0f);
        }
        world->Run(0.3);
        engine::Node* n = FindByName(hud->node(), name);
        ASSERT_NE(n, nullptr) << name;
        world->Click(*n);
    }
    static engine::Node* FindByName(engine::Node& under, const std::string& name) {
        if (under.name() == name && under.activeInHierarchy()) {
            return &under;
        }
        for (int i = 0; i < under.ChildCount(); ++i) {
            if (engine::Node* hit = FindByName(*under.GetChild(i), name)) {
                return hit;
            }
        }
        return nullptr;
    }

    GameSceneUI* hud = nullptr;
    PlayerBall* player = nullptr;
};

} // namespace racescreen
