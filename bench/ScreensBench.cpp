// The screens' per-frame costs: the network tip's reachability check (it runs every frame until the
// tip shows), and a headless frame of the main screen with its pop-up layer, UI pass gathered.

#include <benchmark/benchmark.h>

#include "engine/Device.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/UiDrawList.h"
#include "scenes/GameScenes.h"

namespace {

void BM_ScreensNetworkReachability(benchmark::State& state) {
    const engine::Device& device = engine::Device::Global();
    for (auto _ : state) {
        benchmark::DoNotOptimize(device.IsNetworkReachable());
    }
}
BENCHMARK(BM_ScreensNetworkReachability)->Unit(benchmark::kMicrosecond);

void BM_ScreensMainScreenFrame(benchmark::State& state) {
    engine::Engine engine;
    engine::Screen::SetSize(540, 960);
    RegisterGameScenes();
    engine::SceneManager::LoadScene("MainScene");
    for (int i = 0; i < 10; ++i) {
        engine.Step(1.0 / 60.0);
    }
    engine::UiDrawList list;
    for (auto _ : state) {
        engine.Step(1.0 / 60.0);
        list.Gather(engine);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_ScreensMainScreenFrame)->Unit(benchmark::kMicrosecond);

} // namespace
