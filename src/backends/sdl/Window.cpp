/*
 * Owns the SDL window and its OpenGL context and connects them to the engine. The constructor
 * acquires the video subsystem, window and context in that order and returns early on a failure,
 * leaving the object closed but usable: its methods then do nothing or report zero. PumpEvents
 * passes events to the router and carries out the action it returns, and size changes reach the
 * engine through UpdateSize.
 */
#include "backends/sdl/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <string>

#include "backends/sdl/SdlEventRouter.h"
#include "engine/Application.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/core/Engine.h"

namespace engine {

// Fields not read here, such as title and vsync, keep their defaults.
WindowOptions WindowOptions::FromSettings(const Settings& settings) {
    WindowOptions o;
    o.width = settings.GetInt("window.width");
    o.height = settings.GetInt("window.height");
    o.fullscreen = settings.GetBool("window.fullscreen");
    return o;
}

Window::Window(Engine& engine, const WindowOptions& options)
    : engine_(engine), router_(std::make_unique<SdlEventRouter>(engine)), fullscreen_(options.fullscreen) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::Error(std::string("Window cannot open: ") + SDL_GetError());
        return;
    }
    // SDL counts subsystem initialisations, so the destructor gives back only those that succeeded
    // here.
    ownsVideo_ = true;
    // Gamepads steer beside the mouse, touch and keys; without the subsystem there are none.
    ownsControllers_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Touches are handled as touches; no mouse copies of them.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
#ifdef __ANDROID__
    gles_ = true;
#endif
    // The attributes must be set before the window is created, as SDL uses them to choose its
    // pixel format and context. The request is OpenGL ES 3.0 with gles_ set and a 3.3 core profile
    // otherwise.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                        gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= options.resizable ? SDL_WINDOW_RESIZABLE : 0;
    flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    // Desktop full screen keeps the display's current mode instead of switching to width by
    // height.
    flags |= options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0;
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               options.width, options.height, flags);
    if (window_ == nullptr) {
        Log::Error(std::string("Window cannot open: ") + SDL_GetError());
        return;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        Log::Error(std::string("Window has no OpenGL 3.3 context: ") + SDL_GetError());
        SDL_DestroyWindow(window_);
        // Cleared so that the destructor does not destroy the window a second time.
        window_ = nullptr;
        return;
    }
    // Needs a current context, as does glGetString below; SDL_GL_CreateContext has just made this
    // one current.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    Log::Info(std::string("OpenGL ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    // The hook is static and captures nothing, so it holds no pointer to this window.
    Application::SetKeepScreenOnHook([](bool on) {
        if (on) {
            SDL_DisableScreenSaver();
        } else {
            SDL_EnableScreenSaver();
        }
    });
    UpdateSize();
}

Window::~Window() {
    // Both are null after a failed construction, so a window that never installed the hook does
    // not clear it.
    if (context_ != nullptr || window_ != nullptr) {
        Application::SetKeepScreenOnHook({});
    }
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    if (ownsControllers_) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

// Gives 0 for a closed window or a failed query as well as for an unspecified rate.
int Window::refreshRate() const {
    SDL_DisplayMode mode{};
    if (window_ == nullptr || SDL_GetWindowDisplayMode(window_, &mode) != 0) {
        return 0;
    }
    return mode.refresh_rate;
}

int Window::drawableWidth() const {
    int w = 0;
    int h = 0;
    if (window_ != nullptr) {
        SDL_GL_GetDrawableSize(window_, &w, &h);
    }
    return w;
}

int Window::drawableHeight() const {
    int w = 0;
    int h = 0;
    if (window_ != nullptr) {
        SDL_GL_GetDrawableSize(window_, &w, &h);
    }
    return h;
}

// Reports pixels, not window units, to both the engine's screen and the global device so that they
// stay equal.
void Window::UpdateSize() {
    const int w = drawableWidth();
    const int h = drawableHeight();
    engine_.screen().width = w;
    engine_.screen().height = h;
    Device::Global().SetScreenSize(w, h);
}

void Window::PumpEvents() {
    if (window_ == nullptr) {
        return;
    }
    // SDL gives mouse positions in window units, while drawing is in pixels. A window 540 units
    // wide may have a drawable of 1080 pixels, a factor of 2, so the router receives both sizes.
    SdlEventRouter::Sizes sizes;
    SDL_GetWindowSize(window_, &sizes.windowWidth, &sizes.windowHeight);
    SDL_GL_GetDrawableSize(window_, &sizes.drawableWidth, &sizes.drawableHeight);
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (router_->Route(event, sizes)) {
        case SdlEventRouter::Action::ToggleFullscreen:
            ToggleFullscreen();
            break;
        case SdlEventRouter::Action::Resized:
            UpdateSize();
            // Events still queued behind the resize are routed with the new sizes.
            SDL_GetWindowSize(window_, &sizes.windowWidth, &sizes.windowHeight);
            SDL_GL_GetDrawableSize(window_, &sizes.drawableWidth, &sizes.drawableHeight);
            break;
        case SdlEventRouter::Action::None:
            break;
        }
    }
}

void Window::Swap() {
    if (IsOpen()) {
        SDL_GL_SwapWindow(window_);
    }
}

void Window::ToggleFullscreen() {
    if (window_ == nullptr) {
        return;
    }
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Updates the sizes at once, without waiting for a resize event.
    UpdateSize();
}

} // namespace engine
