/*
 * Plays particle effects in fixed steps of a sixtieth of a second and checks how many particles
 * are born, how they move and fade, and when they die. Make puts a system on a new node, where it
 * starts playing at once, and Run steps the engine, so expected counts follow from rate times
 * time. No renderer is set: the tests read the particles from the system itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Random.h"
#include "engine/core/Core.h"
#include "engine/render/ParticleSystem.h"

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class ParticleSystemTest : public ::testing::Test {
protected:
    ParticleSystem* Make(ParticleSettings s, const glm::vec3& at = glm::vec3(0.0f)) {
        Node* n = Node::Create("Fx");
        n->SetPosition(at);
        return n->AddComponent<ParticleSystem>(std::move(s));
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest whole frame, so a quotient just under 6 still gives 6
        // steps for 0.1 s.
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            engine_.Step(kFrame);
        }
    }
    static std::vector<glm::vec3> Positions(const ParticleSystem& fx) {
        std::vector<glm::vec3> out;
        for (const auto& p : fx.particles()) {
            out.push_back(fx.WorldPosition(p));
        }
        return out;
    }

    Engine engine_;
};

TEST_F(ParticleSystemTest, BurstsThenEmitsAtItsRateForItsDurationAndTheParticlesDie) {
    ParticleSettings s;
    s.burst = 5;
    s.rate = 30.0f;
    s.duration = 1.0f;
    s.lifetimeMin = s.lifetimeMax = 0.5f;
    // Well above what is ever alive here, so the cap does not hold back the counts below.
    s.maxParticles = 100;
    ParticleSystem* fx = Make(s);
    // Playing on enable; the burst waits for the first step.
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_TRUE(fx->isAlive());
    Run(0.1);
    // The burst of 5, and 30 a second for 0.1 s.
    EXPECT_EQ(fx->emittedCount(), 5 + 3);
    Run(0.9);
    EXPECT_EQ(fx->emittedCount(), 5 + 30);
    EXPECT_FALSE(fx->isEmitting());
    // The burst died at 0.5 s; those of the last half second live on.
    EXPECT_EQ(fx->particleCount(), 15);
    // The last particles are born by 1 s and live 0.5 s, so none is left at 1.5 s.
    Run(0.5);
    EXPECT_EQ(fx->particleCount(), 0);
    EXPECT_FALSE(fx->isAlive());
    EXPECT_EQ(fx->emittedCount(), 35);
}

TEST_F(ParticleSystemTest, SizeColourAndMotionFollowTheParticlesLife) {
    ParticleSettings s;
    s.burst = 1;
    s.lifetimeMin = s.lifetimeMax = 1.0f;
    s.velocityMin = s.velocityMax = {0.0f, 4.0f, 0.0f};
    s.gravity = {0.0f, -8.0f, 0.0f};
    s.sizeStart = 1.0f;
    s.sizeEnd = 0.0f;
    s.colorStart = {1.0f, 0.0f, 0.0f, 1.0f};
    s.colorEnd = {0.0f, 0.0f, 1.0f, 0.0f};
    ParticleSystem* fx = Make(s, {0.0f, 1.0f, 0.0f});
    // This step only brings the particle out; the 30 frames after it age it to 0.5 s. One frame
    // more or less would change the velocity by 8/60, about 0.13, which is past the 0.1 allowed
    // below.
    engine_.Step(kFrame); // born
    Run(0.5);
    ASSERT_EQ(fx->particleCount(), 1);
    const auto& p = fx->particles()[0];
    EXPECT_NEAR(fx->SizeOf(p), 0.5f, 0.02f);
    EXPECT_NEAR(fx->ColorOf(p).r, 0.5f, 0.02f);
    EXPECT_NEAR(fx->ColorOf(p).a, 0.5f, 0.02f);
    // Up at 4, pulled down at 8: at its peak half a second on, about 1 higher.
    EXPECT_NEAR(fx->WorldPosition(p).y, 2.0f, 0.1f);
    EXPECT_NEAR(p.velocity.y, 0.0f, 0.1f);
}

TEST_F(ParticleSystemTest, EveryPlayIsTheSameAndTheGamesRandomnessIsLeftAlone) {
    ParticleSettings s;
    s.burst = 20;
    s.maxParticles = 20;
    s.radialSpeedMin = 1.0f;
    s.radialSpeedMax = 3.0f;
    s.spawnBox = glm::vec3(0.5f);
    s.seed = 7;
    Random::Global().Seed(99);
    // Drawn from a separate generator with the same seed, so the global one is not advanced. If
    // any system drew from the global one, the last check would see a later number.
    const uint64_t nextDraw = Random(99).Next();
    ParticleSystem* a = Make(s);
    ParticleSystem* b = Make(s);
    // Make takes the settings by value, so the two systems above keep seed 7.
    s.seed = 8;
    ParticleSystem* c = Make(s);
    Run(0.2);
    const auto first = Positions(*a);
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(first, Positions(*b));
    EXPECT_NE(first, Positions(*c));
    // Playing again starts the seed over and drops the old particles; otherwise the list would
    // differ from the first run.
    a->Play();
    Run(0.2);
    EXPECT_EQ(Positions(*a), first);
    EXPECT_EQ(Random::Global().Next(), nextDraw);
}

TEST_F(ParticleSystemTest, WaitsForItsStartDelayAndStopsEmittingWhenStopped) {
    ParticleSettings s;
    s.startDelay = 0.5f;
    s.burst = 3;
    s.rate = 10.0f;
    s.lifetimeMin = s.lifetimeMax = 5.0f;
    ParticleSystem* fx = Make(s);
    Run(0.45);
    EXPECT_EQ(fx->emittedCount(), 0);
    EXPECT_TRUE(fx->isEmitting());
    Run(0.15);
    // 0.6 s in, 0.1 s past the delay: the burst of 3 and one more at 10 a second.
    EXPECT_EQ(fx->emittedCount(), 3 + 1);
    fx->Stop();
    Run(1.0);
    EXPECT_EQ(fx->emittedCount(), 4);
    EXPECT_EQ(fx->particleCount(), 4);
    // Hidden, it has nothing left to draw; shown again it plays from the start.
    fx->node().SetActive(false);
    EXPECT_EQ(fx->particleCount(), 0);
    fx->node().SetActive(true);
    Run(0.55);
    // The count starts over as well. Only 0.05 s past the delay, the rate has earned half a
    // particle, so just the burst is out.
    EXPECT_EQ(fx->emittedCount(), 3);
}

TEST_F(ParticleSystemTest, WorldSpaceParticlesStayBehindALocalCloudMovesWithItsNode) {
    ParticleSettings s;
    s.burst = 1;
    s.lifetimeMin = s.lifetimeMax = 5.0f;
    ParticleSystem* trail = Make(s);
    s.worldSpace = false;
    ParticleSystem* cloud = Make(s);
    Run(0.1);
    // Both nodes move after the particles are born and no step follows, so any change comes from
    // the node's transform, not from motion.
    for (ParticleSystem* fx : {trail, cloud}) {
        fx->node().SetPosition({0.0f, 0.0f, 10.0f});
        fx->node().SetLocalScale(glm::vec3(2.0f));
    }
    EXPECT_EQ(trail->WorldPosition(trail->particles()[0]).z, 0.0f);
    EXPECT_FLOAT_EQ(trail->SizeOf(trail->particles()[0]), 0.2f);
    EXPECT_EQ(cloud->WorldPosition(cloud->particles()[0]).z, 10.0f);
    // The 0.2 of the world-space particle, doubled by the node's scale.
    EXPECT_FLOAT_EQ(cloud->SizeOf(cloud->particles()[0]), 0.4f);
}

} // namespace
} // namespace engine
