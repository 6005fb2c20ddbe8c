/*
 * Builds a whole road scene in memory and lets a test drive it by distance. The TrackFixture
 * constructor writes the config tables, creates the config manager from them, registers the
 * templates and sky materials, then creates the nodes and hands them to RoadMgr. A test starts a
 * level on the road and calls StepAt, which places the ball and runs one engine step. The runner
 * and rivals are doubles that record the calls they get, and spawned objects are read back through
 * Objects. Templates and sky materials live in static registries, which the destructor empties.
 */
#pragma once
// A race scene for the track with a scripted runner: small tables, one-node templates for every
// road piece and object kind of every theme (each tagged with its theme), and a runner whose
// distance the test moves before each frame.

#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "config/ObjType.h"
#include "engine/Random.h"
#include "engine/core/Core.h"
#include "engine/render/WorldBend.h"
#include "support/CfgFixture.h"
#include "track/CubeItem.h"
#include "track/GoldItem.h"
#include "track/Man_Cell.h"
#include "track/RaceRunner.h"
#include "track/RampItem.h"
#include "track/RoadMgr.h"
#include "track/RoadObj_Logic.h"
#include "track/SideCubesMgr.h"
#include "track/SkyMaterials.h"
#include "track/SpeedCell.h"

namespace tracktest {

// Neither override calls its base, so Init and StartUpdate leave only a record here and the ball's
// position is set through MoveTo.
class ScriptedRunner : public RaceRunner {
public:
    struct InitCall {
        int ballId;
        int nationId;
        float initSpeed;
    };
    std::vector<InitCall> inits;
    int startUpdates = 0;

