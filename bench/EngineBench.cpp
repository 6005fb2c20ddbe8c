// Frame cost of the engine core with many components.

#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"

namespace {

class Spinner : public engine::Component {
public:
    void Update() override { node().SetLocalPosition(node().localPosition() + glm::vec3(0, 0, 0.01f)); }
};

class Counter : public engine::Component {
public:
    void Update() override { benchmark::DoNotOptimize(++ticks); }
    int ticks = 0;
};

class Idle : public engine::Component {};

template <class T> void Frame(benchmark::State& state) {
    auto engine = std::make_unique<engine::Engine>();
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) {
        engine::Node::Create("n")->AddComponent<T>();
    }
    engine->Step(0.016); // starts everything
    for (auto _ : state) {
        engine->Step(0.016);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["updating"] = static_cast<double>(engine->updatingCount());
}

// 10,000 nodes each with a component that updates (a virtual call each) or moves its node.
void BM_EngineFrameUpdatingComponents(benchmark::State& state) {
    Frame<Counter>(state);
}
void BM_EngineFrameMovingNodes(benchmark::State& state) {
    Frame<Spinner>(state);
}
// 10,000 idle components: they are on no update list and should cost nothing per frame.
void BM_EngineFrameIdleComponents(benchmark::State& state) {
    Frame<Idle>(state);
}

BENCHMARK(BM_EngineFrameUpdatingComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameMovingNodes)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EngineFrameIdleComponents)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A deep chain: moving the root re-marks the subtree once; reading a leaf recomputes only the chain.
void BM_EngineTransformChain(benchmark::State& state) {
    engine::Engine engine;
    engine::Node* root = engine::Node::Create("root");
    engine::Node* leaf = root;
    for (int i = 0; i < 32; ++i) {
        leaf = engine::Node::Create("link", leaf);
        leaf->SetLocalPosition({0, 0, 1});
    }
    float z = 0;
    for (auto _ : state) {
        root->SetLocalPosition({0, 0, z += 0.01f});
        benchmark::DoNotOptimize(leaf->position());
    }
}
BENCHMARK(BM_EngineTransformChain);

} // namespace
