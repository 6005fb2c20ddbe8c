// One frame of the tween manager with 5,000 running tweens.

#include "engine/Handle.h"
#include "engine/tween/TweenManager.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Derives from engine::Object for its LifeToken, which ties each tween to the life of its target.
struct Mover : engine::Object {
    glm::vec3 position{0.0f};
};

constexpr int tweenCount = 5000;

// Position tweens bound to live targets, looping for ever so every frame has 5,000 to run.
void BM_TweenUpdate5000(benchmark::State& state) {
    engine::TweenManager tweens;
    // Each Mover has its own heap allocation, so the pointer m held by the getter and setter stays
    // good wherever the unique_ptr itself is kept.
    std::vector<std::unique_ptr<Mover>> movers;
    movers.reserve(tweenCount);
    for (int i = 0; i < tweenCount; ++i) {
        auto* m = movers.emplace_back(std::make_unique<Mover>()).get();
        // Ends and durations differ so that the tweens do not all turn round on the same frame.
        // For i = 7, x ends at 7 % 5 - 2 = 0 after 0.507 s.
        tweens
            .To<glm::vec3>([m] { return m->position; }, [m](const glm::vec3& v) { m->position = v; },
                           glm::vec3(static_cast<float>(i % 5) - 2.0f, 0.0f, 10.0f),
                           0.5f + 0.001f * (i % 100))
            .SetLoops(-1, engine::LoopType::Yoyo)
            .SetTarget(m->LifeToken());
    }
    // Work done only on a first update falls outside the measured loop.
    tweens.Update(0.0f, 0.0f);
    for (auto _ : state) {
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(movers.front()->position);
    }
    state.SetItemsProcessed(state.iterations() * tweenCount);
}
BENCHMARK(BM_TweenUpdate5000);

// The same count as 1,000 looping sequences of five single-axis moves each.
void BM_TweenUpdate5000InSequences(benchmark::State& state) {
    engine::TweenManager tweens;
    // Sized once and never grown, because the lambdas below keep references to its elements.
    std::vector<glm::vec3> positions(tweenCount / 5, glm::vec3(0.0f));
    for (auto& p : positions) {
        auto get = [&p] { return p; };
        auto set = [&p](const glm::vec3& v) { p = v; };
        engine::Sequence& seq = tweens.CreateSequence();
        for (int k = 0; k < 5; ++k) {
            // The axes run 0, 1, 2, 0, 1 and the end values 0 to 4. Five moves of 0.2 s make a
            // loop of one second.
            seq.Append(tweens.ToAxis(get, set, k % 3, static_cast<float>(k), 0.2f));
        }
        seq.SetLoops(-1);
    }
    tweens.Update(0.0f, 0.0f);
    for (auto _ : state) {
        tweens.Update(1.0f / 60.0f, 1.0f / 60.0f);
        benchmark::DoNotOptimize(positions.front());
    }
    // Counts the tweens held, though within a sequence the moves take turns.
    state.SetItemsProcessed(state.iterations() * tweenCount);
}
BENCHMARK(BM_TweenUpdate5000InSequences);

} // namespace
