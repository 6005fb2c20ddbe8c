// The race's effects play at their moments: each is a set of particle systems (and the speed
// effect an animation) on the parts the ball and the templates name.

#include <cmath>
#include <string>

#include "RaceWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Animator.h"

namespace racetest {
namespace {

// Particles alive under a node.
int Particles(engine::Node* root) {
    int n = 0;
    if (root != nullptr) {
        for (const engine::ParticleSystem* fx : root->GetComponentsInChildren<engine::ParticleSystem>()) {
            n += fx->particleCount();
        }
    }
    return n;
}

class RaceEffectsTest : public RaceWorld {
protected:
    void SetUp() override {
        UseOpenRoad(3);
        StartRace();
        Run(0.2);
        Go();
    }
};

TEST_F(RaceEffectsTest, ATrailFollowsTheRunningBall) {
    Run(0.5);
    EXPECT_GT(Particles(player->ballLineTrans.Get()), 10);
    // Left on the road behind the ball.
    const auto* trail = player->ballLineTrans->GetComponentsInChildren<engine::ParticleSystem>().front();
    EXPECT_LT(trail->WorldPosition(trail->particles().front()).z, Z() - 2.0f);
}

TEST_F(RaceEffectsTest, ASpeedPadPlaysTheSpeedEffectItsAnimationAndTheWindStreaks) {
    Place("Speed_Cell", 0.0f, Z() + 3.0f);
    int frames = 0;
    while (player->curState != PlayerState::AddSpeed && frames++ < 60) {
        engine.Step(1.0 / 60.0);
    }
    engine::Node* speed = player->addSpeedEffect.Get();
    ASSERT_TRUE(speed->activeSelf());
    auto* animator = speed->GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_TRUE(animator->IsPlaying("AddSpeed"));
    Run(0.25);
    EXPECT_GT(Particles(speed), 10);
    ASSERT_EQ(player->fengEffectRoot->ChildCount(), 1);
    EXPECT_GT(Particles(player->fengEffectRoot.Get()), 5);
    Run(1.0);
    EXPECT_EQ(player->fengEffectRoot->ChildCount(), 2);
    // The boost ends (3 s) and takes its effect with it.
    Run(2.0);
    EXPECT_FALSE(speed->activeSelf());
}

TEST_F(RaceEffectsTest, ACrashThrowsSparksAndSmokeWhereTheBallMetTheObstacle) {
    Place("Cube1_Cell", 0.0f, Z() + 3.0f);
    Run(0.4);
    ASSERT_TRUE(player->isDie);
    ASSERT_EQ(player->dieEffectRoot->ChildCount(), 1);
    engine::Node* crash = player->dieEffectRoot->GetChild(0);
    EXPECT_GT(Particles(crash), 20);
    for (const auto* fx : crash->GetComponentsInChildren<engine::ParticleSystem>()) {
        for (const auto& p : fx->particles()) {
            EXPECT_LT(std::abs(fx->WorldPosition(p).z - crash->position().z), 4.0f);
        }
    }
    Run(2.0);
    EXPECT_EQ(Particles(crash), 0); // a burst: nothing is left of it
}

TEST_F(RaceEffectsTest, APickedUpCoinLeavesASparkle) {
    Place("Gold_Cell", 0.0f, Z() + 2.0f);
    Run(0.3);
    ASSERT_EQ(hub->curGameGoldID, 1);
    engine::Node* sparkle = CubeRoot()->Find("GoldSparkle");
    ASSERT_NE(sparkle, nullptr);
    EXPECT_GT(Particles(sparkle), 5);
}

class FinishEffectsTest : public RaceWorld {};

TEST_F(FinishEffectsTest, TheShotBurnsAndTheTargetsFireworksGoOffWhenTheBallHitsIt) {
    UseOpenRoad(0, "60.0");
    StartRace();
    Run(0.2);
    Go();
    while (player->isCanUpdate) {
        engine.Step(1.0 / 60.0);
    }
    Run(0.3);
    EXPECT_GT(Particles(player->ballFireTrans.Get()), 20);
    EXPECT_FALSE(player->liHuaEffect->activeSelf());
    Run(1.65); // the ball reaches the target 1.88 s after the finish
    EXPECT_TRUE(player->liHuaEffect->activeSelf());
    EXPECT_FALSE(player->ballFireTrans->activeSelf());
    EXPECT_GT(Particles(player->liHuaEffect.Get()), 50);
    // The shells go off one after another.
    const int early = Particles(player->liHuaEffect.Get());
    Run(0.6);
    EXPECT_GT(Particles(player->liHuaEffect.Get()), early);
}

} // namespace
} // namespace racetest
