// rollway-server: the project's reference game server and web account server on 127.0.0.1, for
// tests, tools and playing off-line.
//   rollway-server [options]
// Settings (docs/servers.md): server.gamePort, server.webPort (0 picks free ports); the store:
// server.database (a PostgreSQL connection string) or else server.dataFile (an SQLite file; empty:
// in memory only; a name ending .json is imported once into the .sqlite file beside it) and
// server.importJson (a JSON data file imported once); the limits server.*; the shared
// gameServer.signForward (a secret, never logged) and gameServer.sign.
// Runs until SIGINT or SIGTERM.

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/AppStartup.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "server/GameServer.h"
#include "server/PostgresStore.h"
#include "server/ServerStore.h"
#include "server/WebAccountServer.h"

namespace {

using rollway::server::ServerStore;

rollway::server::Limits LimitsFrom(const engine::Settings& settings) {
    rollway::server::Limits limits;
    limits.maxBodyBytes = static_cast<size_t>(std::max(settings.GetInt("server.maxBodyBytes"), 1));
    limits.maxIdBytes = static_cast<size_t>(std::max(settings.GetInt("server.maxIdBytes"), 1));
    limits.maxValueBytes = static_cast<size_t>(std::max(settings.GetInt("server.maxValueBytes"), 0));
    limits.threads = settings.GetInt("server.threads");
    limits.readTimeoutSeconds = std::max(settings.GetInt("server.readTimeoutSeconds"), 1);
    limits.requestsPerMinute = settings.GetInt("server.requestsPerMinute");
    limits.burst = settings.GetInt("server.requestBurst");
    return limits;
}

// Imports a JSON data file of the older servers, once: the store remembers each file it took.
bool ImportOnce(ServerStore& store, const std::string& file) {
    std::error_code error;
    if (!std::filesystem::exists(file, error)) {
        return true;
    }
    const auto snapshot = rollway::server::ReadJsonDataFile(file);
    if (!snapshot) {
        return false;
    }
    const std::string source = std::filesystem::absolute(file, error).string();
    switch (store.Import(*snapshot, source)) {
    case ServerStore::Outcome::Done:
        engine::Log::Info("rollway-server: imported " + file + " (" +
                          std::to_string(snapshot->profiles.size()) +
                          " users); the file is no longer written");
        return true;
    case ServerStore::Outcome::Refused:
        return true; // taken at an earlier start
    case ServerStore::Outcome::Failed:
        break;
    }
    return false;
}

std::unique_ptr<ServerStore> OpenStore(const engine::Settings& settings) {
    std::string file = settings.GetString("server.dataFile");
    std::string importFile = settings.GetString("server.importJson");
    const std::string database = settings.GetString("server.database");
    std::unique_ptr<ServerStore> store;
    if (!database.empty()) {
        store = rollway::server::OpenPostgresStore(database, settings.GetInt("server.databaseConnections"));
    } else {
        if (std::filesystem::path(file).extension() == ".json") {
            if (importFile.empty()) {
                importFile = file;
            }
            file = std::filesystem::path(file).replace_extension(".sqlite").string();
        }
        store = rollway::server::OpenSqliteStore(file);
    }
    if (!store || (!importFile.empty() && !ImportOnce(*store, importFile))) {
        engine::Log::Error("rollway-server: no store; stopping");
        return nullptr;
    }
    return store;
}

} // namespace

int main(int argc, char** argv) {
    // Blocked before any thread starts, so every thread leaves the signals to sigwait below.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    engine::StartupOptions options;
    options.openLogFile = false;
    options.openStore = false;
    const auto startup = engine::StartApp(argc, argv, options);
    if (!startup) {
        return 2;
    }
    if (!startup->rest.empty()) {
        std::fprintf(stderr, "usage: rollway-server [options]\n");
        return 2;
    }
    const engine::Settings& settings = engine::Settings::Global();
    const auto store = OpenStore(settings);
    if (!store) {
        engine::ShutdownApp();
        return 1;
    }
    const rollway::server::Limits limits = LimitsFrom(settings);

    rollway::server::GameServer::Options gameOptions;
    gameOptions.signForward = settings.GetString("gameServer.signForward");
    gameOptions.sign = settings.GetString("gameServer.sign");
    gameOptions.port = settings.GetInt("server.gamePort");
    gameOptions.limits = limits;
    rollway::server::GameServer game(*store, gameOptions);

    rollway::server::WebAccountServer::Options webOptions;
    webOptions.port = settings.GetInt("server.webPort");
    webOptions.limits = limits;
    webOptions.votesPerMinute = settings.GetInt("server.votesPerMinute");
    webOptions.voteBurst = settings.GetInt("server.voteBurst");
    webOptions.voteClockWindowSeconds = settings.GetInt("server.voteClockWindowSeconds");
    rollway::server::WebAccountServer web(*store, webOptions);

    if (!game.Start() || !web.Start()) {
        engine::ShutdownApp();
        return 1;
    }
    int signal = 0;
    sigwait(&stopSignals, &signal);
    engine::Log::Info("rollway-server: stopping");
    game.Stop();
    web.Stop();
    engine::ShutdownApp();
    return 0;
}
