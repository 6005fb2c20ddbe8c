// rollway: the game on the desktop.
#include "app/GameApp.h"
#include "engine/AppStartup.h"
#include "engine/CommandLine.h"
#include "online/GameSettings.h"

#include <cstdio>

int main(int argc, char** argv) {
    // Done before StartApp, which receives the command line, so the game's settings are already
    // registered when it runs.
    RegisterGameSettings();
    const auto startup = engine::StartApp(argc, argv, {.onePerDataFolder = true});
    if (!startup) {
        return 2;
    }
    if (startup->alreadyRunning) {
        return engine::kAlreadyRunningExitCode;
    }
    std::string error;
    // Parses just the arguments StartApp left over.
    const auto options = GameAppOptions::Parse(startup->rest, &error);
    if (!options) {
        std::fprintf(stderr, "%s\nusage: rollway [options]\n%s\n%s\n", error.c_str(),
                     engine::CommandLine::Usage(), GameAppOptions::Usage());
        // The app is already started here, so a bad option must still shut it down.
        engine::ShutdownApp();
        return 2;
    }
    const int code = RunGame(*options);
    engine::ShutdownApp();
    return code;
}