    void Init(int ballId, int nationId, float initSpeed) override {
        inits.push_back({ballId, nationId, initSpeed});
    }
    void StartUpdate() override { ++startUpdates; }
    // Sets the whole position, not just z: x returns to 0 and y to 0.5 on each call. ballPosTrans
    // must already be assigned, which the fixture does right after adding the component.
    void MoveTo(float distance) { ballPosTrans->SetPosition({0.0f, 0.5f, distance}); }
};

// Keeps the arguments of each Init in call order, so a test can check both how often rivals were
// set up and with what end point.
class RecordingRivals : public RaceRivals {
public:
    std::vector<std::pair<int, float>> inits;
    void Init(int aiAmount, float endPoint) override { inits.emplace_back(aiAmount, endPoint); }
};

// Every kind a segment table can name.
inline std::vector<ObjType> AllObjTypes() {
    std::vector<ObjType> kinds;
    // The values have gaps (1 to 22, 101 to 106, 201), so they are listed rather than counted
    // through. A kind left out of this list gets no template from RegisterTestTemplates.
    for (int v : {1,  2,  3,  4,  5,  6,  7,  8,   9,   10,  11,  12,  13,  14, 15,
                  16, 17, 18, 19, 20, 21, 22, 101, 102, 103, 104, 105, 106, 201}) {
        kinds.push_back(static_cast<ObjType>(v));
    }
    return kinds;
}

// Gives each skin its own colour, so a test can tell which sky is in use: skin 2 gives (0.2, 0.5,
// 0.8, 1). Red and blue stay within 0 to 1 for skins 0 to 10.
inline engine::Color SkyTint(int skin) {
    return {0.1f * static_cast<float>(skin), 0.5f, 1.0f - 0.1f * static_cast<float>(skin), 1.0f};
}

inline void RegisterTestTemplates() {
    for (int skin = 1; skin <= RoadSkinCount; ++skin) {
        const std::string tag = fmt::format("skin{}", skin);
        // A piece that stands a little off the road's axis, to show that laying it out keeps that.
        engine::Templates::Register(fmt::format("Game/RoadSkin/{}", skin), [tag](engine::Node& root) {
            root.SetTag(tag);
            root.SetLocalPosition({0.25f, -0.5f, 0.0f});
        });
        engine::Material sky;
        sky.SetColor("_Tint", SkyTint(skin));
        SkyMaterials::Register(fmt::format("Game/Skybox/{}", skin), sky);
        for (ObjType kind : AllObjTypes()) {
            // The builder runs later, when the template is instantiated, so it captures tag and
            // kind by value; references to these loop variables would dangle by then.
            engine::Templates::Register(
                RoadObj_Logic::TemplatePath(skin, ObjTypeName(kind)), [tag, kind](engine::Node& root) {
                    root.SetTag(tag);
                    // Speed_Cell is tested first, then the cube kinds, and every kind left over
                    // becomes a ramp. Man_Cell is handled inside the cube branch, so it needs both
                    // IsCubeObjType to accept it and its own extra component and pivot.
                    if (kind == ObjType::Speed_Cell) {
                        root.AddComponent<SpeedCell>();
                    } else if (IsCubeObjType(kind)) {
                        auto* cube = root.AddComponent<CubeItem>();
                        if (kind == ObjType::Man_Cell) {
                            root.AddComponent<Man_Cell>();
                            cube->manRotateTrans = engine::Node::Create("Pivot", &root);
                        }
                    } else {
                        root.AddComponent<RampItem>();
                    }
                });
        }
        // Gold is registered by name outside the kind loop, once per skin, with the same skin tag
        // as the other pieces.
        engine::Templates::Register(RoadObj_Logic::TemplatePath(skin, "Gold_Cell"),
                                    [tag](engine::Node& root) {
                                        root.SetTag(tag);
                                        root.AddComponent<GoldItem>();
                                    });
    }
}

// Difficulties 1–4 hold one segment each (1–4). Segment 1: a Cube2_Cell in lane 4 at 50, a speed
// pad at 100, a ramp at 150; segment 2: a Cube5_2Right and a Cube7_Lock; segment 3: a Cube1_Cell.
// Level 1 is [1, {2, 3} in either order, 1]; level 2 is two segments; level 3 puts one row of
// gold on segment 1, which it holds twice; level 4 is level 1 with a far EndPoint.
class TrackFixture : public testsupport::CfgFixture {
protected:
    TrackFixture() {
        WriteMinimalTables();
        Write("Cfg/路段总配置表", R"~([{"ID":"1","StartCfgID":"1","EndCfgID":"1"},
            {"ID":"2","StartCfgID":"2","EndCfgID":"2"},{"ID":"3","StartCfgID":"3","EndCfgID":"3"},
            {"ID":"4","StartCfgID":"4","EndCfgID":"4"}])~");
        using testsupport::ObjRow;
        using testsupport::Rows;
        Write("Cfg/CurveObjCfg/路段物体配置表1",
              Rows({ObjRow(1, "Cube2_Cell", "50.0", 4), ObjRow(2, "Speed_Cell", "100.0", 2),
                    ObjRow(3, "Ramp3", "150.0", 3)}));
        Write("Cfg/CurveObjCfg/路段物体配置表2",
              Rows({ObjRow(1, "Cube5_2Right", "20.0", 2), ObjRow(2, "Cube7_Lock", "60.0", 3)}));
        Write("Cfg/CurveObjCfg/路段物体配置表3", Rows({ObjRow(1, "Cube1_Cell", "40.0", 1)}));
        Write("Cfg/CurveObjCfg/路段物体配置表4", Rows({ObjRow(1, "Cube2_Cell", "10.0", 3)}));
        Write("Cfg/路段弯曲配置表", R"~([{"ID":"1","CurveRotates":"(1,0.5)"},
            {"ID":"2","CurveRotates":"(-2,1)"},{"ID":"3","CurveRotates":"(3,-1)"},
            {"ID":"4","CurveRotates":"(4,2)"}])~");
        using testsupport::LevelRow;
        // Each pair in the second argument reads as a difficulty and a number of segments:
        // (1,2)%(2,1)%(3,1) gives 2 + 1 + 1 = 4 segments.
        Write("Cfg/关卡配置表", Rows({LevelRow(1, "(1,2)%(2,1)%(3,1)", "(0,0,0)"),
                                      LevelRow(2, "(1,2)", "(0,0,0)"), LevelRow(3, "(1,2)", "(4,1,2.0)"),
                                      LevelRow(4, "(1,2)%(2,1)%(3,1)", "(0,0,0)", "30%40%30", "700.0")}));
        // The tables above have to be written before this call, since the manager is created from
        // them.
        cfg = CreateCfgMgr();
        RegisterTestTemplates();
        // A fixed seed makes the random choices, such as the order of a level's middle segments,
        // repeat from run to run.
        engine::Random::SeedGlobal(11);

