/*
 * Checks the ghost ball at two levels. The static helpers are called directly with small hand-made
 * inputs: gap text, place at a race time, and race time at a distance. The whole feature is then
 * run through the command-line simulator, where a recorded race is replayed as a ghost and the
 * output is compared with a race that has none.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "race/GhostBall.h"
#include "support/TempDir.h"

namespace racetest {
namespace {

std::string Sim(const std::string& args) {
    const std::string tool =
        (std::filesystem::path(ROLLWAY_GENERATED_ASSETS_DIR).parent_path() / "tools" / "rollway-sim")
            .string();
    std::string out;
    // The shell runs this string, so args may carry redirections; only stdout reaches the pipe.
    FILE* pipe = popen((tool + " " + args).c_str(), "r");
    char buf[512];
    while (pipe != nullptr && fgets(buf, sizeof buf, pipe) != nullptr) {
        out += buf;
    }
    // A failed popen counts as -1, so it fails here just as a nonzero exit status does.
    EXPECT_EQ(pipe != nullptr ? pclose(pipe) : -1, 0) << args;
    return out;
}

TEST(GhostBallTest, TheGapReadsInTenthsWithItsSign) {
    // 12.25 is an exact tie and goes away from zero, where printf's usual half-to-even would give
    // 12.2. A gap that rounds to zero loses its sign.
    const std::pair<double, const char*> cases[] = {
        {0.8, "+0.8 s"},  {-1.2, "\u22121.2 s"}, {0.04, "0.0 s"},
        {-0.04, "0.0 s"}, {12.25, "+12.3 s"},    {-0.05, "\u22120.1 s"},
    };
    for (const auto& [gap, text] : cases) {
        EXPECT_EQ(GhostBall::GapText(gap), text) << gap;
    }
}

TEST(GhostBallTest, TheGhostIsWhereItsRunWasAtTheSameRaceTime) {
    // Points every 0.1 s: x steps right, z runs 1 unit a point.
    const std::vector<Replay::GhostPoint> path = {{0.0f, 0.0f}, {1.0f, 1.0f}, {2.0f, 2.0f}, {2.0f, 4.0f}};
    EXPECT_EQ(GhostBall::PlaceAt(path, -1.0), glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(GhostBall::PlaceAt(path, 0.15), glm::vec2(1.5f, 1.5f));
    // Halfway between the points at 0.2 s and 0.3 s: z is midway from 2 to 4.
    EXPECT_EQ(GhostBall::PlaceAt(path, 0.25), glm::vec2(2.0f, 3.0f));
    // After its end it waits at its last place.
    EXPECT_EQ(GhostBall::PlaceAt(path, 9.0), glm::vec2(2.0f, 4.0f));
    EXPECT_EQ(GhostBall::PlaceAt({}, 1.0), glm::vec2(0.0f, 0.0f));

    EXPECT_DOUBLE_EQ(*GhostBall::TimeAt(path, 0.0f), 0.0);
    EXPECT_DOUBLE_EQ(*GhostBall::TimeAt(path, 1.5f), 0.15);
    EXPECT_DOUBLE_EQ(*GhostBall::TimeAt(path, 3.0f), 0.25);
    // Beyond the last z of 4 there is no time to give, unlike PlaceAt, which holds the end point.
    EXPECT_FALSE(GhostBall::TimeAt(path, 4.5f));
}

// The ghost is only looked at: a race against one prints what the race without it prints, and
// the ghost's gap is taken at each of its markers.
TEST(GhostBallTest, AGhostChangesNothingInTheRace) {
    testsupport::TempDir dir;
    const std::string ghost = dir.File("ghost.rwr");
    // Another seed than the races below, so the ghost is not simply a copy of the run it
    // accompanies.
    Sim("--seed 4 race --level 1 --record " + ghost + " 2>/dev/null");
    const std::string alone = Sim("--seed 3 race --level 1 2>/dev/null");
    // Ghost lines go to stderr, which is kept in a file so that stdout can be compared whole.
    const std::string withGhost = Sim("--seed 3 race --level 1 --ghost " + ghost + " 2>" + dir.File("log"));
    EXPECT_EQ(withGhost, alone);
    std::ifstream in(dir.File("log"));
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int marker = 1; marker <= GhostBall::kMarkers; ++marker) {
        // The sign is optional because a 0.0 gap has none. It is a group, not a bracket set, since
        // the minus takes several bytes.
        const std::regex line("Ghost: marker " + std::to_string(marker) +
                              " of 4, (\\+|\u2212)?[0-9]+\\.[0-9] s");
        EXPECT_TRUE(std::regex_search(log, line)) << marker;
    }
}

} // namespace
} // namespace racetest
