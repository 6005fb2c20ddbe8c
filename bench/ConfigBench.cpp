#include "config/CfgChecker.h"
#include "config/CfgMgr.h"
#include "engine/Resources.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"

#include <benchmark/benchmark.h>

namespace {

// Every table of the shipped content, as at start-up and on each language change (target: 20 ms).
void BM_LoadAllShippedTables(benchmark::State& state) {
    engine::Prefs memoryStore;
    engine::PlayerPrefs::Install(&memoryStore);
    engine::Resources::Global().SetRoot(ROLLWAY_DEFAULT_ASSETS_DIR);
    {
        engine::Engine engine;
        CfgMgr* cfg = engine::Node::Create("CfgMgr")->AddComponent<CfgMgr>();
        if (cfg->IsLoadFailed()) {
            state.SkipWithError("the shipped tables do not load");
        } else {
            for (auto _ : state) {
                benchmark::DoNotOptimize(cfg->LoadConfigs());
            }
        }
    }
    engine::PlayerPrefs::Install(nullptr);
}
BENCHMARK(BM_LoadAllShippedTables)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// The table check's bookkeeping on a table of many bad rows: every row a problem of its own, each
// met twice (as a check of a second language meets it again). Linear in the rows.
void BM_CheckManyBadRows(benchmark::State& state) {
    const int rows = static_cast<int>(state.range(0));
    for (auto _ : state) {
        CfgChecker checker;
        for (int round = 0; round < 2; ++round) {
            for (int row = 1; row <= rows; ++row) {
                checker.Add({"Cfg/CurveObjCfg/路段物体配置表1", row, "row id is outside 1 to 10"});
            }
        }
        benchmark::DoNotOptimize(checker.Problems().size());
    }
    state.SetComplexityN(rows);
}
BENCHMARK(BM_CheckManyBadRows)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace
