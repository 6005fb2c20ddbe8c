#include "app/GameApp.h"

#include "app/AdvertOverlay.h"
#include "app/BackKey.h"
#include "app/ButtonFocus.h"
#include "app/KeyboardSteering.h"
#include "app/ScriptPlayer.h"
#include "engine/native/NativeHost.h"
#include "engine/net/HttpClient.h"
#include "race/Autopilot.h"
#include "race/GameMgr.h"
#include "race/PlayerBall.h"
#include "race/RaceRecorder.h"

#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/SceneManager.h"
#include "engine/render/DisplaySurface.h"
#include "engine/render/Quality.h"
#include "engine/render/Renderer.h"
#include "scenes/AppServices.h"
#include "scenes/GameScenes.h"
#include "scenes/LoadingScene.h"

#include <sys/resource.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <fmt/format.h>
#include <fstream>
#include <memory>
#include <sstream>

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
        } else if (arg == "--overdraw-report") {
            options.overdrawReport = true;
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
                   arg == "--gallery-only" || arg == "--play-script") {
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
            } else if (arg == "--play-script") {
                options.playScript = *v;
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
           "  --play-script FILE    play the steps of FILE on the game (README: the scripted player)\n"
           "  --fps-report          print frames per second, update/render time, draws, triangles, page "
           "faults and CPU time per frame, frame-time percentiles and each pass's CPU and GPU time\n"
           "  --overdraw-report     print the fragments shaded and samples passed per pass and batch";
}

// Seconds on the monotonic clock, unaffected by changes to the system's time. Its zero point is
// arbitrary, so only differences between two readings mean anything.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

namespace {

// A page has no process counters (getrusage gives zeros there): the report's fields are null.
#if defined(__EMSCRIPTEN__)
constexpr bool kProcessCounters = false;
#else
constexpr bool kProcessCounters = true;
#endif

// The banner and native-slot stand-ins show a desktop player where a phone's adverts would sit; a
// page has no such adverts, so it shows neither.
#if defined(__EMSCRIPTEN__)
constexpr bool kAdvertBandStandIns = false;
#else
constexpr bool kAdvertBandStandIns = true;
#endif

} // namespace

