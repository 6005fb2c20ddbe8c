// The sample screen (every shared UI piece over the sky, in English): gathering its UI pass, and
// a whole frame of the GL renderer in a hidden 1080 × 1920 window — the GL case runs only where
// there is a display (xvfb-run), and reports the draws the UI pass issued.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "backends/gl/GlRenderer.h"
#include "backends/sdl/Window.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/render/UiDrawList.h"
#include "scenes/UiSampleScene.h"

namespace {

void LoadSample(engine::Engine& engine) {
    RegisterUiSampleScene();
    engine::SceneManager::LoadScene("UiSample");
    for (int i = 0; i < 40; ++i) {
        engine.Step(1.0 / 60.0);
    }
}

void BM_UiGatherSampleScreen(benchmark::State& state) {
    engine::Engine engine;
    engine::Screen::SetSize(1080, 1920);
    LoadSample(engine);
    engine::UiDrawList list;
    for (auto _ : state) {
        list.Gather(engine);
        benchmark::DoNotOptimize(list.items().data());
    }
    state.counters["items"] = static_cast<double>(list.items().size());
}
BENCHMARK(BM_UiGatherSampleScreen)->Unit(benchmark::kMicrosecond);

// state.range(0): 1 the sample screen, 0 an empty frame (the clear, blit and read-back alone).
void BM_UiDrawSampleScreenGl(benchmark::State& state) {
    if (std::getenv("DISPLAY") == nullptr) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    engine::Engine engine;
    engine::WindowOptions options;
    options.width = 1080;
    options.height = 1920;
    options.hidden = true;
    options.vsync = false;
    engine::Window window(engine, options);
    auto renderer = std::make_unique<engine::GlRenderer>(window);
    if (!window.IsOpen() || !renderer->IsReady()) {
        state.SkipWithError("no OpenGL 3.3 window");
        return;
    }
    renderer->present = false;
    if (state.range(0) == 1) {
        LoadSample(engine);
    }
    renderer->Render(); // loads the pictures and glyphs
    std::vector<std::uint8_t> pixels;
    int w = 0;
    int h = 0;
    for (auto _ : state) {
        renderer->Render();
        // Wait for the GPU (here the software rasteriser) to finish the frame.
        renderer->ReadPixels(pixels, w, h);
    }
    state.counters["uiDraws"] = renderer->lastUiDrawCount();
}
BENCHMARK(BM_UiDrawSampleScreenGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
