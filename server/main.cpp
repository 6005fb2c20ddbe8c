// rollway-server: the project's reference game server and web account server on 127.0.0.1, for
// tests, tools and playing off-line.
//   rollway-server [options]
// Settings: server.gamePort, server.webPort (0 picks free ports), server.dataFile (empty: in memory
// only), and the shared gameServer.signForward (a secret, never logged) and gameServer.sign.
// Runs until SIGINT or SIGTERM.

#include <csignal>
#include <cstdio>

#include "platform/AppStartup.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "server/GameServer.h"
#include "server/ServerStore.h"
#include "server/WebAccountServer.h"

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
    rollway::server::ServerStore store(settings.GetString("server.dataFile"));
    store.Load();

    rollway::server::GameServer::Options gameOptions;
    gameOptions.signForward = settings.GetString("gameServer.signForward");
    gameOptions.sign = settings.GetString("gameServer.sign");
    gameOptions.port = settings.GetInt("server.gamePort");
    rollway::server::GameServer game(store, gameOptions);

    rollway::server::WebAccountServer::Options webOptions;
    webOptions.port = settings.GetInt("server.webPort");
    rollway::server::WebAccountServer web(store, webOptions);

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
