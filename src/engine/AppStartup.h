#pragma once
// What every binary does before its own job: read the shared options, apply them to the settings,
// seed the random source, point the resources and the device at their folders, open the log file
// and the prefs store. Shutdown closes the store (flushing it) and the log file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct StartupOptions {
    // Tools log to stderr only unless asked; the game keeps a log file in its data folder.
    bool openLogFile = true;
    bool openStore = true;
    // The seed when none is given: tools use a fixed one, the game the wall clock.
    std::optional<uint64_t> defaultSeed;
    // The game holds its data folder (DataFolderLock.h) before it opens the log file or the store:
    // a second game on the same folder is told so and goes no further.
    bool onePerDataFolder = false;
};

struct Startup {
    std::vector<std::string> rest; // the binary's own arguments
    uint64_t seed = 0;
    // With onePerDataFolder: another game holds the folder; nothing was opened.
    bool alreadyRunning = false;
};

// The exit status of a game that found another one on its data folder.
inline constexpr int kAlreadyRunningExitCode = 3;

// Nothing, after writing the reason and the usage to stderr, when the options are malformed.
std::optional<Startup> StartApp(int argc, const char* const* argv, const StartupOptions& options = {});
void ShutdownApp();

} // namespace engine
