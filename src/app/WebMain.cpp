// rollway in the browser: the page's canvas, WebGL 2, OpenAL over Web Audio, and the game stepped
// from the page's animation frames. The page turns its URL query into the same options the
// desktop command line takes (?scene=Game&autopilot=1 is --scene Game --autopilot).
#include "app/GameApp.h"
#include "app/WebStatus.h"
#include "backends/gl/GlRenderer.h"
#include "backends/web/BrowserNetwork.h"
#include "backends/web/OpenAlAudio.h"
#include "backends/web/PersistentFolder.h"
#include "backends/web/WebCanvas.h"
#include "engine/AppStartup.h"
#include "engine/CommandLine.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "online/GameSettings.h"
#include "profile/UserManager.h"

#include <emscripten/em_js.h>
#include <emscripten/emscripten.h>

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

// The page's notices (the word table's ids).
constexpr int kOtherTabWord = 411;
constexpr int kUprightWord = 412;

// Whether this tab holds the game (the store is written by one tab only; docs/web.md).
enum class TabLock { Asking, Held, OtherTab };

struct WebGame {
    engine::Engine engine;
    std::unique_ptr<engine::WebCanvas> canvas;
    engine::GlRenderer* renderer = nullptr; // owned by the session
    std::unique_ptr<GameSession> session;
    TabLock lock = TabLock::Asking;
    double lastFrame = -1.0;
    bool finished = false;
};

WebGame* theGame = nullptr;

double NowSeconds() {
    return emscripten_get_now() / 1000.0;
}

// The page's notice over the game, and the game held back under it: the game open in another tab,
// or a phone held sideways. The notice waits for the word table (the loading screen goes on under
// no notice until then), so it is in the player's language.
void UpdateNotice(WebGame& game) {
    const bool otherTab = game.lock == TabLock::OtherTab;
    const bool sideways = game.canvas->landscape();
    UserManager* hub = UserManager::Ins;
    const int word = otherTab ? kOtherTabWord : sideways ? kUprightWord : 0;
    game.canvas->SetHeldBack(hub != nullptr && word != 0);
    game.canvas->ShowNotice(hub != nullptr && word != 0 ? hub->GetWordWithID(word) : std::string());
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
    UpdateNotice(game);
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

// clang-format off
EM_JS(void, rollway_console, (const char* line, int kind), {
    (kind === 2 ? console.error : kind === 1 ? console.warn : console.info)(UTF8ToString(line));
});
// clang-format on

// The game's log in the page's console: errors as console errors, warnings as warnings, the rest as
// information. The game's own tuning lines (its configuration and measurements, in Chinese, and its
// progress markers, one character repeated) are error lines by design: they keep "[E]" but go to the
// console as information, so a normal session's console shows no error a player's browser would flag.
class ConsoleLog final : public engine::LogSink {
public:
    void Write(engine::LogLevel level, std::string_view text) override {
        const char* tag = level == engine::LogLevel::Error     ? "[E] "
                          : level == engine::LogLevel::Warning ? "[W] "
                                                               : "[I] ";
        const std::string line = tag + std::string(text);
        const int kind = level == engine::LogLevel::Info || IsTuningLine(text) ? 0
                         : level == engine::LogLevel::Warning                  ? 1
                                                                               : 2;
        rollway_console(line.c_str(), kind);
    }

    static bool IsTuningLine(std::string_view text) {
        // A first character in the CJK ranges (U+3000 to U+9FFF, UTF-8 lead bytes E3 to E9) or
        // the full-width forms (U+FF00 to U+FFEF: EF BC to EF BF).
        const auto lead = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
        if (text.size() >= 3 &&
            ((lead(0) >= 0xE3 && lead(0) <= 0xE9) || (lead(0) == 0xEF && lead(1) >= 0xBC))) {
            return true;
        }
        return text.size() >= 6 && text.find_first_not_of(text[0]) == std::string_view::npos;
    }
};

// The servers the page talks to by default: paths on its own origin (/game, /account), where the
// site's front server passes them on to rollway-server (docs/web.md), so a phone never calls
// 127.0.0.1 — itself. A settings file or a same-origin address in the page's query still wins.
void AddPageServerDefaults() {
    const std::string site = emscripten_run_script_string("location.origin");
    using T = engine::SettingType;
    engine::AddSettingDefaults({
        {"gameServer.ipPort", T::String, site + "/game"},
        {"webAccount.url", T::String, site + "/account"},
        {"webAccount.testUrl", T::String, site + "/account"},
    });
}

// clang-format off
// One tab holds the game (Web Locks): it keeps the lock for its lifetime. A tab that finds it taken
// says so and saves nothing; once the other tab closes it gets the lock and starts again from the
// store the other one left. A browser without Web Locks runs every tab as the game's.
EM_JS(void, rollway_ask_tab_lock, (), {
    if (!navigator.locks) { _rollway_tab_lock(1); return; }
    navigator.locks.request("rollway-game", { ifAvailable: true }, (lock) => {
        if (lock) {
            _rollway_tab_lock(1);
            return new Promise(() => {});
        }
        _rollway_tab_lock(0);
        navigator.locks.request("rollway-game", () => {
            location.reload();
            return new Promise(() => {});
        });
        return undefined;
    });
});
// clang-format on

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void rollway_tab_lock(int held) {
    if (theGame == nullptr) {
        return;
    }
    theGame->lock = held != 0 ? TabLock::Held : TabLock::OtherTab;
    engine::web::SetStoreOwnership(held != 0);
}

int main(int argc, char** argv) {
    static ConsoleLog console;
    engine::Log::SetStderrEnabled(false);
    engine::Log::AddSink(&console);
    AddPageServerDefaults();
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
    theGame = game;
    // Nothing is copied to the page's storage until this tab is known to hold the game.
    engine::web::WaitForStoreOwnership();
    rollway_ask_tab_lock();
    game->canvas = std::make_unique<engine::WebCanvas>(game->engine);
    if (!game->canvas->IsOpen()) {
        return 1;
    }
    auto renderer = std::make_unique<engine::GlRenderer>(*game->canvas);
    if (!renderer->IsReady()) {
        engine::Log::Error("The WebGL 2 renderer could not start");
        return 1;
    }
    game->renderer = renderer.get();
    // A lost context is made again in place: the race stands paused meanwhile (its pause screen
    // opens as for a hidden tab) and goes on at the player's tap.
    game->canvas->onContextLost = [game](bool lost) {
        if (lost) {
            game->renderer->ContextLost();
        } else {
            game->renderer->ContextRestored();
        }
    };
    engine::Audio::SetGlobal(engine::OpenAlAudio::Create(engine::Resources::Global()));
    game->session = std::make_unique<GameSession>(*options, game->engine, game->canvas.get(),
                                                  std::move(renderer), launched);
    if (const auto failed = game->session->Start(NowSeconds())) {
        return *failed;
    }
    emscripten_set_main_loop_arg(Frame, game, 0, EM_TRUE);
    return 0;
}
