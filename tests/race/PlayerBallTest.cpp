#include <algorithm>
#include <vector>

#include "RaceWorld.h"
#include "bridge/AllSdkManager.h"
#include "bridge/DesktopNativeHost.h"
#include "bridge/NativeContract.h"
#include "config/CfgChecker.h"
#include "engine/render/MeshRenderer.h"
#include "sound/GameAudioMgr.h"

namespace racetest {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class PlayerBallTest : public RaceWorld {
protected:
    void SetUp() override {
        UseOpenRoad();
        StartRace();
        Run(0.2); // StartUpdate comes 0.1 s after the level starts
        ASSERT_TRUE(player->isCanUpdate);
    }
    // Runs frames for `seconds`, recording the speed after each.
    std::vector<float> Speeds(double seconds) {
        std::vector<float> out;
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            engine.Step(kFrame);
            out.push_back(player->curRunSpeed);
        }
        return out;
    }
    std::vector<std::string> Effects() const {
        std::vector<std::string> out;
        for (const auto& p : sound->played()) {
            if (p.channel == engine::AudioChannel::Effects) {
                out.push_back(p.clip);
            }
        }
        return out;
    }
};

TEST_F(PlayerBallTest, WaitsForTheFirstTouchButSteersAlready) {
    int starts = 0;
    std::vector<float> progress;
    auto c1 = hub->OnGameStartEvent.Connect([&] { ++starts; });
    auto c2 = hub->OnChangeGamePregressEvent.Connect([&](float p) { progress.push_back(p); });
    EXPECT_FLOAT_EQ(player->curRunSpeed, 12.0f);

    // A press on a UI element neither starts the race nor drags.
    player->clickUiObj = [] { return true; };
    Press();
    engine.Step(kFrame);
    MoveTo(320.0f);
    Run(0.5);
    Release(320.0f);
    engine.Step(kFrame);
    EXPECT_FALSE(player->isCanRun);
    EXPECT_FALSE(player->isClickDown);
    EXPECT_FLOAT_EQ(X(), 0.0f);

    // A drag moves the ball sideways before the run: 0.5 units of finger travel give 1.5.
    player->clickUiObj = nullptr;
    Press();
    engine.Step(kFrame);
    EXPECT_TRUE(player->isCanRun); // this touch started the run
    EXPECT_EQ(starts, 1);
    MoveTo(320.0f);
    Run(2.0);
    EXPECT_NEAR(X(), 1.5f, 1e-3f);
    EXPECT_GT(Z(), 20.0f);
    ASSERT_FALSE(progress.empty());
    EXPECT_NEAR(progress.back(), Z() / 540.0f, 1e-5f);
    Release(320.0f);
    engine.Step(kFrame);
    EXPECT_EQ(starts, 1);
}

TEST_F(PlayerBallTest, BeforeTheFirstTouchTheBallStaysAndReportsNoProgress) {
    int reports = 0;
    auto c = hub->OnChangeGamePregressEvent.Connect([&](float) { ++reports; });
    Run(1.0);
    EXPECT_FLOAT_EQ(Z(), 0.0f);
    EXPECT_EQ(reports, 0);
}

TEST_F(PlayerBallTest, AtAnEdgeTheDragReAnchorsSoDraggingBackActsAtOnce) {
    Press();
    engine.Step(kFrame);
    MoveTo(470.0f); // 2 units: a target of 6, held at the edge
    Run(3.0);
    EXPECT_NEAR(X(), 2.1f, 1e-5f);
    MoveTo(440.0f); // 0.3 back from where the finger is now
    Run(2.0);
    EXPECT_NEAR(X(), 2.1f - 0.9f, 1e-3f);
    MoveTo(-500.0f);
    Run(3.0);
    EXPECT_NEAR(X(), -2.1f, 1e-5f);
}

