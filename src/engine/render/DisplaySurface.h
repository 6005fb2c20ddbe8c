#pragma once
// What the GL renderer draws on and the frame loop pumps: a window on the desktop (SDL,
// platform/sdl/Window.h), the page's canvas in the browser (platform/web/WebCanvas.h). Each owns
// its GL context (GL 3.3 core, or GLES 3.0 / WebGL 2), routes its platform's pointer, touch and key
// events to the engine's input queue and keeps Screen's size current. Neither the game nor the
// renderer knows which one runs.

namespace engine {

class DisplaySurface {
public:
    virtual ~DisplaySurface() = default;

    // True once the surface and its GL context exist.
    virtual bool IsOpen() const = 0;
    // Before Engine::Step: delivers the platform's pending events.
    virtual void PumpEvents() = 0;
    // Presents the frame drawn on the default framebuffer.
    virtual void Swap() = 0;
    // Size of the GL drawable in pixels (may exceed the window's size on high-density screens).
    virtual int drawableWidth() const = 0;
    virtual int drawableHeight() const = 0;
    // True on a GLES 3.0 context (phones, browsers): picks the shaders' #version line.
    virtual bool isGles() const = 0;
    // The refresh rate of the display, in frames per second; 0 where it does not tell (a virtual
    // X server, a browser, which paces frames itself).
    virtual int refreshRate() const { return 0; }
};

} // namespace engine
