// The game on the desktop: an SDL window (or none, headless) and the frame loop on the system clock.
#include "app/GameApp.h"

#include "app/gallery/GalleryRun.h"
#include "backends/gl/GlRenderer.h"
#include "backends/sdl/SdlMixerAudio.h"
#include "backends/sdl/Window.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Settings.h"
#include "engine/audio/Audio.h"
#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/render/NullRenderer.h"

#include <memory>

int RunGame(const GameAppOptions& options) {
    if (!options.galleryDir.empty()) {
        return RunGallery(options.galleryDir, options.galleryOnly);
    }
    const double launched = SteadySeconds();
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
        // The screen is the window the settings ask for, so a headless script lays the screens out
        // as that window would (a landscape one included).
        const engine::WindowOptions shape = engine::WindowOptions::FromSettings(engine::Settings::Global());
        if (shape.width > 0 && shape.height > 0) {
            engine.screen().width = shape.width;
            engine.screen().height = shape.height;
        }
        // Nothing waits for a display: keep the loop at the phone's pace instead of spinning.
        if (engine.targetFrameRate <= 0) {
            engine.targetFrameRate = 60;
        }
    }

    // A headless script plays on a game clock of its own: 60 frames a second of game time, as fast
    // as the frames run, each waiting a little for the servers while a request is out.
    const bool ownClock = options.headless && !options.playScript.empty();
    engine::SystemClock systemClock;
    engine::ManualClock manualClock;
    engine::Clock& clock = ownClock ? static_cast<engine::Clock&>(manualClock) : systemClock;
    int code = 0;
    {
        GameSession session(options, engine, window.get(), std::move(renderer), launched);
        if (const auto failed = session.Start(clock.Now())) {
            code = *failed;
        } else {
            for (;;) {
                const double frameStart = clock.Now();
                if (!session.Frame(frameStart)) {
                    break;
                }
                if (ownClock) {
                    session.WaitForNetwork(5);
                    manualClock.Advance(1.0 / 60.0);
                    continue;
                }
                const double rest = session.RestAfter(frameStart, clock.Now());
                if (rest > 0) {
                    clock.Sleep(rest);
                }
            }
            code = session.Finish(clock.Now());
        }
    }
    engine::Audio::SetGlobal(nullptr);
    return code;
}