// The table check's model of the ball's steering holds for the ball itself: dragged hard across
// the road, it gets from lane 5 to within 0.2 of lane 1 in the time the check allows.
TEST_F(PlayerBallTest, CrossesTheRoadInTheTimeTheTableCheckAllows) {
    EXPECT_FLOAT_EQ(BallSteering{}.moveSmoothH, player->moveSmoothH);
    player->ballPosTrans->SetLocalPosition({2.0f, 0.0f, 0.0f});
    Press();
    engine.Step(kFrame);
    MoveTo(70.0f); // 2 units of finger travel: far beyond the left edge
    double seconds = 0.0;
    while (X() > -1.8f && seconds < 1.0) {
        engine.Step(kFrame);
        seconds += kFrame;
    }
    EXPECT_LE(seconds, CfgChecker::LaneChangeSeconds(4) + kFrame);
    EXPECT_GT(seconds, CfgChecker::LaneChangeSeconds(4) * 0.5);
    Release(70.0f);
}

TEST_F(PlayerBallTest, SpeedPadsRaiseTheBaseAndASecondPadRestartsFromTheRaisedBase) {
    Go();
    const float z = Z();
    Place("Speed_Cell", 0.0f, z + 3.0f);
    Place("Speed_Cell", 0.0f, z + 7.0f);
    std::vector<float> speeds = Speeds(4.0);
    EXPECT_EQ(player->curState, PlayerState::Normal);
    EXPECT_FLOAT_EQ(player->baseRunSpeed, 13.0f); // 12 + 0.5 + 0.5
    EXPECT_FLOAT_EQ(player->curRunSpeed, 13.0f);
    // The second pad's peak: 1.3 times the base the first pad left (12.5).
    EXPECT_NEAR(*std::max_element(speeds.begin(), speeds.end()), 12.5f * 1.3f, 0.01f);
    const std::vector<std::string> fx = Effects();
    EXPECT_GE(std::count(fx.begin(), fx.end(), "Audio/SpeedUp"), 2);
}

TEST_F(PlayerBallTest, RampsDipTheSpeedByTheStateTheyFind) {
    Go();
    // At normal speed: 0.8 of the base, held 0.5 s, back in 2 s.
    Place("Ramp3", 0.0f, Z() + 2.0f);
    std::vector<float> speeds = Speeds(3.5);
    EXPECT_NEAR(*std::min_element(speeds.begin(), speeds.end()), 12.0f * 0.8f, 0.01f);
    EXPECT_FLOAT_EQ(player->baseRunSpeed, 12.0f);
    EXPECT_EQ(player->curState, PlayerState::Normal);

    // During a boost: 0.9 of the raised base, back to it in 1.5 s.
    player->AddSpeed(true);
    Run(0.6);
    Place("Ramp3", 0.0f, Z() + 1.0f);
    speeds = Speeds(0.2);
    ASSERT_EQ(player->curState, PlayerState::MinusSpeed);
    speeds = Speeds(2.1);
    EXPECT_NEAR(*std::min_element(speeds.begin(), speeds.end()), 12.5f * 0.9f, 0.01f);
    EXPECT_FLOAT_EQ(player->curRunSpeed, 12.5f);
    EXPECT_EQ(player->curState, PlayerState::Normal);
    const std::vector<std::string> fx = Effects();
    EXPECT_NE(std::find(fx.begin(), fx.end(), "Audio/Jump"), fx.end());
}

TEST_F(PlayerBallTest, ACrashAsksForTheRecoverBoxThenTheReviveRunsItsTimeline) {
    bool diedBeforeBox = true;
    auto c = hub->OnShowRecoverBoxEvent.Connect([&] { diedBeforeBox = player->isDie; });
    Go();
    Place("Cube1_Cell", 0.0f, Z() + 3.0f);
    Run(0.5);
    ASSERT_TRUE(player->isDie);
    EXPECT_FALSE(diedBeforeBox);
    EXPECT_FALSE(player->isCanUpdate);
    EXPECT_FALSE(player->ballModelPosTrans->activeSelf());
    EXPECT_EQ(player->dieEffectRoot->ChildCount(), 1);
    const float crashZ = player->node().position().z;
    Run(1.0);
    EXPECT_FLOAT_EQ(player->node().position().z, crashZ); // stays put while the box is open

    hub->RecoverGame();
    Run(1.45);
    EXPECT_FALSE(player->ballModelPosTrans->activeSelf());
    Run(0.1);
    EXPECT_NEAR(player->node().position().z, crashZ - 10.0f, 1e-4f);
    EXPECT_TRUE(player->ballModelPosTrans->activeSelf());
    EXPECT_FALSE(player->isCanUpdate);
    Run(0.5);
    EXPECT_TRUE(player->isCanUpdate);
    EXPECT_TRUE(player->isWuDi);
    EXPECT_FALSE(player->isDie);
    EXPECT_FLOAT_EQ(player->baseRunSpeed, 12.0f); // the revive boost keeps the base

    // Invincible for 3 s: the same obstacle (10 ahead) is run through.
    Run(2.5);
    EXPECT_FALSE(player->isDie);
    EXPECT_TRUE(player->isWuDi);
    Run(0.6);
    EXPECT_FALSE(player->isWuDi);
    EXPECT_FALSE(player->huDunObj->activeSelf());
    Place("Cube1_Cell", 0.0f, Z() + 3.0f);
    Run(0.5);
    EXPECT_TRUE(player->isDie);
}

