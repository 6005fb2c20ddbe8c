#include "app/GameApp.h"

#include "app/AdvertOverlay.h"
#include "app/GalleryRun.h"
#include "app/ButtonFocus.h"
#include "app/KeyboardSteering.h"
#include "platform/native/NativeHost.h"
#include "race/Autopilot.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"

#include "platform/Application.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Settings.h"
#include "platform/audio/Audio.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/Node.h"
#include "platform/core/SceneManager.h"
#include "platform/render/NullRenderer.h"
#include "platform/render/Quality.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/SdlMixerAudio.h"
#include "platform/sdl/Window.h"
#include "scenes/AppServices.h"
#include "scenes/GameScenes.h"
#include "scenes/LoadingScene.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <memory>

std::optional<GameAppOptions> GameAppOptions::Parse(const std::vector<std::string>& args,
                                                    std::string* error) {
    GameAppOptions options;
    auto fail = [&](const std::string& message) -> std::optional<GameAppOptions> {
        if (error != nullptr) {
            *error = message;
        }
        return std::nullopt;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--autopilot") {
            options.autopilot = true;
        } else if (arg == "--fps-report") {
            options.fpsReport = true;
        } else if (arg == "--quality") {
            const std::string* v = value();
            int level = -1;
            if (v != nullptr) {
                const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), level);
                if (ec != std::errc() || end != v->data() + v->size()) {
                    level = -1;
                }
            }
            if (level < engine::Quality::kLowest || level > engine::Quality::kHighest) {
                return fail("--quality needs a level from 0 to 6");
            }
            options.quality = level;
        } else if (arg == "--scene" || arg == "--screenshot" || arg == "--after" || arg == "--gallery" ||
                   arg == "--gallery-only") {
            const std::string* v = value();
            if (v == nullptr || v->empty()) {
                return fail(arg + " needs a value");
            }
            if (arg == "--scene") {
                options.scene = *v;
            } else if (arg == "--gallery") {
                options.galleryDir = *v;
            } else if (arg == "--gallery-only") {
                options.galleryOnly = *v;
            } else if (arg == "--screenshot") {
                options.screenshotPath = *v;
            } else {
                double seconds = 0;
                const auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), seconds);
                if (ec != std::errc() || end != v->data() + v->size() || seconds < 0) {
                    return fail("--after needs a number of seconds, not '" + *v + "'");
                }
                options.after = seconds;
            }
        } else {
            return fail("unknown option '" + arg + "'");
        }
    }
    if (!options.galleryDir.empty() && options.headless) {
        return fail("--gallery needs a window; it cannot be used with --headless");
    }
    if (!options.screenshotPath.empty() && options.headless) {
        return fail("--screenshot needs a window; it cannot be used with --headless");
    }
    return options;
}

const char* GameAppOptions::Usage() {
    return "  --headless            run without a window\n"
           "  --scene NAME          the first scene (default Loading)\n"
           "  --screenshot PATH     write a PNG of a frame and quit (with --after SECONDS)\n"
           "  --after SECONDS       when to take the screenshot, or when a headless run stops\n"
           "  --autopilot           the race steers itself\n"
           "  --quality N           force graphics quality level N (0-6) for this run\n"
           "  --gallery DIR         write a PNG of every screen, language and size into DIR\n"
           "  --gallery-only WORD   only the screens of a group (screens, race) or names starting so\n"
           "  --fps-report          print frames per second and update/render time per frame";
}

namespace {

using SteadyClock = std::chrono::steady_clock;

double SecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double>(SteadyClock::now() - start).count();
}

} // namespace

