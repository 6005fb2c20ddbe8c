// The race itself: the "Game" scene with the autopilot on the shipped levels.
//   BM_RaceFrameBusiest       frames of level 14 (the most racers) around the moment the most
//                              racers run; "frame_share_%" is a frame's cost as a share of 16.7 ms.
//   BM_RaceFrameByRacers/N    frames with N racers put on the road ahead of the player at once;
//                              "racers_left" is how many still run at the end.
//   BM_RaceSimSpeed           whole races of level 1 as rollway-sim race runs them;
//                              "race_s_per_wall_s" is race seconds per wall-clock second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "config/CfgMgr.h"
#include "config/CfgType.h"
#include "config/LevelCfg.h"
#include "engine/Random.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/UiDrawList.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "online/ServerDataMgr.h"
#include "profile/UserManager.h"
#include "race/AIMgr.h"
#include "race/BallAI.h"
#include "scenes/HeadlessRace.h"
#include "storage/DataSaveManager.h"

namespace {

constexpr double kFrameBudget = 1.0 / 60.0;

// The first scene's long-lived objects on a store in memory.
struct Boot {
    Boot() {
        engine::PlayerPrefs::Install(&prefs);
        engine::Random::SeedGlobal(5);
        engine::Node* node = engine::Node::Create("Boot");
        node->AddComponent<CfgMgr>();
        node->AddComponent<ServerDataMgr>()->IsUseLocal = true;
        node->AddComponent<DataSaveManager>();
        hub = node->AddComponent<UserManager>();
        engine::DontDestroyOnLoad(node);
        engine.Step(0.3);
    }
    ~Boot() { engine::PlayerPrefs::Install(nullptr); }

    engine::Prefs prefs;
    engine::Engine engine;
    UserManager* hub = nullptr;
};

int MovingRacers() {
    int moving = 0;
    if (AIMgr::Ins) {
        for (const auto& [num, ai] : AIMgr::Ins->ballAiDic) {
            moving += ai && ai->isCanUpdate ? 1 : 0;
        }
    }
    return moving;
}

// Level 14 with `racers` in the field (0: as shipped).
void StartLevel14(Boot& boot, HeadlessRace& race, int racers) {
    boot.hub->curLevelID = 14;
    boot.hub->recoverCntInGame = 1000;
    if (racers > 0) {
        // The field size is the level row's; the bench sets it for this run only.
        if (auto row = CfgMgr::Instance->Get<LevelCfg>(CfgType::Level, 14)) {
            const_cast<LevelCfg&>(*row).AiAmount = racers;
        }
    }
    race.Start();
}

// The frame of the race at which the most racers run. Races are repeatable, so a second run to
// that frame finds the same moment.
int BusiestFrame(int racers) {
    Boot boot;
    HeadlessRace race(boot.engine);
    StartLevel14(boot, race, racers);
    int best = 0;
    int bestCount = -1;
    for (int frame = 0; race.Step(); ++frame) {
        const int moving = MovingRacers();
        if (moving > bestCount) {
            bestCount = moving;
            best = frame;
        }
    }
    return best;
}

// withUiPass: each frame also gathers the race screen's UI pass, as a renderer does before drawing.
void MeasureFrames(benchmark::State& state, int racers, bool withUiPass = false) {
    const int busiest = BusiestFrame(racers);
    Boot boot;
    HeadlessRace race(boot.engine);
    StartLevel14(boot, race, racers);
    // Start a little before the busiest frame so the measured frames straddle it.
    for (int frame = 0; frame < busiest - 300 && race.Step(); ++frame) {
    }
    const int before = MovingRacers();
    double seconds = 0.0;
    int64_t frames = 0;
    engine::UiDrawList ui;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const bool going = race.Step();
        if (withUiPass) {
            ui.Gather(boot.engine);
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
        if (!going) {
            state.SkipWithError("the race ended before the measurement did");
            break;
        }
    }
    // Racers running at the start of the measurement (finished, crashed and removed ones cost
    // nothing per frame).
    state.counters["racers"] = before;
    state.counters["frame_share_%"] =
        frames > 0 ? 100.0 * seconds / static_cast<double>(frames) / kFrameBudget : 0.0;
}

void BM_RaceFrameBusiest(benchmark::State& state) {
    MeasureFrames(state, 0);
}

// The same frames with the race screen's UI pass gathered (the HUD: counters, level, progress,
// rank).
void BM_RaceFrameBusiestWithHud(benchmark::State& state) {
    MeasureFrames(state, 0, true);
}
BENCHMARK(BM_RaceFrameBusiestWithHud)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaceFrameBusiest)->Iterations(600)->Unit(benchmark::kMicrosecond);

// N racers all running at once: level 14 a little after the start, with N racers put on the
// 200 units ahead of the player at its speed.
void BM_RaceFrameByRacers(benchmark::State& state) {
    const int racers = static_cast<int>(state.range(0));
    Boot boot;
    HeadlessRace race(boot.engine);
    StartLevel14(boot, race, 0);
    for (int frame = 0; frame < 600 && race.Step(); ++frame) {
    }
    const float z = AIMgr::PlayerZ();
    engine::Random& rnd = engine::Random::Global();
    for (int i = 0; i < racers; ++i) {
        engine::Node* ball = engine::Instantiate(AIMgr::Ins->aiTemplate, AIMgr::Ins->aiRoot.Get());
        auto* ai = ball->GetComponent<BallAI>();
        ai->Show(10000 + i,
                 {static_cast<float>(rnd.Range(-2, 3)), 0.35f,
                  z + 10.0f + 200.0f * static_cast<float>(i) / static_cast<float>(racers)},
                 AIMgr::Ins->GetAiInitSpeed());
        AIMgr::Ins->ballAiDic[10000 + i] = ai;
        AIMgr::Ins->sortBallItemList.emplace_back(ai->sortItem);
    }
    double seconds = 0.0;
    int64_t frames = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        race.Step();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        ++frames;
    }
    state.counters["racers_left"] = MovingRacers();
    state.counters["frame_share_%"] =
        frames > 0 ? 100.0 * seconds / static_cast<double>(frames) / kFrameBudget : 0.0;
}
BENCHMARK(BM_RaceFrameByRacers)
    ->Arg(10)
    ->Arg(50)
    ->Arg(100)
    ->Arg(200)
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

void BM_RaceSimSpeed(benchmark::State& state) {
    double raceSeconds = 0.0;
    double wall = 0.0;
    for (auto _ : state) {
        Boot boot;
        boot.hub->curLevelID = 1;
        HeadlessRace race(boot.engine);
        const auto t0 = std::chrono::steady_clock::now();
        const RaceResult result = race.Run();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        raceSeconds += static_cast<double>(result.frames) * race.frameSeconds;
    }
    state.counters["race_s_per_wall_s"] = wall > 0.0 ? raceSeconds / wall : 0.0;
}
BENCHMARK(BM_RaceSimSpeed)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
