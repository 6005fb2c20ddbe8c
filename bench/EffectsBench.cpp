// CPU cost of the race's effects per frame: the particle systems stepping on the engine's clock
// (the drawing's vertex work is the GL renderer's and is not in here).

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/render/ParticleSystem.h"
#include "scenes/EffectTemplates.h"

namespace {

int Particles(engine::Node& root) {
    int n = 0;
    for (const engine::ParticleSystem* fx : root.GetComponentsInChildren<engine::ParticleSystem>()) {
        n += fx->particleCount();
    }
    return n;
}

// The finish, the busiest moment: the fire round the ball, the fireworks over the target and the
// trail, replayed every 2.5 s of frames.
void BM_EffectsFrameAtTheFinish(benchmark::State& state) {
    auto engine = std::make_unique<engine::Engine>();
    engine::Node* ball = engine::Node::Create("Ball");
    engine::Node* fire = engine::Node::Create("Fire", ball);
    effects::BuildFire(*fire);
    engine::Node* trail = engine::Node::Create("Trail", ball);
    effects::BuildTrail(*trail);
    engine::Node* fireworks = engine::Node::Create("LiHua");
    fireworks->SetPosition({0.0f, 2.0f, 25.0f});
    effects::BuildFireworks(*fireworks);
    int frame = 0;
    int most = 0;
    for (auto _ : state) {
        ball->SetPosition({0.0f, 0.35f, 0.2f * static_cast<float>(frame % 150)});
        engine->Step(1.0 / 60.0);
        if (++frame % 150 == 0) {
            fireworks->SetActive(false);
            fireworks->SetActive(true);
        }
        if (frame % 30 == 0) {
            state.PauseTiming();
            most = std::max(most, Particles(*ball) + Particles(*fireworks));
            state.ResumeTiming();
        }
    }
    state.counters["particles"] = static_cast<double>(most);
}

BENCHMARK(BM_EffectsFrameAtTheFinish)->Unit(benchmark::kMicrosecond);

} // namespace