int RunGame(const GameAppOptions& options) {
    if (!options.galleryDir.empty()) {
        return RunGallery(options.galleryDir, options.galleryOnly);
    }
    const auto launched = SteadyClock::now();
    engine::Engine engine;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;
    if (!options.headless) {
        window = std::make_unique<engine::Window>(
            engine, engine::WindowOptions::FromSettings(engine::Settings::Global()));
        if (!window->IsOpen()) {
            engine::Log::Error("No window could be opened; run with --headless where there is no display");
            return 1;
        }
        auto gl = std::make_unique<engine::GlRenderer>(*window);
        if (!gl->IsReady()) {
            engine::Log::Error("The OpenGL 3.3 renderer could not start");
            return 1;
        }
        renderer = std::move(gl);
        engine::Audio::SetGlobal(engine::SdlMixerAudio::Create(engine::Resources::Global()));
    } else {
        renderer = std::make_unique<engine::NullRenderer>();
        // Nothing waits for a display: keep the loop at the phone's pace instead of spinning.
        if (engine.targetFrameRate <= 0) {
            engine.targetFrameRate = 60;
        }
    }

    if (options.quality) {
        engine::Quality::SetQualityLevel(*options.quality, true);
        // A forced level is neither measured nor replaced by the stored one; the pace still holds.
        engine::Application::SetTargetFrameRate(120);
    }
    // The quality level is measured on the real window only: a headless frame says nothing about
    // how fast the device draws.
    FirstSceneOptions::placeQualityManagers = !options.headless && !options.quality;
    RegisterGameScenes();
    if (!engine::SceneManager::IsRegistered(options.scene)) {
        engine::Log::Error("There is no scene '" + options.scene + "' to start in");
        return 1;
    }
    // The first scene's long-lived objects. A table that failed to load starts no race: the
    // loading screen names it and goes no further; headless, there is nobody to tell.
    AppServices services(engine);
    std::string scene = options.scene;
    if (!services.TablesLoaded()) {
        engine::Log::Error("The game cannot start: a configuration table failed to load");
        if (options.headless) {
            return 1;
        }
        scene = "Loading";
    }
    // The quality managers and the tips serve every scene, whichever comes first.
    if (engine::Scene* active = engine::SceneManager::ActiveScene()) {
        BuildFirstSceneObjects(*active);
    }
    engine::SceneManager::LoadScene(scene);
    if (window) {
        engine::Node* desktop = engine::Node::Create("Desktop");
        engine::DontDestroyOnLoad(desktop);
        desktop->AddComponent<KeyboardSteering>();
        desktop->AddComponent<ButtonFocus>();
        // The adverts a phone would show, over everything.
        engine::Node* adverts = engine::Node::Create("Adverts");
        engine::DontDestroyOnLoad(adverts);
        adverts->AddComponent<AdvertOverlay>()->Attach(
            std::dynamic_pointer_cast<engine::DesktopNativeHost>(engine::NativeHost::Installed()));
    }
    bool autopilotPending = options.autopilot;

    engine::SystemClock clock;
    const double start = clock.Now();
    double last = start;
    double updateSeconds = 0;
    double renderSeconds = 0;
    long frames = 0;
    bool screenshotTaken = false;
    int code = 0;
    while (!engine.quitRequested()) {
        if (window) {
            window->PumpEvents();
        }
        const double now = clock.Now();
        auto updateStart = SteadyClock::now();
        // In the background (focus lost, minimised) the game stands still, as on the phone; the
        // frame still runs so the foreground notice and window events are seen.
        const bool background = engine.applicationPaused();
        engine.Step(background ? 0.0 : now - last);
        last = now;
        updateSeconds += SecondsSince(updateStart);
        if (autopilotPending && GameMgr::Ins && GameMgr::Ins->player) {
            autopilotPending = false;
            GameMgr::Ins->player->node().AddComponent<Autopilot>()->player = GameMgr::Ins->player;
        }
        auto renderStart = SteadyClock::now();
        renderer->Render();
        renderSeconds += SecondsSince(renderStart);
        if (frames == 0) {
            engine::Log::Info(fmt::format("First frame drawn {:.0f} ms after the game started",
                                          1000.0 * SecondsSince(launched)));
        }
        ++frames;

        const bool due = options.after && now - start >= *options.after;
        if (due && !options.screenshotPath.empty() && !screenshotTaken) {
            screenshotTaken = true;
            if (!renderer->Screenshot(options.screenshotPath)) {
                code = 1;
            } else {
                engine::Log::Info("Screenshot written to " + options.screenshotPath);
            }
            engine.Quit();
        } else if (due && options.screenshotPath.empty()) {
            engine.Quit();
        }
        if (background) {
            clock.Sleep(0.05);
        } else if (engine.targetFrameRate > 0) {
            const double rest = 1.0 / engine.targetFrameRate - (clock.Now() - now);
            if (rest > 0) {
                clock.Sleep(rest);
            }
        }
    }
    engine.SendApplicationQuit();

    if (options.fpsReport && frames > 0) {
        const double elapsed = clock.Now() - start;
        std::printf("%s\n", fmt::format("{{\"quality\":{},\"frames\":{},\"seconds\":{:.3f},\"fps\":{:.1f},"
                                        "\"updateMs\":{:.3f},\"renderMs\":{:.3f}}}",
                                        engine::Quality::QualityLevel(), frames, elapsed, frames / elapsed,
                                        1000.0 * updateSeconds / frames, 1000.0 * renderSeconds / frames)
                                .c_str());
    }
    engine::Audio::SetGlobal(nullptr);
    return code;
}
