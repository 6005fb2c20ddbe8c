#pragma once
// A race for the tests: the first scene's long-lived objects (HubWorld) with the tables loaded,
// then the "Game" scene as the game builds it. Tables are the shipped ones, or the shipped ones
// with an open road: level 1 of three empty-looking segments (one block far off in lane 1), no
// gold and `aiAmount` computer racers, so a test lays out just the road objects it needs.

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "HubWorld.h"
#include "config/CfgMgr.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "race/AIMgr.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "scenes/GameScene.h"
#include "scenes/HeadlessRace.h"
#include "support/CfgFixture.h"
#include "track/RoadMgr.h"
#include "track/RoadObj_Logic.h"

namespace racetest {

class RaceWorld : public HubWorld {
protected:
    RaceWorld() : savedRoot_(engine::Resources::Global().Root()) {}
    ~RaceWorld() override { engine::Resources::Global().SetRoot(savedRoot_); }

    // The open road of the class comment, level 1 with this many racers.
    void UseOpenRoad(int aiAmount = 0, const std::string& endPoint = "540.0") {
        const auto root = dir.Path() / "assets";
        std::filesystem::create_directories(root);
        std::filesystem::copy(savedRoot_ / "Cfg", root / "Cfg", std::filesystem::copy_options::recursive);
        auto write = [this](const std::string& path, const std::string& text) { WriteCfg(path, text); };
        write("Cfg/路段总配置表", R"~([{"ID":"1","StartCfgID":"1","EndCfgID":"1"}])~");
        write("Cfg/CurveObjCfg/路段物体配置表1",
              testsupport::Rows({testsupport::ObjRow(1, "Cube1_Cell", "190.0", 1)}));
        write("Cfg/路段弯曲配置表", R"~([{"ID":"1","CurveRotates":"(0,0)"}])~");
        write("Cfg/关卡配置表",
              testsupport::Rows({testsupport::LevelRow(1, "(1,3)", "(0,0,0)", "30%40%30", endPoint,
                                                       std::to_string(aiAmount)),
                                 testsupport::LevelRow(2, "(1,3)", "(0,0,0)", "30%40%30", endPoint,
                                                       std::to_string(aiAmount))}));
        engine::Resources::Global().SetRoot(root);
    }

    // Replaces a table of the open road ("Cfg/关卡配置表") before the race starts.
    void WriteCfg(const std::string& path, const std::string& text) {
        std::ofstream(dir.Path() / "assets" / (path + ".json"), std::ios::binary | std::ios::trunc) << text;
    }

    // Loads the tables and the race of the profile's level; returns after the first frames of the
    // scene (the level started, the player not yet updating).
    void StartRace(int level = 1, uint64_t seed = 7) {
        engine::Random::SeedGlobal(seed);
        cfg = engine::Node::Create("CfgMgr", managers)->AddComponent<CfgMgr>();
        hub->curLevelID = level;
        RegisterGameScene();
        engine::SceneManager::LoadScene("Game");
        engine.Step(1.0 / 60.0); // the scene is built
        engine.Step(1.0 / 60.0); // GameMgr starts the level
        player = GameMgr::Ins->player.Get();
        boxes = GameMgr::Ins->node().AddComponent<RaceOfferAnswer>();
    }

    // A road object of the race's theme at this lane (x) and distance, under the spawner's root.
    engine::Node* Place(const std::string& kind, float x, float z) {
        engine::Node* obj = engine::Instantiate(RoadObj_Logic::TemplatePath(4, kind), CubeRoot());
        obj->SetLocalPosition({x, 0.0f, z});
        return obj;
    }
    engine::Node* CubeRoot() const { return RoadMgr::Ins->roadObjLogic->cubeRoot.Get(); }

    // Pointer input in pixels; the pointer camera shows 100 pixels per world unit.
    void Press(float px = 270.0f) { engine::Input::PushPointerDown(px, 480.0f); }
    void MoveTo(float px) { engine::Input::PushPointerMove(px, 480.0f); }
    void Release(float px = 270.0f) { engine::Input::PushPointerUp(px, 480.0f); }
    // The first touch: the run starts.
    void Go() {
        Press();
        Release();
        engine.Step(1.0 / 60.0);
    }

    float Z() const { return player->ballPosTrans->position().z; }
    float X() const { return player->ballPosTrans->position().x; }

    CfgMgr* cfg = nullptr;
    PlayerBall* player = nullptr;
    RaceOfferAnswer* boxes = nullptr;

private:
    std::filesystem::path savedRoot_;
};

} // namespace racetest
