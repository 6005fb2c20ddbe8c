// The physics step on a busy road: 200 balls rolling among 2,000 road objects, with the sorted broad
// phase and, in the same run, the every-pair baseline it replaces. The baseline's "speedup" counter
// is its time per step divided by the sorted one's.

#include "engine/physics/PhysicsWorld.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <random>
#include <vector>

#include <glm/gtc/quaternion.hpp>

namespace {

using engine::ColliderId;
using engine::ColliderShape;
using engine::PhysicsWorld;

constexpr int kBallLayer = 1;
constexpr int kCubeCellLayer = 8;
constexpr float kRoadLength = 3000.0f;
constexpr float kStepForward = 0.2f; // about 12 units per second at 60 steps per second

// The scene shared by all three benches. The fixed seed gives each Road the same obstacles and
// balls, so the two broad phases are timed on equal work. Entry i of balls and entry i of ballAt
// belong to the same ball.
struct Road {
    PhysicsWorld world;
    std::vector<ColliderId> balls;
    std::vector<glm::vec3> ballAt;

    explicit Road(PhysicsWorld::BroadPhase mode) {
        world.SetBroadPhase(mode);
        std::mt19937 rng(99);
        std::uniform_real_distribution<float> along(0.0f, kRoadLength);
        std::uniform_int_distribution<int> lane(-2, 2);
        std::uniform_real_distribution<float> turn(0.0f, 90.0f);
        for (int i = 0; i < 2000; ++i) {
            const bool figure = i % 10 == 0; // every tenth a turned box, like a swinging figure's arm
            world.CreateCollider(
                {.halfExtents = figure ? glm::vec3(1.0f, 0.2f, 0.2f) : glm::vec3(0.45f, 0.5f, 0.45f),
                 .layer = kCubeCellLayer,
                 .isTrigger = true,
                 .isStatic = true,
                 .position = {static_cast<float>(lane(rng)), 0.5f, along(rng)},
                 .rotation = figure ? glm::angleAxis(glm::radians(turn(rng)), glm::vec3(0, 1, 0))
                                    : glm::quat(1, 0, 0, 0)});
        }
        // Balls start anywhere across the road and not only on the whole-numbered lanes, so some
        // straddle two lanes. At y 0.5 with radius 0.5 they span the same 0 to 1 in height as the
        // unturned boxes.
        std::uniform_real_distribution<float> sideways(-2.1f, 2.1f);
        for (int i = 0; i < 200; ++i) {
            ballAt.push_back({sideways(rng), 0.5f, along(rng)});
            balls.push_back(world.CreateCollider({.shape = ColliderShape::Sphere,
                                                  .radius = 0.5f,
                                                  .layer = kBallLayer,
                                                  .position = ballAt.back()}));
        }
        // Runs the first step over all 2,200 new colliders here, so that it stays out of the timed
        // loop.
        world.Step();
    }

    void Advance() {
        for (std::size_t i = 0; i < balls.size(); ++i) {
            glm::vec3& at = ballAt[i];
            at.z += kStepForward;
            // A ball at 2999.9 moves to 3000.1 and wraps to about 0.1. SetPose gets the flag too,
            // which marks the move as a jump and not a roll of nearly 3,000 units.
            const bool wrap = at.z > kRoadLength;
            if (wrap) {
                at.z -= kRoadLength;
            }
            world.SetPose(balls[i], at, glm::quat(1, 0, 0, 0), glm::vec3(1.0f), wrap);
        }
        // Steps once after all poses are set, so one call covers the moves of all 200 balls.
        world.Step();
    }
};

// Carries the sorted result to the all-pairs bench. Benchmarks run in the order they are
// registered by default, so the sorted one has to stay first. The library may call it several
// times with growing iteration counts; the last call's value stays.
double sortedNsPerStep = 0.0;

// Returns the mean nanoseconds per step from a clock of its own, since the caller needs the number
// for the speedup.
double TimeSteps(benchmark::State& state, Road& road) {
    std::size_t contacts = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        road.Advance();
        contacts += road.world.EnterEvents().size();
        benchmark::DoNotOptimize(contacts);
    }
    const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
    // The floor of 1 keeps the division defined when no iteration ran.
    state.counters["enters/step"] =
        static_cast<double>(contacts) /
        static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    return elapsed.count() / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_PhysicsStepSorted(benchmark::State& state) {
    Road road(PhysicsWorld::BroadPhase::SortedAxis);
    sortedNsPerStep = TimeSteps(state, road);
}
BENCHMARK(BM_PhysicsStepSorted)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStepAllPairs(benchmark::State& state) {
    Road road(PhysicsWorld::BroadPhase::AllPairs);
    const double ns = TimeSteps(state, road);
    // Still zero when a filter left the sorted bench out; the counter is then omitted. With 20,000
    // ns sorted and 400,000 ns here it would read 20.
    if (sortedNsPerStep > 0.0) {
        state.counters["speedup"] = ns / sortedNsPerStep;
    }
}
BENCHMARK(BM_PhysicsStepAllPairs)->Unit(benchmark::kMicrosecond);

// A racer's look-ahead: a 30-unit ray down its lane against the obstacle layer.
void BM_PhysicsRaycast(benchmark::State& state) {
    Road road(PhysicsWorld::BroadPhase::SortedAxis);
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> along(0.0f, kRoadLength);
    std::uniform_int_distribution<int> lane(-2, 2);
    std::vector<glm::vec3> origins;
    // Origins are drawn before the loop so that random numbers cost nothing in the measurement.
    for (int i = 0; i < 1024; ++i) {
        origins.push_back({static_cast<float>(lane(rng)), 0.5f, along(rng)});
    }
    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : state) {
        // Cycles through the 1,024 origins. The mask leaves out the balls' layer. With 2,000 boxes
        // over 5 lanes of 3,000 units, a 30-unit ray passes about 4 box centres on average, so
        // most rays should hit.
        const auto hit = road.world.Raycast(origins[next++ % origins.size()], {0, 0, 1}, 30.0f,
                                            engine::LayerBit(kCubeCellLayer));
        hits += hit.has_value() ? 1 : 0;
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsRaycast);

} // namespace
