// A race frame through the real engine: 200 balls (Rigidbody nodes with a sphere on a child model)
// rolling forward every frame among 2,000 static trigger boxes on the road, and 5,000 running node
// tweens (bobbing coins). One fixed step per frame. The "physics us" counter is the engine's own
// physics hook (pose sync, step, trigger calls) timed inside the same frames.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/tween/NodeTweens.h"
#include "engine/tween/TweenManager.h"

namespace {

constexpr float kRoadLength = 3000.0f;
constexpr float kSpeed = 12.0f; // units per second
constexpr double kFrame = 1.0 / 60.0;

class Roller : public engine::Component {
public:
    explicit Roller(engine::SphereCollider& collider) : collider_(collider) {}
    void Update() override {
        glm::vec3 p = node().position();
        p.z += kSpeed * static_cast<float>(kFrame);
        if (p.z > kRoadLength) { // back to the start as a new racer would be: no sweep down the road
            p.z -= kRoadLength;
            collider_.SetEnabled(false);
            node().SetPosition(p);
            collider_.SetEnabled(true);
            return;
        }
        node().SetPosition(p);
    }

private:
    engine::SphereCollider& collider_;
};

// Times the physics hook it stands in for.
class TimedPhysics : public engine::PhysicsStage {
public:
    explicit TimedPhysics(engine::PhysicsSystem& physics) : physics_(physics) {}
    void FixedStep(float dt) override {
        const auto start = std::chrono::steady_clock::now();
        physics_.FixedStep(dt);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++steps;
        synced += physics_.posesSynced();
    }
    double seconds = 0.0;
    long steps = 0;
    std::size_t synced = 0;

private:
    engine::PhysicsSystem& physics_;
};

void BM_RaceFrame(benchmark::State& state) {
    auto engine = std::make_unique<engine::Engine>();
    engine->time().fixedDeltaTime = static_cast<float>(kFrame);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> along(0.0f, kRoadLength);
    std::uniform_int_distribution<int> lane(-2, 2);
    std::uniform_real_distribution<float> sideways(-2.1f, 2.1f);

    engine::Node* road = engine::Node::Create("cubeRoot");
    for (int i = 0; i < 2000; ++i) {
        engine::Node* cube = engine::Node::Create("Cube", road);
        cube->SetLayer(8);
        cube->SetPosition({static_cast<float>(lane(rng)), 0.5f, along(rng)});
        cube->AddComponent<engine::BoxCollider>(glm::vec3(0.0f), glm::vec3(0.9f, 1.0f, 0.9f))
            ->SetIsTrigger(true);
    }
    for (int i = 0; i < 200; ++i) {
        engine::Node* ball = engine::Node::Create("Ball");
        ball->SetPosition({sideways(rng), 0.0f, along(rng)});
        ball->AddComponent<engine::Rigidbody>();
        engine::Node* model = engine::Node::Create("Model", ball);
        model->SetLocalPosition({0, 0.5f, 0});
        auto* sphere = model->AddComponent<engine::SphereCollider>(glm::vec3(0.0f), 0.5f);
        ball->AddComponent<Roller>(*sphere);
    }
    engine::Node* coins = engine::Node::Create("goldRoot");
    for (int i = 0; i < 5000; ++i) {
        engine::Node* coin = engine::Node::Create("Gold", coins);
        coin->SetLocalPosition({static_cast<float>(lane(rng)), 0.5f, along(rng)});
        engine::DOLocalMoveY(*coin, 1.0f, 0.5f + static_cast<float>(i % 7) * 0.1f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }

    TimedPhysics timed(engine->physics());
    engine->SetPhysicsStage(&timed);
    engine->Step(kFrame); // starts everything
    timed.seconds = 0.0;
    timed.steps = 0;
    timed.synced = 0;

    for (auto _ : state) {
        engine->Step(kFrame);
    }
    const double steps = static_cast<double>(std::max(timed.steps, 1L));
    state.counters["physics us"] = timed.seconds * 1e6 / steps;
    state.counters["steps/frame"] =
        static_cast<double>(timed.steps) / static_cast<double>(state.iterations());
    state.counters["poses synced/step"] = static_cast<double>(timed.synced) / steps;
    state.counters["tweens"] = static_cast<double>(engine->tweens().ActiveCount());
    engine->SetPhysicsStage(nullptr);
}
BENCHMARK(BM_RaceFrame)->Unit(benchmark::kMicrosecond);

} // namespace