        engine::Node* scene = engine::Node::Create("Road");
        road = scene->AddComponent<RoadMgr>();
        road->controller = &bend;
        pieces = engine::Node::Create("LoopRoad", scene);
        road->loopRoadParent = pieces;
        door = engine::Node::Create("Door", scene);
        road->doorTrans = door;
        endLine = engine::Node::Create("EndLine", scene);
        // Nonzero x and y make it visible if placing the line along the road disturbs them.
        endLine->SetLocalPosition({1.0f, 2.0f, 0.0f});
        road->endLineTrans = endLine;

        spawner = engine::Node::Create("RoadObj", scene)->AddComponent<RoadObj_Logic>();
        cubeRoot = engine::Node::Create("CubeRoot", &spawner->node());
        spawner->cubeRoot = cubeRoot;
        road->roadObjLogic = spawner;

        sides = engine::Node::Create("SideCubes", scene)->AddComponent<SideCubesMgr>();
        sides->root = engine::Node::Create("SideRoot", &sides->node());
        // The builder does nothing, so it adds no components or tag to a side cube.
        sides->itemTemplate = {"SideCube", [](engine::Node&) {}};
        road->sideCubesMgr = sides;

        runner = engine::Node::Create("Player", scene)->AddComponent<ScriptedRunner>();
        runner->ballPosTrans = engine::Node::Create("Ball", &runner->node());
        road->player = runner;
        rivals = engine::Node::Create("AIMgr", scene)->AddComponent<RecordingRivals>();
        road->aiMgr = rivals;
    }

    // Without this, the registrations would outlive the fixture and carry over into the next test
    // in the same process.
    ~TrackFixture() override {
        engine::Templates::Clear();
        SkyMaterials::Clear();
    }

    // One frame with the player at this distance.
    void StepAt(float distance, double dt = 0.02) {
        // The move comes before the step, so this frame's updates see the new distance rather than
        // the previous one.
        runner->MoveTo(distance);
        engine.Step(dt);
    }

    // The spawned objects (coins included) in child order.
    std::vector<engine::Node*> Objects() const {
        // The result is a snapshot of raw pointers. Fetch it again after a step, as a frame can
        // add or remove objects.
        std::vector<engine::Node*> out;
        for (int i = 0; i < cubeRoot->ChildCount(); ++i) {
            out.push_back(cubeRoot->GetChild(i));
        }
        return out;
    }

    // Builds a table row directly, without going through a config file. The id is 1 for every row,
    // so rows made here can't be told apart by it.
    static std::shared_ptr<CurveObjCfg> Row(ObjType kind, float x, int lane, bool isMove = false,
                                            float wait = 0.0f, float speed = 0.0f) {
        auto row = std::make_shared<CurveObjCfg>();
        row->id = 1;
        row->objType = kind;
        row->X_Distance = x;
        row->Y_Cell = lane;
        row->IsMove = isMove;
        row->WaitMoveTime = wait;
        row->MoveSpeed = speed;
        return row;
    }

    // The raw pointers below only observe objects created during construction, and the fixture
    // never deletes them; bend is the one scene part held by value, and the road is given its
    // address.
    CfgMgr* cfg = nullptr;
    engine::WorldBend bend;
    RoadMgr* road = nullptr;
    RoadObj_Logic* spawner = nullptr;
    SideCubesMgr* sides = nullptr;
    ScriptedRunner* runner = nullptr;
    RecordingRivals* rivals = nullptr;
    engine::Node* pieces = nullptr;
    engine::Node* cubeRoot = nullptr;
    engine::Node* door = nullptr;
    engine::Node* endLine = nullptr;
};

} // namespace tracktest
