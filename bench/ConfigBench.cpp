#include "config/CfgMgr.h"
#include "platform/PlayerPrefs.h"
#include "platform/Prefs.h"
#include "platform/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"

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