TEST_F(PlayerBallTest, AShieldTakesOneObstacleAndTheNextKills) {
    hub->UseShieldOnGame();
    EXPECT_TRUE(player->isHasHuDun);
    EXPECT_TRUE(player->huDunObj->activeSelf());
    int boxes = 0;
    auto c = hub->OnShowRecoverBoxEvent.Connect([&] { ++boxes; });
    Go();
    Place("Cube1_Cell", 0.0f, Z() + 3.0f);
    Run(0.5);
    EXPECT_FALSE(player->isDie);
    EXPECT_FALSE(player->isHasHuDun);
    EXPECT_FALSE(player->huDunObj->activeSelf());
    EXPECT_EQ(boxes, 0);
    Place("Cube1_Cell", 0.0f, Z() + 3.0f);
    Run(0.5);
    EXPECT_TRUE(player->isDie);
    EXPECT_EQ(boxes, 1);
}

TEST_F(PlayerBallTest, ACoinPaysTheBalanceAndTheRaceCountAndFliesOff) {
    const int gold = hub->goldCnt;
    Go();
    engine::Node* coin = Place("Gold_Cell", 0.0f, Z() + 2.0f);
    engine::Handle<engine::Node> h = coin;
    sound->Clear();
    Run(0.3);
    EXPECT_EQ(hub->goldCnt, gold + 1);
    EXPECT_EQ(hub->curGameGoldID, 1);
    EXPECT_EQ(Effects(), std::vector<std::string>{"Audio/Coin"});
    Run(0.2);
    EXPECT_FALSE(h);
}

TEST_F(PlayerBallTest, OnlyBallIdsChangeTheSkin) {
    const std::string start = player->roleRenderer->material.GetTexture("_MainTex");
    EXPECT_EQ(start, "Game/MotorSkin/motor_101");
    hub->UseBallSkinOnGame(4);
    EXPECT_EQ(player->roleRenderer->material.GetTexture("_MainTex"), start);
    hub->UseBallSkinOnGame(117);
    EXPECT_EQ(player->roleRenderer->material.GetTexture("_MainTex"), "Game/MotorSkin/motor_117");
}

// A ramp vibrates the phone through the bridge, only while the shake setting is on.
TEST_F(PlayerBallTest, ARampVibratesOnlyWithTheShakeSettingOn) {
    auto host = std::make_shared<bridge::DesktopNativeHost>(bridge::DesktopNativeHost::Config{});
    engine::NativeHost::Install(host);
    managers->AddComponent<AllSdkManager>()->isDebug = true;
    Go();
    for (const bool shake : {true, false}) {
        SCOPED_TRACE(shake);
        hub->isShakeOn = shake;
        host->ClearRecords();
        Place("Ramp3", 0.0f, Z() + 2.0f);
        Run(0.4);
        EXPECT_EQ(player->curState, PlayerState::MinusSpeed); // the rest of the ramp happens either way
        EXPECT_EQ(host->CallsTo(bridge::native::kActivity, bridge::native::kDoVibrate).size(),
                  shake ? 1u : 0u);
        Run(3.0);
    }
    engine::NativeHost::Install(nullptr);
}

class FinishTest : public RaceWorld {};