// Memory pages faulted in and CPU seconds used so far by the process (every thread, the GL
// driver's too).
GameSession::SteadyFrames::Counters GameSession::SteadyFrames::ReadCounters() {
    // Zeroed first, so a call that fills nothing in leaves zeros and not stray values.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Joins whole seconds and microseconds: 2 s and 500000 µs give 2.5.
    auto seconds = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) + 1e-6 * static_cast<double>(t.tv_usec);
    };
    // Minor faults are those served without reading from disk. The CPU time is user and system
    // time together, so with several busy threads it can grow faster than the clock.
    return {usage.ru_minflt, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

void GameSession::SteadyFrames::Count(double sinceStart, engine::Renderer& renderer) {
    if (sinceStart < kWarmUpSeconds) {
        return;
    }
    if (!started) {
        started = true;
        atStart = ReadCounters();
        startSeconds = sinceStart;
        lastNow = sinceStart;
        drawnAtStart = renderer.framesDrawn();
        renderer.ResetFrameStats();
        return;
    }
    ++frames;
    frameMs.push_back(static_cast<float>(1000.0 * (sinceStart - lastNow)));
    lastNow = sinceStart;
    drawn = renderer.framesDrawn() - drawnAtStart;
    seconds = sinceStart - startSeconds;
    draws += renderer.lastDrawCount();
    uiDraws += renderer.lastUiDrawCount();
    triangles += renderer.lastTriangleCount();
}

std::string GameSession::SteadyFrames::FrameTimesJson() const {
    if (frameMs.empty()) {
        return "null";
    }
    std::vector<float> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const auto at = [&](double share) {
        const auto i = static_cast<size_t>(share * static_cast<double>(sorted.size() - 1) + 0.5);
        return sorted[std::min(i, sorted.size() - 1)];
    };
    const auto over =
        std::count_if(sorted.begin(), sorted.end(), [](float ms) { return ms > 1000.0f / 60.0f; });
    return fmt::format("{{\"p50\":{:.2f},\"p95\":{:.2f},\"p99\":{:.2f},\"over16_7\":{:.3f}}}", at(0.5),
                       at(0.95), at(0.99), static_cast<double>(over) / static_cast<double>(sorted.size()));
}

// What the scripted player needs of the session: the frame as PNG and the quit of a closed window.
class GameSession::ScriptHost final : public ScriptPlayer::Host {
public:
    ScriptHost(engine::Engine& engine, engine::DisplaySurface* surface, engine::Renderer& renderer)
        : engine_(engine), surface_(surface), renderer_(renderer) {}
    bool Screenshot(const std::string& path, std::string* error) override {
        if (surface_ == nullptr) {
            *error = "a screenshot needs a window; this run is headless";
            return false;
        }
        if (!renderer_.Screenshot(path)) {
            *error = "the frame could not be written to " + path;
            return false;
        }
        return true;
    }
    void Quit() override { engine_.Quit(); }

private:
    engine::Engine& engine_;
    engine::DisplaySurface* surface_;
    engine::Renderer& renderer_;
};

class GameSession::TimedRender final : public engine::RenderStage {
public:
    TimedRender(engine::Renderer& renderer, double& seconds) : renderer_(renderer), seconds_(seconds) {}
    void Render() override {
        const double start = SteadySeconds();
        renderer_.Render();
        seconds_ += SteadySeconds() - start;
    }

private:
    engine::Renderer& renderer_;
    double& seconds_;
};

GameSession::GameSession(const GameAppOptions& options, engine::Engine& engine,
                         engine::DisplaySurface* surface, std::unique_ptr<engine::Renderer> renderer,
                         double launched)
    : options_(options), engine_(engine), surface_(surface), renderer_(std::move(renderer)),
      render_(std::make_unique<TimedRender>(*renderer_, renderSeconds_)), launched_(launched) {
    engine_.SetRenderer(render_.get());
    // A window draws only frames whose picture changes; a still screen keeps its last one.
    renderer_->restWhenStill = surface_ != nullptr;
    renderer_->EnableFrameStats(options_.fpsReport, options_.overdrawReport);
    unpaced_ = surface_ != nullptr && engine::Settings::Global().GetBool("window.unpaced");
}

GameSession::~GameSession() {
    if (engine_.renderer() == render_.get()) {
        engine_.SetRenderer(nullptr);
    }
}

std::optional<int> GameSession::Start(double now) {
    if (options_.quality) {
        engine::Quality::SetQualityLevel(*options_.quality, true);
        // A forced level is neither measured nor replaced by the stored one; the pace still holds.
        engine::Application::SetTargetFrameRate(120);
    }
    // The quality level is measured on a real surface only: a headless frame says nothing about
    // how fast the device draws.
    FirstSceneOptions::placeQualityManagers = surface_ != nullptr && !options_.quality;
    if (!options_.playScript.empty()) {
        std::ifstream in(options_.playScript, std::ios::binary);
        if (!in) {
            engine::Log::Error("The play script " + options_.playScript + " cannot be read");
            return 2;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::string error;
        auto steps = ParsePlayScript(text.str(), &error);
        if (!steps) {
            engine::Log::Error(options_.playScript + ": " + error);
            return 2;
        }
        scriptHost_ = std::make_unique<ScriptHost>(engine_, surface_, *renderer_);
        script_ = std::make_unique<ScriptPlayer>(std::move(*steps), engine_, *scriptHost_);
    }
    RegisterGameScenes();
    // Each level's best run, and the last race, are kept in the data folder.
    RaceRecorder::bestFolder = engine::Settings::Global().GetString("prefs.path") + "/replays";
    if (!engine::SceneManager::IsRegistered(options_.scene)) {
        engine::Log::Error("There is no scene '" + options_.scene + "' to start in");
        return 1;
    }
    // The first scene's long-lived objects. A table that failed to load starts no race: the
    // loading screen names it and goes no further; headless, there is nobody to tell.
    services_ = std::make_unique<AppServices>(engine_);
    std::string scene = options_.scene;
    if (!services_->TablesLoaded()) {
        engine::Log::Error("The game cannot start: a configuration table failed to load");
        if (surface_ == nullptr) {
            return 1;
        }
        scene = "Loading";
    }
    // The quality managers and the tips serve every scene, whichever comes first.
    if (engine::Scene* active = engine::SceneManager::ActiveScene()) {
        BuildFirstSceneObjects(*active);
    }
    engine::SceneManager::LoadScene(scene);
    // The keys work wherever a player (or a script) can press them.
    if (surface_ != nullptr || script_) {
        engine::Node* desktop = engine::Node::Create("Desktop");
        engine::DontDestroyOnLoad(desktop);
        desktop->AddComponent<KeyboardSteering>();
        desktop->AddComponent<BackKey>();
        desktop->AddComponent<ButtonFocus>();
    }
    if (surface_ != nullptr) {
        // The adverts a phone would show, over everything.
        engine::Node* adverts = engine::Node::Create("Adverts");
        engine::DontDestroyOnLoad(adverts);
        auto* overlay = adverts->AddComponent<AdvertOverlay>();
        overlay->showBands = kAdvertBandStandIns;
        overlay->Attach(
            std::dynamic_pointer_cast<bridge::DesktopNativeHost>(engine::NativeHost::Installed()));
    }
    start_ = now;
    last_ = now;
    return std::nullopt;
}

bool GameSession::Frame(double now) {
    if (engine_.quitRequested()) {
        return false;
    }
    if (surface_ != nullptr) {
        surface_->PumpEvents();
    }
    double updateStart = SteadySeconds();
    // In the background (focus lost, minimised, the tab hidden) the game stands still, as on the
    // phone; the frame still runs so the foreground notice and window events are seen. The notice
    // is the engine's Background pause; in a race it also opens the pause screen, so coming back
    // goes through its Resume and countdown rather than straight on.
    background_ = engine_.applicationPaused();
    // The frame ends in the engine's render stage, which draws it.
    const double renderBefore = renderSeconds_;
    if (RaceRecorder::Racing()) {
        // A race runs in whole frames of 1/60 s, however fast the display goes, so that its replay
        // races it again frame for frame; at most a few are caught up after a slow frame.
        // A frame may come a quarter of a frame early (a display's jitter round 60 Hz), so a
        // steady 60 Hz display runs one race frame each time rather than none, then two.
        constexpr double kRaceFrame = 1.0 / 60.0;
        constexpr double kEarly = kRaceFrame / 4.0;
        raceClock_ = background_ ? 0.0 : std::min(raceClock_ + (now - last_), 4 * kRaceFrame);
        int frames = 0;
        while (!background_ && raceClock_ >= kRaceFrame - kEarly) {
            raceClock_ -= kRaceFrame;
            ++frames;
        }
        // In the background a frame without time still runs, so the foreground notice is seen.
        if (background_) {
            engine_.Step(0.0);
        }
        // Caught-up frames are run and only the last is drawn; when nothing of the race is due (a
        // display faster than 60 Hz) or the race ended early, the last picture is drawn again,
        // which keeps the display's pacing (a window's renderer rests instead where nothing moves).
        bool drawn = background_;
        for (int i = 0; i < frames && RaceRecorder::Racing(); ++i) {
            drawn = i + 1 == frames;
            engine_.Step(kRaceFrame, drawn ? engine::Engine::Draw::Yes : engine::Engine::Draw::No);
        }
        if (!drawn) {
            render_->Render();
        }
    } else {
        raceClock_ = 0.0;
        engine_.Step(background_ ? 0.0 : now - last_);
    }
    last_ = now;
    updateSeconds_ += SteadySeconds() - updateStart - (renderSeconds_ - renderBefore);
    // Every race's ball, not only the first one's, steers itself.
    if (options_.autopilot && GameMgr::Ins && GameMgr::Ins->player &&
        GameMgr::Ins->player->node().GetComponent<Autopilot>() == nullptr) {
        GameMgr::Ins->player->node().AddComponent<Autopilot>()->player = GameMgr::Ins->player;
    }
    if (frames_ == 0) {
        engine::Log::Info(fmt::format("First frame drawn {:.0f} ms after the game started",
                                      1000.0 * (SteadySeconds() - launched_)));
    }
    ++frames_;
    if (script_) {
        script_->AfterFrame();
    }
    if (options_.fpsReport || options_.overdrawReport) {
        steady_.Count(now - start_, *renderer_);
    }

    const bool due = options_.after && now - start_ >= *options_.after;
    if (due && !options_.screenshotPath.empty() && !screenshotTaken_) {
        screenshotTaken_ = true;
        if (!renderer_->Screenshot(options_.screenshotPath)) {
            code_ = 1;
        } else {
            engine::Log::Info("Screenshot written to " + options_.screenshotPath);
        }
        engine_.Quit();
    } else if (due && options_.screenshotPath.empty()) {
        engine_.Quit();
    }
    return !engine_.quitRequested();
}

void GameSession::WaitForNetwork(int maxMilliseconds) {
    if (services_ && services_->Http().inFlight() > 0) {
        services_->Http().WaitForActivity(maxMilliseconds);
    }
}

double GameSession::RestAfter(double frameStart, double now) const {
    if (background_) {
        return 0.05;
    }
    if (unpaced_) {
        return 0.0;
    }
    // A surface's loop always keeps a pace (the target, or the display's); headless runs keep the
    // engine's target.
    const int pace = surface_ != nullptr
                         ? engine::Application::FramePace(engine_.targetFrameRate, surface_->refreshRate())
                         : engine_.targetFrameRate;
    if (pace > 0) {
        return std::max(0.0, 1.0 / pace - (now - frameStart));
    }
    return 0.0;
}

int GameSession::Finish(double now) {
    // The process's counters over the steady frames: read once, right after the last of them.
    const SteadyFrames::Counters atEnd = steady_.started ? SteadyFrames::ReadCounters() : steady_.atStart;
    const long faults = atEnd.pageFaults - steady_.atStart.pageFaults;
    const double cpuSeconds = atEnd.cpuSeconds - steady_.atStart.cpuSeconds;
    engine_.SendApplicationQuit();
    if (script_) {
        script_->GameEnded();
        if (script_->state() == ScriptPlayer::State::Failed) {
            code_ = ScriptPlayer::kFailedStatus;
        }
    }
    if (options_.fpsReport && frames_ > 0) {
        const double elapsed = now - start_;
        std::printf(
            "%s\n",
            fmt::format(
                "{{\"quality\":{},\"frames\":{},\"seconds\":{:.3f},\"fps\":{:.1f},"
                "\"updateMs\":{:.3f},\"renderMs\":{:.3f},\"steadyFps\":{:.1f},\"draws\":{:.1f},"
                "\"uiDraws\":{:.1f},\"triangles\":{:.0f},\"pageFaultsPerFrame\":{},\"cpuMsPerFrame\":{},"
                "\"drawnFps\":{:.1f},\"frameMs\":{},\"passes\":{}}}",
                engine::Quality::QualityLevel(), frames_, elapsed, frames_ / elapsed,
                1000.0 * updateSeconds_ / frames_, 1000.0 * renderSeconds_ / frames_,
                steady_.seconds > 0.0 ? steady_.frames / steady_.seconds : 0.0,
                steady_.PerFrame(steady_.draws), steady_.PerFrame(steady_.uiDraws),
                steady_.PerFrame(steady_.triangles),
                kProcessCounters ? fmt::format("{:.1f}", steady_.PerFrame(faults)) : "null",
                kProcessCounters ? fmt::format("{:.2f}", 1000.0 * cpuSeconds / std::max(1L, steady_.frames))
                                 : "null",
                steady_.seconds > 0.0 ? steady_.drawn / steady_.seconds : 0.0, steady_.FrameTimesJson(),
                renderer_->FrameTimingJson())
                .c_str());
        std::fflush(stdout);
    }
    if (options_.overdrawReport && frames_ > 0) {
        std::printf("{\"overdraw\":%s}\n", renderer_->OverdrawJson().c_str());
        std::fflush(stdout);
    }
    return code_;
}
