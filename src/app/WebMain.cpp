// rollway in the browser: the page's canvas, WebGL 2, OpenAL over Web Audio, and the game stepped
// from the page's animation frames. The page turns its URL query into the same options the
// desktop command line takes (?scene=Game&autopilot=1 is --scene Game --autopilot).
#include "app/GameApp.h"
#include "app/WebStatus.h"
#include "backends/gl/GlRenderer.h"
#include "backends/web/BrowserNetwork.h"
#include "backends/web/OpenAlAudio.h"
#include "backends/web/WebCanvas.h"
#include "engine/AppStartup.h"
#include "engine/CommandLine.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "online/GameSettings.h"

#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>

namespace {

struct WebGame {
    engine::Engine engine;
    std::unique_ptr<engine::WebCanvas> canvas;
    std::unique_ptr<GameSession> session;
    double lastFrame = -1.0;
    bool finished = false;
};

double NowSeconds() {
    return emscripten_get_now() / 1000.0;
}

void Frame(void* user) {
    auto& game = *static_cast<WebGame*>(user);
    if (game.finished) {
        return;
    }
    const double now = NowSeconds();
    // The animation frames come at the display's rate; a lower target rate skips some of them.
    const int target = game.engine.targetFrameRate;
    if (target > 0 && game.lastFrame >= 0 && now - game.lastFrame < 1.0 / target - 0.004) {
        return;
    }
    game.lastFrame = now;
    const bool first = game.session->frames() == 0;
    const bool going = game.session->Frame(now);
    webstatus::OnFrame();
    if (first) {
        // For the page and its tests: the loading screen's first frame is on the canvas.
        EM_ASM({
            Module.firstFrameMs = performance.now();
            if (Module.onFirstFrame)
                Module.onFirstFrame();
        });
    }
    if (!going) {
        game.finished = true;
        const int code = game.session->Finish(NowSeconds());
        engine::Audio::SetGlobal(nullptr);
        engine::ShutdownApp();
        emscripten_cancel_main_loop();
        EM_ASM(
            {
                Module.exitCode = $0;
                if (Module.onGameEnd)
                    Module.onGameEnd($0);
            },
            code);
    }
}

} // namespace

int main(int argc, char** argv) {
    RegisterGameSettings();
    const double launched = SteadySeconds();
    // The page's console is the log: the persistent folder holds the store only.
    engine::StartupOptions startOptions;
    startOptions.openLogFile = false;
    const auto startup = engine::StartApp(argc, argv, startOptions);
    engine::Device::Global().SetNetworkProbe(&engine::web::BrowserIsOnline);
    if (!startup) {
        return 2;
    }
    std::string error;
    const auto options = GameAppOptions::Parse(startup->rest, &error);
    if (!options || options->headless || !options->galleryDir.empty()) {
        std::fprintf(stderr, "%s\n", options ? "the page has no headless run and no gallery" : error.c_str());
        return 2;
    }
    // Alive for the page's lifetime: the main loop runs after main has returned.
    auto* game = new WebGame();
    game->canvas = std::make_unique<engine::WebCanvas>(game->engine);
    if (!game->canvas->IsOpen()) {
        return 1;
    }
    auto renderer = std::make_unique<engine::GlRenderer>(*game->canvas);
    if (!renderer->IsReady()) {
        engine::Log::Error("The WebGL 2 renderer could not start");
        return 1;
    }
    engine::Audio::SetGlobal(engine::OpenAlAudio::Create(engine::Resources::Global()));
    game->session = std::make_unique<GameSession>(*options, game->engine, game->canvas.get(),
                                                  std::move(renderer), launched);
    if (const auto failed = game->session->Start(NowSeconds())) {
        return *failed;
    }
    emscripten_set_main_loop_arg(Frame, game, 0, EM_TRUE);
    return 0;
}