TEST_F(FinishTest, TheShotOpensTheSuccessBox248SecondsAfterTheFinish) {
    UseOpenRoad(0, "60.0");
    StartRace();
    Run(0.2);
    Go();
    std::vector<float> progress;
    auto c = hub->OnChangeGamePregressEvent.Connect([&](float p) { progress.push_back(p); });
    int frames = 0;
    while (player->isCanUpdate && frames < 2000) {
        engine.Step(kFrame);
        ++frames;
    }
    ASSERT_FALSE(player->isCanUpdate);
    EXPECT_FLOAT_EQ(player->node().position().z, 65.0f);
    EXPECT_FLOAT_EQ(progress.back(), 65.0f / 60.0f);
    EXPECT_TRUE(player->ballFireTrans->activeSelf());

    int successAt = -1;
    const double t0 = engine::Time::GameTime();
    double t1 = 0;
    auto s = hub->OnShowSuccessBoxEvent.Connect([&] {
        successAt = frames;
        t1 = engine::Time::GameTime();
    });
    const int finishFrame = frames;
    const size_t reports = progress.size();
    Press(); // touches during the shot do nothing
    engine.Step(kFrame);
    ++frames;
    Release();
    while (successAt < 0 && frames < finishFrame + 400) {
        engine.Step(kFrame);
        ++frames;
    }
    // The shot's timelines take their first step in the frame the ball stops.
    const double shot = t1 - t0 + kFrame;
    EXPECT_GE(shot, 2.48 - 1e-6);
    EXPECT_LT(shot, 2.48 + kFrame);
    EXPECT_EQ(progress.size(), reports);
    EXPECT_TRUE(player->liHuaEffect->activeSelf());
    EXPECT_FALSE(player->ballFireTrans->activeSelf());
    EXPECT_NEAR(player->mainCamTrans->localPosition().z, 21.0f, 1e-3f);
    const glm::vec3 t = player->targetShootNode->position();
    EXPECT_NEAR(player->ballModelPosTrans->position().y, 0.35f, 1e-4f);
    EXPECT_NEAR(player->ballModelPosTrans->position().z, t.z, 1e-4f);
}

// Level 1's geometry (three segments, EndPoint 540, the gate at 570) with a block at 149.5 of each
// segment in lane 5: from 545 the shot flies to the gate through the closing segment's block at
// 549.5. Past the end point nothing on the road crashes the ball, so no revive offer comes and
// exactly one success box opens, whether offers would be taken (true) or declined (false).
class FinishShotTest : public RaceWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(FinishShotTest, TheShotThroughTheClosingRowsOpensExactlyOneSuccessBox) {
    UseOpenRoad();
    WriteCfg("Cfg/CurveObjCfg/路段物体配置表1",
             testsupport::Rows({testsupport::ObjRow(1, "Cube1_Cell", "149.5", 5)}));
    WriteCfg("Cfg/关卡配置表", R"~([{"ID":"1","InitSpeed":"12.0","AiAmount":"0",)~"
                               R"~("AiSpeedRandomList":"30%40%30","DoorPos":"570.0","EndPoint":"540.0",)~"
                               R"~("SmallRoadList":"(1,3)","GoldAssignList":"(0,0,0)"}])~");
    StartRace();
    const bool revive = GetParam();
    boxes->answer = [revive] { return revive; };
    int successes = 0;
    auto s = hub->OnShowSuccessBoxEvent.Connect([&] { ++successes; });
    Run(0.2);
    Go();
    // Past the earlier blocks, then in lane 5 for the finish.
    player->node().SetPosition({0.0f, 0.0f, 530.0f});
    player->ballPosTrans->SetLocalPosition({2.0f, 0.0f, 0.0f});
    Run(12.0);
    EXPECT_EQ(boxes->recoverOffers, 0);
    EXPECT_EQ(hub->curGameRecoverCnt, 0);
    EXPECT_FALSE(boxes->isFailed);
    EXPECT_TRUE(boxes->isSucceeded);
    EXPECT_EQ(successes, 1);
}

INSTANTIATE_TEST_SUITE_P(Offers, FinishShotTest, ::testing::Bool());

} // namespace
} // namespace racetest
