#pragma once
// Turns SDL events into the engine's input events and application notices. Kept apart from the
// window so the mapping can be tested without a display.
//
// Mouse positions are window pixels scaled to drawable pixels and flipped to the engine's
// bottom-left origin; touches (normalised by SDL) are scaled to the drawable. SDL's mouse events
// that mirror a touch are ignored so a tap is one press; a second finger is ignored. Only keys the engine
// names are passed on.

union SDL_Event;

namespace engine {

class Engine;

class SdlEventRouter {
public:
    struct Sizes {
        int windowWidth = 0;
        int windowHeight = 0;
        int drawableWidth = 0;
        int drawableHeight = 0;
    };
    enum class Action { None, ToggleFullscreen, Resized };

    explicit SdlEventRouter(Engine& engine) : engine_(engine) {}

    // Returns what the window has to do itself.
    Action Route(const SDL_Event& event, const Sizes& sizes);

private:
    void SetPaused(bool paused);

    Engine& engine_;
    bool paused_ = false;
    // A gamepad plays the keys: the left stick and the pad's left and right steer, A taps (Space),
    // Start pauses (Escape). The stick's side held now: -1, 0, +1.
    void RouteStick(int value);
    int stick_ = 0;
    // Only the first finger down drives the primary pointer until it lifts.
    bool fingerDown_ = false;
    long long finger_ = 0;
};

} // namespace engine
