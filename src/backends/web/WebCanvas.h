#pragma once
// The page's canvas as the game's display surface: a WebGL 2 context (the GLES 3.0 shaders) on the
// canvas element, sized to its CSS box times the device's pixel ratio, and the page's input.
//
// Touches on the canvas drive the primary pointer (only the first finger, until it lifts), and the
// mouse does on a desktop browser; positions are CSS pixels scaled to drawable pixels, flipped to
// the engine's bottom-left origin; a press that leaves the canvas ends at its edge. The canvas's touch and
// wheel defaults are cancelled, so the page neither scrolls nor zooms while the game runs. Keys the engine
// names are passed on (the page keeps the rest). A hidden tab pauses the application; showing it again
// resumes it. No Emscripten header is included here.

#include <functional>
#include <string>

#include "engine/render/DisplaySurface.h"

namespace engine {

class Engine;

class WebCanvas final : public DisplaySurface {
public:
    // Opens the context on the element the CSS selector names; check IsOpen().
    WebCanvas(Engine& engine, std::string selector = "#canvas");
    ~WebCanvas() override;
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // The drawing buffer's pixels per CSS pixel at most (devicePixelRatio beyond it is not used).
    static constexpr double kMaxPixelRatio = 2.0;

    bool IsOpen() const override { return context_ > 0; }
    void PumpEvents() override;
    // The browser presents when the animation frame returns.
    void Swap() override {}
    int drawableWidth() const override { return width_; }
    int drawableHeight() const override { return height_; }
    bool isGles() const override { return true; }

    // Event handlers (called from the page's event callbacks).
    void OnPointer(int type, float cssX, float cssY, int button);
    void OnTouch(int type, long id, float cssX, float cssY);
    void OnMouseLeave(float cssX, float cssY);
    // A touch event came at this page time (ms); a mouse event within kTouchEchoMs of the last one
    // is the browser's copy of the tap, not a mouse.
    static constexpr double kTouchEchoMs = 1000.0;
    void NoteTouch(double timeMs) { lastTouchMs_ = timeMs; }
    bool IsTouchEcho(double timeMs) const {
        return lastTouchMs_ >= 0 && timeMs - lastTouchMs_ < kTouchEchoMs;
    }
    bool OnKey(bool down, bool repeat, const char* code);
    void OnVisibility(bool hidden);
    // The page took the WebGL context away (lost true) or gave it back.
    void OnContextLost(bool lost);
    void MarkResized() { resized_ = true; }
    // Called as the context goes (true) and as it comes back (false), the context current: the
    // renderer stops drawing, then makes its GL objects again in place.
    std::function<void(bool lost)> onContextLost;
    bool contextLost() const { return contextLost_; }

    // A phone held sideways (a coarse pointer, the window wider than tall): the game is away until
    // it is upright again.
    bool landscape() const { return landscape_; }
    // The game held back by the page (a phone held sideways, the game open in another tab): it is
    // away, as with a hidden tab, until released.
    void SetHeldBack(bool held);
    // A notice over the whole page (the game under it stands still and takes no input); empty
    // hides it. The texts come from the game's word table.
    void ShowNotice(const std::string& text);

private:
    void Listen(bool on);
    void UpdateSize();
    void ToDrawable(float cssX, float cssY, float& x, float& y) const;
    // The game is away from the player while the tab is hidden or nothing can be drawn.
    void UpdateAway();

    Engine& engine_;
    std::string selector_;
    int context_ = 0;
    int width_ = 0;
    int height_ = 0;
    double cssWidth_ = 0;
    double cssHeight_ = 0;
    bool resized_ = true;
    bool paused_ = false; // the away notice last given to the engine
    bool hidden_ = false;
    bool contextLost_ = false;
    bool landscape_ = false;
    bool heldBack_ = false;
    std::string notice_;
    int buttonsDown_ = 0; // bit per engine button
    bool fingerDown_ = false;
    double lastTouchMs_ = -1;
    long finger_ = 0;
};

} // namespace engine
