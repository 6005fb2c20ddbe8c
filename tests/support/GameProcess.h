#pragma once
// The game (`rollway`) as its own process, headless, for the journeys the scripted player walks:
// the build's binary run with the given arguments until it ends, its log kept.

#include <string>
#include <vector>

namespace testsupport {

struct GameRun {
    int status = -1; // the exit status; -1 when it was killed or could not start
    bool timedOut = false;
    std::string log; // what it wrote to stderr
};

// Runs <build>/src/rollway with these arguments, at most timeoutSeconds of wall-clock time.
// `environment` adds NAME=VALUE variables for the game's process.
GameRun RunGame(const std::vector<std::string>& args, int timeoutSeconds = 900,
                const std::vector<std::string>& environment = {});

// The arguments with the test run's assets folder (ROLLWAY_ASSETS) added, when there is one.
std::vector<std::string> WithAssets(std::vector<std::string> args);

// The game's own arguments for a journey against servers on these ports, with a data folder.
std::vector<std::string> JourneyArgs(const std::string& script, const std::string& dataDir, int gamePort,
                                     int webPort);

// The folder of the journey scripts (tests/journey in the source tree).
std::string JourneyFolder();

} // namespace testsupport
