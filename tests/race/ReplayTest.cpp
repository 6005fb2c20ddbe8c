#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <tuple>

#include <gtest/gtest.h>

#include "SimTool.h"
#include "engine/ByteCodec.h"
#include "race/Replay.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"

namespace racetest {
namespace {

Replay Sample() {
    Replay rp;
    rp.seed = 0x0123456789abcdefULL;
    rp.level = 7;
    rp.theme = 3;
    rp.reviveAllowance = 5;
    rp.unlimitedRevives = true;
    rp.time = 12.345678901234;
    rp.unscaledTime = 13.5;
    rp.fixedTime = 12.34;
    rp.fixedAccumulator = 0.0056789;
    rp.frameCount = 741;
    for (int i = 0; i < 30; ++i) {
        rp.AddStep(i < 20 || i > 25 ? Replay::StepKind::Run : Replay::StepKind::Still);
    }
    rp.AddStep(Replay::StepKind::NoTime);
    rp.AddSteer({});
    rp.AddSteer({true, true, false, 0.25f});
    for (int i = 0; i < 5; ++i) {
        rp.AddSteer({false, true, false, -1.5f + 3.0f * SteerInput::kStep});
    }
    rp.AddSteer({false, false, true, 0.0f});
    rp.taps = {{4, Replay::Tap::Shield}, {22, Replay::Tap::Revive}, {31, Replay::Tap::Decline}};
    rp.ghost = {{0.0f, 0.0f}, {0.5f, 1.25f}, {-2.0f, 3.015625f}};
    rp.result = {7, false, 4, 12, 2, 61.25, 31};
    return rp;
}

// What a replay holds comes back as it was written, and the steering runs stay runs.
TEST(ReplayFileTest, ARaceReadsBackAsItWasWritten) {
    const Replay rp = Sample();
    ASSERT_EQ(rp.steps.size(), 4u);
    ASSERT_EQ(rp.steering.size(), 4u);
    EXPECT_EQ(rp.StepCount(), 31u);
    std::string error;
    const std::optional<Replay> back = Replay::Decode(rp.Encode(), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, rp.seed);
    EXPECT_EQ(back->level, 7);
    EXPECT_EQ(back->theme, 3);
    EXPECT_EQ(back->reviveAllowance, 5);
    EXPECT_TRUE(back->unlimitedRevives);
    EXPECT_EQ(back->time, rp.time);
    EXPECT_EQ(back->fixedAccumulator, rp.fixedAccumulator);
    EXPECT_EQ(back->frameCount, 741);
    ASSERT_EQ(back->steps.size(), rp.steps.size());
    for (size_t i = 0; i < rp.steps.size(); ++i) {
        EXPECT_EQ(back->steps[i].kind, rp.steps[i].kind);
        EXPECT_EQ(back->steps[i].count, rp.steps[i].count);
    }
    ASSERT_EQ(back->steering.size(), rp.steering.size());
    for (size_t i = 0; i < rp.steering.size(); ++i) {
        EXPECT_EQ(back->steering[i].input, rp.steering[i].input) << i;
        EXPECT_EQ(back->steering[i].count, rp.steering[i].count);
    }
    ASSERT_EQ(back->taps.size(), 3u);
    EXPECT_EQ(back->taps[1].step, 22u);
    EXPECT_EQ(back->taps[2].tap, Replay::Tap::Decline);
    ASSERT_EQ(back->ghost.size(), 3u);
    EXPECT_EQ(back->ghost[2].x, -2.0f);
    EXPECT_EQ(back->ghost[2].z, 3.015625f);
    EXPECT_EQ(back->result.ToJson(), rp.result.ToJson());
}

// Another build's file is refused as such; a cut, changed or foreign file as damaged.
TEST(ReplayFileTest, OtherBuildsAndDamagedFilesAreRefusedWithAReason) {
    const std::string good = Sample().Encode();
    std::string otherBuild = good.substr(0, good.size() - 4);
    const size_t at = otherBuild.find(Replay::Build());
    ASSERT_NE(at, std::string::npos);
    otherBuild[at] = otherBuild[at] == '9' ? '8' : '9';
    engine::bytes::PutU32(otherBuild, engine::bytes::Fnv1a(otherBuild));
    std::string flipped = good;
    flipped[good.size() / 2] ^= 0x10;

    const std::tuple<const char*, std::string, const char*> cases[] = {
        {"empty", "", "not a replay"},
        {"text", "{\"level\":1}", "not a replay"},
        {"cut in half", good.substr(0, good.size() / 2), "damaged"},
        {"last byte gone", good.substr(0, good.size() - 1), "damaged"},
        {"a byte changed", flipped, "damaged"},
        {"another build", otherBuild, "recorded by build"},
    };
    for (const auto& [name, bytes, reason] : cases) {
        std::string error;
        EXPECT_FALSE(Replay::Decode(bytes, &error)) << name;
        EXPECT_NE(error.find(reason), std::string::npos) << name << ": " << error;
    }
}

// Best rank first (finished before unfinished), then time.
TEST(ReplayFileTest, TheBetterRunIsTheBetterRankThenTheShorterTime) {
    const ReplayResult first{1, true, 1, 0, 0, 60.0, 0};
    const ReplayResult second{1, true, 2, 0, 0, 50.0, 0};
    const ReplayResult quicker{1, true, 1, 0, 0, 59.5, 0};
    const ReplayResult crashed{1, false, 1, 0, 0, 10.0, 0};
    EXPECT_TRUE(first.BetterThan(second));
    EXPECT_FALSE(second.BetterThan(first));
    EXPECT_TRUE(quicker.BetterThan(first));
    EXPECT_FALSE(first.BetterThan(first));
    EXPECT_TRUE(second.BetterThan(crashed));
}

// rollway-sim replay prints the line rollway-sim race printed, byte for byte, from a file of a
// few KB.
class ReplayCommandTest : public ::testing::TestWithParam<std::tuple<int, int>> {};

TEST_P(ReplayCommandTest, TheReplayPrintsTheRacesLine) {
    const auto [level, seed] = GetParam();
    testsupport::TempDir dir;
    const std::string file = dir.File("race.rwr");
    const std::string raced = RunSim("--seed " + std::to_string(seed) + " race --level " +
                                     std::to_string(level) + " --record " + file);
    ASSERT_NE(raced.find("\"finished\""), std::string::npos) << raced;
    EXPECT_EQ(RunSim("replay " + file), raced);
    EXPECT_LT(std::filesystem::file_size(file), 8u * 1024u);
}

INSTANTIATE_TEST_SUITE_P(Levels, ReplayCommandTest,
                         ::testing::Combine(::testing::Values(1, 7, 14), ::testing::Range(1, 6)));

TEST(ReplayCommandTest, AnUnreadableOrDamagedFileIsRefusedInOneLine) {
    testsupport::TempDir dir;
    { std::ofstream(dir.File("bad.rwr"), std::ios::binary) << "RWRP and then nothing that reads"; }
    int code = 0;
    std::string out = RunSim("replay " + dir.File("bad.rwr") + " 2>&1", &code);
    EXPECT_NE(code, 0);
    EXPECT_NE(out.find("replay: " + dir.File("bad.rwr") + " is refused: damaged"), std::string::npos) << out;
    out = RunSim("replay " + dir.File("missing.rwr") + " 2>&1", &code);
    EXPECT_NE(code, 0);
    EXPECT_NE(out.find("is refused: cannot be read"), std::string::npos) << out;
}

// The game's own session records the race it runs; the replay gives the result the game logged.
struct SessionRace {
    std::string logged;
    std::string replayed;
    std::string file;
};

SessionRace RaceInTheGame(const testsupport::TempDir& dir, const std::string& script, bool autopilot) {
    { std::ofstream(dir.File("race.play")) << script; }
    std::vector<std::string> args = {
        "--headless",         "--scene", "Game", "--seed", "5", "--data", dir.File("data"), "--play-script",
        dir.File("race.play")};
    if (autopilot) {
        args.push_back("--autopilot");
    }
    const testsupport::GameRun run = testsupport::RunGame(testsupport::WithAssets(args), 600);
    SessionRace race;
    EXPECT_EQ(run.status, 0) << run.log;
    std::smatch m;
    if (!std::regex_search(run.log, m, std::regex(R"(Race over: (\{[^\n]*\}))"))) {
        ADD_FAILURE() << "no race ended:\n"
                      << run.log.substr(run.log.size() > 4000 ? run.log.size() - 4000 : 0);
        return race;
    }
    race.logged = m[1].str() + "\n";
    race.file = dir.File("data") + "/replays/last.rwr";
    race.replayed = RunSim("replay " + race.file);
    return race;
}

TEST(ReplaySessionTest, AnAutopilotRaceInTheGamePlaysBackToItsResult) {
    testsupport::TempDir dir;
    const SessionRace race = RaceInTheGame(dir, "wait 62\nquit\n", true);
    EXPECT_NE(race.logged.find(R"("level":1,"finished":true)"), std::string::npos) << race.logged;
    EXPECT_EQ(race.replayed, race.logged);
    // A finished race is the level's best run.
    EXPECT_TRUE(std::filesystem::exists(dir.File("data") + "/replays/best-1.rwr"));
}

// A pause in the middle (the back key, then Resume and its countdown): the frames it stood still
// are still frames in the replay.
TEST(ReplaySessionTest, APausedRacePlaysBack) {
    testsupport::TempDir dir;
    const SessionRace race =
        RaceInTheGame(dir, "wait 10\nkey Escape\nwait 2\npress Resume\nwait 65\nquit\n", true);
    EXPECT_NE(race.logged.find(R"("finished":true)"), std::string::npos) << race.logged;
    EXPECT_EQ(race.replayed, race.logged);
    std::string error;
    const std::optional<Replay> file = Replay::Load(race.file, &error);
    ASSERT_TRUE(file) << error;
    uint32_t still = 0;
    for (const Replay::StepRun& run : file->steps) {
        still += run.kind == Replay::StepKind::Still ? run.count : 0;
    }
    // Two seconds paused, and the countdown.
    EXPECT_GT(still, 120u);
}

// A player's taps: a drag that starts the ball straight on (it crashes at the first block in its
// lane), then the revive taken, or the offer left to its countdown.
TEST(ReplaySessionTest, ARevivedRaceInTheGamePlaysBack) {
    testsupport::TempDir dir;
    const SessionRace race = RaceInTheGame(
        dir, "wait 1\ndrag 0 0.3\nwaitfor Revive 60\nwait 1\npress Revive\nwait 62\nquit\n", false);
    EXPECT_NE(race.logged.find(R"("crashes":1)"), std::string::npos) << race.logged;
    EXPECT_EQ(race.replayed, race.logged);
}

// The shield try-out taken before the start: the straight ball loses it at the first block and
// runs on; the replay takes the shield at the same frame.
TEST(ReplaySessionTest, TheShieldTryOutPlaysBack) {
    testsupport::TempDir dir;
    const SessionRace race =
        RaceInTheGame(dir, "wait 1\npress @BtnShield\nwait 4\ndrag 0 0.3\nwait 60\nquit\n", false);
    EXPECT_NE(race.logged.find(R"("crashes":0)"), std::string::npos) << race.logged;
    EXPECT_EQ(race.replayed, race.logged);
    std::string error;
    const std::optional<Replay> file = Replay::Load(race.file, &error);
    ASSERT_TRUE(file) << error;
    ASSERT_FALSE(file->taps.empty());
    EXPECT_EQ(file->taps.front().tap, Replay::Tap::Shield);
}

TEST(ReplaySessionTest, AnOfferLeftToItsCountdownPlaysBack) {
    testsupport::TempDir dir;
    const SessionRace race =
        RaceInTheGame(dir, "wait 1\ndrag 0 0.3\nwaitfor Revive 60\nwait 8\nquit\n", false);
    EXPECT_NE(race.logged.find(R"("finished":false,"rank")"), std::string::npos) << race.logged;
    EXPECT_EQ(race.replayed, race.logged);
    // An unfinished race is kept as the last one, never as a best.
    EXPECT_TRUE(std::filesystem::exists(race.file));
    EXPECT_FALSE(std::filesystem::exists(dir.File("data") + "/replays/best-1.rwr"));
}

} // namespace
} // namespace racetest
