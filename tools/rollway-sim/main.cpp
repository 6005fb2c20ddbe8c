// rollway-sim: the headless tool for designers and testers.
//   rollway-sim [options] plan --level N   the race plan of a level, as JSON
//   rollway-sim [options] check            checks the shipped tables in every language
//   rollway-sim [options] boot --seconds T  starts the first scene's objects, runs T seconds, prints the
//   profile
//   rollway-sim [options] race --level N [--no-revive] [--record FILE] [--ghost FILE]   a whole race
//   with the autopilot
//   rollway-sim [options] replay FILE      the race a replay file holds, printed as race prints it
#include <cstdio>
#include <string>
#include <vector>

#include "SimCommands.h"
#include "engine/AppStartup.h"
#include "engine/CommandLine.h"
#include "engine/Random.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/store/Prefs.h"
#include "online/GameSettings.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: rollway-sim [options] plan --level N\n"
                 "       rollway-sim [options] check\n"
                 "       rollway-sim [options] boot --seconds T [--vote COUNTRY:N]\n"
                 "       rollway-sim [options] race --level N [--no-revive] [--record FILE] [--ghost FILE]\n"
                 "       rollway-sim [options] replay FILE\n%s\n",
                 engine::CommandLine::Usage());
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    RegisterGameSettings();
    engine::StartupOptions options;
    options.openLogFile = false;
    // The tool must not change the player's store: the language it loads in lives in memory only.
    options.openStore = false;
    options.defaultSeed = engine::Random::kDefaultSeed;
    const auto startup = engine::StartApp(argc, argv, options);
    if (!startup) {
        return 2;
    }
    engine::Prefs memoryStore;
    engine::PlayerPrefs::Install(&memoryStore);

    int code = 0;
    if (startup->rest.empty()) {
        code = Usage();
    } else {
        const std::string& command = startup->rest.front();
        const std::vector<std::string> args(startup->rest.begin() + 1, startup->rest.end());
        if (command == "plan") {
            code = PlanCommand(args);
        } else if (command == "check") {
            code = CheckCommand(args);
        } else if (command == "boot") {
            code = BootCommand(args);
        } else if (command == "race") {
            code = RaceCommand(args);
        } else if (command == "replay") {
            code = ReplayCommand(args);
        } else {
            code = Usage();
        }
    }
    engine::PlayerPrefs::Install(nullptr);
    engine::ShutdownApp();
    return code;
}
