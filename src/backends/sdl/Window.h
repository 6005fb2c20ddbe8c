#pragma once
// The desktop window with its OpenGL 3.3 core context (SDL2; GL functions through libepoxy).
//
// Open it once, then per frame PumpEvents() before Engine::Step: pointer, touch and key events go
// to the engine's input queue, focus loss and minimising pause the application, a quit request
// quits it, F11 toggles full screen and a resize updates Screen and the device's screen size.
// The renderer presents each frame with Swap(). No SDL header is included here.

#include <memory>
#include <string>

#include "engine/render/DisplaySurface.h"

struct SDL_Window;

namespace engine {

class Engine;
class Settings;
class SdlEventRouter;

struct WindowOptions {
    std::string title = "Rollway";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool resizable = true;
    // Hidden windows still draw (tests and screenshots).
    bool hidden = false;
    bool vsync = true;

    // window.width, window.height and window.fullscreen.
    static WindowOptions FromSettings(const Settings& settings);
};

class Window final : public DisplaySurface {
public:
    // Opens the window on `engine` (its Screen gets the drawable size). Check IsOpen(): without a
    // display it logs one error line and stays closed.
    Window(Engine& engine, const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool IsOpen() const override { return window_ != nullptr && context_ != nullptr; }
    void PumpEvents() override;
    void Swap() override;
    void ToggleFullscreen();
    bool fullscreen() const { return fullscreen_; }

    // Size of the GL drawable in pixels (may exceed the window's size on high-density screens).
    int drawableWidth() const override;
    int drawableHeight() const override;

    // The refresh rate of the display the window is on, in frames per second; 0 where the
    // display does not tell (a virtual X server).
    int refreshRate() const override;

    // True on a GLES 3.0 context (phones): picks the shaders' #version line.
    bool isGles() const override { return gles_; }

private:
    void UpdateSize();

    Engine& engine_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    std::unique_ptr<SdlEventRouter> router_;
    bool fullscreen_ = false;
    bool gles_ = false;
    bool ownsVideo_ = false;
    bool ownsControllers_ = false;
};

} // namespace engine
