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
};

struct Startup {
    std::vector<std::string> rest; // the binary's own arguments
    uint64_t seed = 0;
};

// Nothing, after writing the reason and the usage to stderr, when the options are malformed.
std::optional<Startup> StartApp(int argc, const char* const* argv, const StartupOptions& options = {});
void ShutdownApp();

} // namespace engine
