// The track's cost while a runner crosses a whole shipped level: road ring, segment counter,
// bending, spawning a segment ahead, movers and figures, and every object's removal check.
#include <algorithm>
#include <chrono>

#include <benchmark/benchmark.h>

#include "config/CfgMgr.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/core/Core.h"
#include "engine/render/WorldBend.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "scenes/TrackTemplates.h"
#include "track/RaceRunner.h"
#include "track/RoadMgr.h"
#include "track/RoadObj_Logic.h"
#include "track/SideCubesMgr.h"

namespace {

// Runs at the level's base speed from the start; nothing else.
class SteadyRunner : public RaceRunner {
public:
    // Init fills this, and the benchmark loop multiplies it by the frame time to move the ball, so
    // Init must have run before the first timed frame.
    float speed = 0.0f;
    void Init(int, int, float initSpeed) override { speed = initSpeed; }
    void StartUpdate() override { isCanRun = true; }
};

// Plain pointers into the scene of one benchmark pass. They own nothing and dangle once that pass
// destroys the Road node.
struct Race {
    RoadMgr* road = nullptr;
    SteadyRunner* runner = nullptr;
    engine::Node* cubeRoot = nullptr;
};

// Builds the scene by hand and fills in the references between its components. Everything hangs
// under the one Road node, so destroying the node of race.road takes the whole race with it.
Race BuildRace(int level, int skin) {
    engine::Node* scene = engine::Node::Create("Road");
    Race race;
    race.road = scene->AddComponent<RoadMgr>();
    race.road->loopRoadParent = engine::Node::Create("LoopRoad", scene);
    auto* spawner = engine::Node::Create("RoadObj", scene)->AddComponent<RoadObj_Logic>();
    race.cubeRoot = engine::Node::Create("CubeRoot", &spawner->node());
    spawner->cubeRoot = race.cubeRoot;
    race.road->roadObjLogic = spawner;
    auto* sides = engine::Node::Create("SideCubes", scene)->AddComponent<SideCubesMgr>();
    sides->root = engine::Node::Create("SideRoot", &sides->node());
    sides->itemTemplate = SideCubeTemplate();
    race.road->sideCubesMgr = sides;
    race.runner = engine::Node::Create("Player", scene)->AddComponent<SteadyRunner>();
    race.runner->ballPosTrans = engine::Node::Create("Ball", &race.runner->node());
    race.road->player = race.runner;
    // Comes last, when the parents, the spawner, the side cubes and the runner are all in place on
    // the road.
    race.road->StartLevel(level, skin, 101, 101);
    return race;
}

void BM_TrackCrossesALevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    const int skin = static_cast<int>(state.range(1));
    // Never opened, so values stay in memory. It must outlive the engine below and stay alive
    // until Install(nullptr) at the end.
    engine::Prefs memoryStore;
    engine::PlayerPrefs::Install(&memoryStore);
    engine::Resources::Global().SetRoot(ROLLWAY_DEFAULT_ASSETS_DIR);
    engine::Log::SetStderrEnabled(false);
    RegisterTrackTemplates();
    constexpr double kDt = 1.0 / 60.0;
    {
        // The inner scope destroys the engine before the templates are cleared and the store is
        // taken away.
        engine::Engine engine;
        CfgMgr* cfg = engine::Node::Create("CfgMgr")->AddComponent<CfgMgr>();
        if (cfg->IsLoadFailed() || !cfg->Get<LevelCfg>(CfgType::Level, level)) {
            // After this call the benchmark loop below makes no passes, so BuildRace never runs on
            // missing tables.
            state.SkipWithError("the shipped tables do not load or lack the level");
        }
        long long frames = 0;
        size_t liveMax = 0;
        double worstFrame = 0.0;
        for (auto _ : state) {
            state.PauseTiming();
            // Seeded again in each pass with the level number, so the passes draw from the same
            // random sequence and their times can be compared.
            engine::Random::SeedGlobal(static_cast<uint64_t>(level));
            Race race = BuildRace(level, skin);
            const float end = race.road->roadCfg->EndPoint + 10.0f;
            // The first step over the new nodes falls outside the timing.
            engine.Step(kDt);
            state.ResumeTiming();
            float distance = 0.0f;
            while (distance < end) {
                // The ball is moved by hand, and only a positive speed ends the loop. At a speed
                // of 12, a frame adds 12 / 60 = 0.2, so an end of 210 takes about 1,050 frames.
                distance += race.runner->speed * static_cast<float>(kDt);
                race.runner->ballPosTrans->SetPosition({0.0f, 0.5f, distance});
                const auto t0 = std::chrono::steady_clock::now();
                engine.Step(kDt);
                // The slowest single step over all passes, not an average. The clock is read
                // around Step alone, so moving the ball is not in it.
                worstFrame = std::max(
                    worstFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                liveMax = std::max(liveMax, static_cast<size_t>(race.cubeRoot->ChildCount()));
                ++frames;
            }
            state.PauseTiming();
            // Removal and the step after it are untimed, and they leave the engine without this
            // race before the next one is built.
            engine::DestroyImmediate(&race.road->node());
            engine.Step(kDt);
            state.ResumeTiming();
        }
        // A rate divides the count by the measured time, and the inversion turns that into seconds
        // per frame: 1,050 frames in 0.021 s show as 20 µs.
        state.counters["frame"] = benchmark::Counter(
            static_cast<double>(frames), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
        state.counters["frames_per_level"] =
            benchmark::Counter(static_cast<double>(frames) / static_cast<double>(state.iterations()));
        state.counters["worst_frame_ms"] = benchmark::Counter(worstFrame * 1e3);
        state.counters["live_objects_max"] = benchmark::Counter(static_cast<double>(liveMax));
    }
    engine::Templates::Clear();
    engine::Log::SetStderrEnabled(true);
    engine::PlayerPrefs::Install(nullptr);
}
// Levels 1, 7 and 14 on the racetrack theme the race starts with; level 14 on the stadium too,
// which adds its side stands.
BENCHMARK(BM_TrackCrossesALevel)
    ->Args({1, 4})
    ->Args({7, 4})
    ->Args({14, 4})
    ->Args({14, 1})
    ->Unit(benchmark::kMillisecond);

} // namespace
