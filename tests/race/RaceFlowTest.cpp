#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "RaceWorld.h"
#include "SimTool.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/WorldBend.h"
#include "race/BallAI.h"
#include "race/GameCamera.h"
#include "scenes/HeadlessRace.h"
#include "sound/GameAudioMgr.h"
#include "track/RoadSkin.h"
#include "ui/screens/results/RecoverBox.h"

namespace racetest {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class RaceFlowTest : public RaceWorld {};

TEST_F(RaceFlowTest, TheRaceStartsTheProfilesLevelOnTheRoadInUseWithTheProfilesSkin) {
    UseOpenRoad(9);
    hub->usingBallSkinID = 112;
    hub->usingRoadSkinID = 3;
    StartRace(2);
    EXPECT_EQ(RoadMgr::Ins->level, 2);
    EXPECT_EQ(RoadMgr::Ins->roadSkin, RoadSkin::Sandbeach);
    EXPECT_EQ(player->roleRenderer->material.GetTexture("_MainTex"), "Game/MotorSkin/motor_112");
    EXPECT_FALSE(player->isCanUpdate);
    Run(0.15);
    EXPECT_TRUE(player->isCanUpdate);
    EXPECT_EQ(AIMgr::Ins->aiCreateNum, 5);
}

// Skins are pictures only: the same race on the same seed runs the same with any skin, the player's
// and the racers' paths to the frame.
TEST_F(RaceFlowTest, TheSkinChangesOnlyTheBallsLook) {
    UseOpenRoad(5);
    auto race = [this](int skin) {
        hub->usingBallSkinID = skin;
        engine::Random::SeedGlobal(7);
        engine::SceneManager::LoadScene("Game");
        engine.Step(kFrame);
        engine.Step(kFrame);
        player = GameMgr::Ins->player.Get();
        EXPECT_EQ(player->roleRenderer->material.GetTexture("_MainTex"),
                  "Game/MotorSkin/motor_" + std::to_string(skin));
        Go();
        std::vector<float> path;
        for (int i = 0; i < 240; ++i) {
            engine.Step(kFrame);
            path.push_back(X());
            path.push_back(Z());
            for (const auto& [id, ai] : AIMgr::Ins->ballAiDic) {
                if (const BallAI* b = ai.Get()) {
                    path.push_back(b->posTrans->position().x);
                    path.push_back(b->posTrans->position().z);
                }
            }
        }
        return path;
    };
    StartRace(); // the tables
    const std::vector<float> classic = race(101);
    const std::vector<float> rainbow = race(122);
    ASSERT_GT(classic.size(), 240u * 4);
    EXPECT_EQ(classic, rainbow);
}

// The bend controller outlives the scene. A race left mid-curve leaves the next screen straight,
// and a race scene is straight from its first frame until its plan gives the opening bend.
TEST_F(RaceFlowTest, EachRaceSceneStartsStraight) {
    UseOpenRoad();
    WriteCfg("Cfg/路段弯曲配置表", R"~([{"ID":"1","CurveRotates":"(3.0,1.5)"}])~");
    engine::SceneManager::Register("MainScene", [](engine::Scene&) {});
    engine::WorldBend& bend = engine::WorldBend::Instance();
    StartRace();
    Run(0.2);
    EXPECT_FLOAT_EQ(bend.sideways(), 3.0f); // the opening segment's bend
    EXPECT_FLOAT_EQ(bend.vertical(), 1.5f);
    engine::SceneManager::LoadScene("MainScene");
    engine.Step(kFrame);
    EXPECT_EQ(bend.sideways(), 0.0f);
    EXPECT_EQ(bend.vertical(), 0.0f);

    bend.SetBend(2.0f, -2.0f); // whatever bent the world meanwhile
    engine::SceneManager::LoadScene("Game");
    engine.Step(kFrame); // built, the level not yet started
    EXPECT_EQ(bend.sideways(), 0.0f);
    EXPECT_EQ(bend.vertical(), 0.0f);
    engine.Step(kFrame);
    EXPECT_FLOAT_EQ(bend.sideways(), 3.0f);
}

// A damaged store can hold any level; the race runs the nearest one the game has, says so once and
// stores it, so the next race starts without a warning.
TEST_F(RaceFlowTest, AStoredLevelOutsideTheGameIsRacedAsTheNearestOne) {
    struct Case {
        int stored;
        int raced;
    };
    for (const Case c : {Case{15, 14}, Case{99999, 14}, Case{0, 1}, Case{-3, 1}}) {
        SCOPED_TRACE(c.stored);
        engine::LogCapture log;
        if (cfg == nullptr) {
            StartRace(c.stored);
        } else {
            hub->curLevelID = c.stored;
            engine::SceneManager::LoadScene("Game");
            engine.Step(kFrame);
            engine.Step(kFrame);
        }
        ASSERT_TRUE(RoadMgr::Ins);
        EXPECT_EQ(RoadMgr::Ins->level, c.raced);
        EXPECT_TRUE(RoadMgr::Ins->isInitRoad);
        EXPECT_EQ(hub->curLevelID, c.raced);
        std::vector<std::string> warnings;
        for (const auto& line : log.Lines()) {
            if (line.level == engine::LogLevel::Warning) {
                warnings.push_back(line.text);
            }
        }
        ASSERT_EQ(warnings.size(), 1u) << testing::PrintToString(warnings);
        EXPECT_EQ(warnings[0],
                  fmt::format("GameMgr: the stored level {} is outside 1 to 14; level {} is raced", c.stored,
                              c.raced));
    }
}

// A designer picks the theme a race starts on; otherwise, or with a setting that names no theme, the
// road in use is raced, and a road in use that is no theme races the free stadium.
TEST_F(RaceFlowTest, TheRaceStartsOnTheThemeTheSettingNamesOrOnTheRoadInUse) {
    struct Case {
        const char* setting;
        int inUse;
        RoadSkin raced;
        bool warned;
    };
    for (const Case c : {Case{"3", 2, RoadSkin::Sandbeach, false}, Case{"1", 5, RoadSkin::QiuChang, false},
                         Case{"0", 2, RoadSkin::Street, false}, Case{"0", 5, RoadSkin::Science, false},
                         Case{"6", 2, RoadSkin::Street, true}, Case{"0", 9, RoadSkin::QiuChang, true}}) {
        SCOPED_TRACE(std::string(c.setting) + " / " + std::to_string(c.inUse));
        engine::Settings::Global().Set("race.theme", c.setting);
        hub->usingRoadSkinID = c.inUse;
        engine::LogCapture log;
        StartRace();
        ASSERT_TRUE(RoadMgr::Ins);
        EXPECT_EQ(RoadMgr::Ins->roadSkin, c.raced);
        bool warned = false;
        for (const auto& line : log.Lines()) {
            warned = warned || line.text.starts_with("GameMgr: ");
        }
        EXPECT_EQ(warned, c.warned);
    }
    engine::Settings::Global().Set("race.theme", "0");
}

// Every skin a ball can wear, and every badge digit, is a picture the build generates.
TEST(RacePicturesTest, SkinsAndDigitsResolveToFiles) {
    const auto& resources = engine::Resources::Global();
    for (int id = 101; id <= 122; ++id) {
        EXPECT_TRUE(resources.ResolveFile(PlayerBall::SkinTexturePath(id), {".png"}).has_value()) << id;
    }
    for (int d = 0; d <= 9; ++d) {
        EXPECT_TRUE(resources.ResolveFile("UI/SortNum/" + std::to_string(d), {".png"}).has_value()) << d;
    }
}

// Each of the race's sound indices has a clip of its own, and the build makes every one.
TEST_F(RaceFlowTest, EverySoundIndexHasItsOwnClip) {
    UseOpenRoad();
    StartRace();
    auto* audio = engine::FindObjectOfType<GameAudioMgr>();
    ASSERT_NE(audio, nullptr);
    ASSERT_EQ(audio->audioClips.size(), static_cast<size_t>(GameAudioMgr::GotScoreItem + 1));
    std::set<std::string> distinct(audio->audioClips.begin(), audio->audioClips.end());
    EXPECT_EQ(distinct.size(), audio->audioClips.size());
    for (const std::string& clip : audio->audioClips) {
        EXPECT_TRUE(engine::Resources::Global().ResolveFile(clip, {".wav", ".ogg"}).has_value()) << clip;
    }
}

TEST_F(RaceFlowTest, TheCameraSettlesAtTenAndAHalfDegreesAtTheRightEdge) {
    UseOpenRoad();
    StartRace();
    Run(0.2);
    player->ballPosTrans->SetLocalPosition({2.1f, 0.0f, 0.0f});
    Run(3.0);
    const glm::vec3 e = engine::Node::QuatToEuler(player->mainCamTrans->rotation());
    EXPECT_NEAR(e.x, 20.0f, 0.01f);
    EXPECT_NEAR(e.y, 10.5f, 0.01f);
    EXPECT_NEAR(e.z, 10.5f, 0.01f);
}

// The race screen's revive-offer rule: the crash count rises at every crash; the fourth crash
// off level 1 gets no recover box, the fail box 0.1 s later instead; level 1 offers a revive every
// time.
class ReviveOfferTest : public RaceWorld, public ::testing::WithParamInterface<int> {};

TEST_P(ReviveOfferTest, TheFourthCrashOffLevelOneGoesToTheFailBox) {
    const int level = GetParam();
    const bool failsOnFourth = level != 1;
    UseOpenRoad();
    StartRace(level);
    int fails = 0;
    auto conn = hub->OnShowFailBoxEvent.Connect([&] { ++fails; });
    int offers = 0;
    for (int crash = 1; crash <= 4; ++crash) {
        hub->ShowRecoverBox();
        EXPECT_EQ(hub->curGameRecoverCnt, crash);
        if (RecoverBox* box = engine::FindObjectOfType<RecoverBox>()) {
            ++offers;
            box->Recover();
        }
        engine.Step(kFrame);
    }
    EXPECT_EQ(offers, failsOnFourth ? 3 : 4);
    EXPECT_EQ(fails, 0);
    Run(0.05);
    EXPECT_EQ(fails, 0);
    Run(0.1);
    EXPECT_EQ(fails, failsOnFourth ? 1 : 0);
    conn.Disconnect();
}

INSTANTIATE_TEST_SUITE_P(Levels, ReviveOfferTest, ::testing::Values(1, 2));

// A tool answers every offer after answerDelay: reviving raises the hub's revive, declining opens
// the fail box.
class OfferAnswerTest : public RaceWorld, public ::testing::WithParamInterface<bool> {};

TEST_P(OfferAnswerTest, AToolAnswersOffersAfterItsDelay) {
    const bool revive = GetParam();
    UseOpenRoad();
    StartRace(2);
    boxes->answer = [revive] { return revive; };
    int revives = 0;
    int fails = 0;
    auto c1 = hub->OnRecoverEvent.Connect([&] { ++revives; });
    auto c2 = hub->OnShowFailBoxEvent.Connect([&] { ++fails; });
    hub->ShowRecoverBox();
    EXPECT_EQ(boxes->recoverOffers, 1);
    Run(0.9);
    EXPECT_EQ(revives + fails, 0);
    Run(0.2);
    EXPECT_EQ(revives, revive ? 1 : 0);
    EXPECT_EQ(fails, revive ? 0 : 1);
    EXPECT_EQ(boxes->isFailed, !revive);
    engine.Step(kFrame);
    EXPECT_EQ(engine::FindObjectOfType<RecoverBox>(), nullptr);
    c1.Disconnect();
    c2.Disconnect();
}

INSTANTIATE_TEST_SUITE_P(Answers, OfferAnswerTest, ::testing::Bool());

// Every shipped level, from the first touch to the success box, with the autopilot and the
// game's own revive rule (the fourth crash off level 1 ends the race), on two seeds: a slice of
// the sweep over seeds 1 to 50 in docs/race.md.
class WholeRaceTest : public RaceWorld, public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(WholeRaceTest, TheAutopilotFinishesTheLevel) {
    const auto [level, seed] = GetParam();
    engine::Random::SeedGlobal(static_cast<uint64_t>(seed));
    cfg = engine::Node::Create("CfgMgr", managers)->AddComponent<CfgMgr>();
    hub->curLevelID = level;
    int starts = 0;
    int successes = 0;
    float lastProgress = 0.0f;
    auto c1 = hub->OnGameStartEvent.Connect([&] { ++starts; });
    auto c2 = hub->OnShowSuccessBoxEvent.Connect([&] { ++successes; });
    auto c3 = hub->OnChangeGamePregressEvent.Connect([&](float p) { lastProgress = p; });
    HeadlessRace race(engine);
    const RaceResult result = race.Run();
    EXPECT_TRUE(result.finished) << result.ToJson();
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(successes, 1);
    const float end = RoadMgr::Ins->roadCfg->EndPoint;
    EXPECT_FLOAT_EQ(lastProgress, (end + 5.0f) / end);
    EXPECT_GE(result.rank, 1);
    EXPECT_LE(result.rank, RoadMgr::Ins->roadCfg->AiAmount + 1);
    EXPECT_FALSE(hub->isPlaying);
}

INSTANTIATE_TEST_SUITE_P(Levels, WholeRaceTest,
                         ::testing::Combine(::testing::Range(1, 15), ::testing::Values(3, 13)));

TEST(RaceCommandTest, TheSameSeedGivesTheSameBytes) {
    const std::string first = RunSim("--seed 9 race --level 1");
    EXPECT_EQ(first, RunSim("--seed 9 race --level 1"));
    EXPECT_NE(first.find(R"("level":1,"finished":true)"), std::string::npos) << first;
}

// A level the table lacks is an error before any frame: no race to the frame limit.
TEST(RaceCommandTest, ALevelWithoutARowFailsAtOnce) {
    int code = 0;
    const std::string out = RunSim("race --level 15 2>&1", &code);
    EXPECT_NE(code, 0);
    EXPECT_NE(out.find("level 15 has no row in the level table"), std::string::npos) << out;
    EXPECT_EQ(out.find(R"("finished")"), std::string::npos) << out;
}

} // namespace
} // namespace racetest
