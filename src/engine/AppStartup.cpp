/*
 * Brings a program up in a fixed order and takes it down again. StartApp parses the options,
 * applies them to the global settings, picks the seed and sets the folders, and only then takes
 * the folder lock and opens the log file and the store. ShutdownApp closes those and gives the
 * lock up last. Both work on process-wide state, so the lock taken by one is the lock released by
 * the other.
 */
#include "engine/AppStartup.h"

#include <algorithm>

#include "engine/CommandLine.h"
#include "engine/DataFolderLock.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/store/PlayerPrefs.h"

#include <chrono>
#include <cstdio>
#include <fmt/format.h>

namespace engine {

namespace {

// One lock for the process, made on first use; it has to outlive StartApp, since its destructor
// releases the folder.
DataFolderLock& FolderLock() {
    static DataFolderLock lock;
    return lock;
}

} // namespace

std::optional<Startup> StartApp(int argc, const char* const* argv, const StartupOptions& options) {
    std::string error;
    auto commandLine = CommandLine::Parse(argc, argv, &error);
    if (!commandLine) {
        std::fprintf(stderr, "%s\n%s\n", error.c_str(), CommandLine::Usage());
        return std::nullopt;
    }
    auto& settings = Settings::Global();
    // A settings file that cannot be used has been reported; the built-in values stand in for it.
    settings.Apply(*commandLine);

    Startup startup;
    startup.rest = commandLine->rest;
    // The command line wins over the caller's default, and the clock is used only when neither
    // gives a seed. A seed of 0 counts as given, because the optional is tested and not its value.
    if (commandLine->seed) {
        startup.seed = *commandLine->seed;
    } else if (options.defaultSeed) {
        startup.seed = *options.defaultSeed;
    } else {
        startup.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    }
    Random::SeedGlobal(startup.seed);

    Resources::Global().SetRoot(settings.GetString("assets.path"));
    Device::Global().SetDataFolder(settings.GetString("prefs.path"));
    // Only HeldElsewhere ends the start here. When the lock fails for another reason, the program
    // goes on without it.
    if (options.onePerDataFolder &&
        FolderLock().Acquire(settings.GetString("prefs.path")) == DataFolderLock::Result::HeldElsewhere) {
        Log::Error(fmt::format("Rollway is already running (its data folder {} is in use)",
                               settings.GetString("prefs.path")));
        startup.alreadyRunning = true;
        return startup;
    }
    if (options.openLogFile) {
        // A negative size from the settings becomes 0 first; cast straight to size_t it would turn
        // into a huge limit.
        Log::OpenFile(settings.LogFilePath(),
                      static_cast<size_t>(std::max(settings.GetInt("log.maxFileBytes"), 0)));
    }
    if (options.openStore) {
        PlayerPrefs::Open(settings.StoreFilePath());
    }
    return startup;
}

void ShutdownApp() {
    PlayerPrefs::Close();
    Log::CloseFile();
    // Last: a game that starts now finds the store closed.
    FolderLock().Release();
}

} // namespace engine
