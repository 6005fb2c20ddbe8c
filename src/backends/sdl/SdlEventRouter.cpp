/*
 * Sorts SDL events into pointer and key pushes on Input, pause, redraw and quit calls on the
 * engine, and an Action for what the window must do itself. Route is the entry point; the free
 * functions above it translate keys, buttons and coordinates, and an input with no translation is
 * dropped. Between calls the router remembers the pause state, the finger that acts as the pointer
 * and the side the stick is held to. That memory turns repeated or overlapping events into single
 * changes, so events must arrive in the order SDL reports them.
 */
#include "backends/sdl/SdlEventRouter.h"

#include <SDL.h>

#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/Input.h"

namespace engine {

namespace {

// The key a gamepad button plays: the d-pad moves the focus (up, down) or steers (left, right).
std::optional<Key> KeyOfButton(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return Key::Right;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return Key::Down;
    case SDL_CONTROLLER_BUTTON_A:
        return Key::Return; // presses the focused button, else taps
    case SDL_CONTROLLER_BUTTON_START:
        return Key::Escape;
    default:
        return std::nullopt;
    }
}

// Past this share of its travel the stick steers; back under the smaller one it lets go.
constexpr int kStickOn = 12000;
// SDL's axis runs from -32768 to 32767, so these are about 37% and 24% of the travel. The gap
// between them keeps a stick trembling near one threshold from pressing and releasing the key over
// and over.
constexpr int kStickOff = 8000;

// SDL keycodes follow the keyboard layout, not the key's position, so SDLK_w is the key that types
// w wherever it sits.
std::optional<Key> KeyOf(SDL_Keycode code) {
    switch (code) {
    case SDLK_SPACE:
        return Key::Space;
    case SDLK_RETURN:
        return Key::Return;
    case SDLK_KP_ENTER:
        return Key::Return;
    case SDLK_ESCAPE:
        return Key::Escape;
    case SDLK_AC_BACK:
        return Key::Escape; // the phone's back button
    case SDLK_BACKSPACE:
        return Key::Backspace;
    case SDLK_TAB:
        return Key::Tab;
    case SDLK_LEFT:
        return Key::Left;
    case SDLK_RIGHT:
        return Key::Right;
    case SDLK_UP:
        return Key::Up;
    case SDLK_DOWN:
        return Key::Down;
    case SDLK_a:
        return Key::A;
    case SDLK_d:
        return Key::D;
    case SDLK_s:
        return Key::S;
    case SDLK_w:
        return Key::W;
    case SDLK_p:
        return Key::P;
    case SDLK_r:
        return Key::R;
    case SDLK_F1:
        return Key::F1;
    case SDLK_F2:
        return Key::F2;
    case SDLK_F3:
        return Key::F3;
    case SDLK_F4:
        return Key::F4;
    case SDLK_F5:
        return Key::F5;
    default:
        break;
    }
    // Relies on the digits being consecutive in Key as they are in SDL: SDLK_7 - SDLK_0 is 7,
    // which gives Num0 + 7.
    if (code >= SDLK_0 && code <= SDLK_9) {
        return static_cast<Key>(static_cast<int>(Key::Num0) + (code - SDLK_0));
    }
    return std::nullopt;
}

// SDL numbers the middle button before the right one, while the engine's order is left 0, right 1,
// middle 2. The -1 for other buttons makes Route skip the event.
int ButtonOf(Uint8 sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    case SDL_BUTTON_MIDDLE:
        return 2;
    default:
        return -1;
    }
}

struct Point {
    float x;
    float y;
};

// On a high-density screen the drawable has more pixels than the window. With an 800 × 600 window
// and a 1600 × 1200 drawable, the top left pixel (0, 0) becomes (1, 1199). A window size of zero
// falls back to a scale of 1 instead of dividing by it.
Point FromWindow(int x, int y, const SdlEventRouter::Sizes& s) {
    const float sx =
        s.windowWidth > 0 ? static_cast<float>(s.drawableWidth) / static_cast<float>(s.windowWidth) : 1.0f;
    const float sy =
        s.windowHeight > 0 ? static_cast<float>(s.drawableHeight) / static_cast<float>(s.windowHeight) : 1.0f;
    // The centre of the pixel the pointer is on, counted from the bottom.
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(s.drawableHeight) - (static_cast<float>(y) + 0.5f) * sy};
}

// SDL gives touches as shares of the window from the top left, so (0.25, 0.25) on a 1600 × 1200
// drawable becomes (400, 900).
Point FromTouch(float nx, float ny, const SdlEventRouter::Sizes& s) {
    return {nx * static_cast<float>(s.drawableWidth), (1.0f - ny) * static_cast<float>(s.drawableHeight)};
}

} // namespace

void SdlEventRouter::SetPaused(bool paused) {
    // One change can arrive as several events, such as a minimised window that also loses focus;
    // the engine hears of it once. This is a flag and not a count, so a single resuming event ends
    // the pause.
    if (paused != paused_) {
        paused_ = paused;
        engine_.SetApplicationPaused(paused);
    }
}

SdlEventRouter::Action SdlEventRouter::Route(const SDL_Event& event, const Sizes& sizes) {
    switch (event.type) {
    case SDL_QUIT:
        engine_.Quit();
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        SetPaused(true);
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        SetPaused(false);
        break;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            SetPaused(true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            SetPaused(false);
            engine_.RequestRedraw();
            break;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
            // The window's picture was lost (uncovered, moved between screens): draw it again.
            engine_.RequestRedraw();
            break;
        // SDL sends this for a change of size by the user or by the program.
        // SDL_WINDOWEVENT_RESIZED, which accompanies the user's changes, falls to the default so
        // the window is not told twice.
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            engine_.RequestRedraw();
            return Action::Resized;
        default:
            break;
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const int button = ButtonOf(event.button.button);
        if (event.button.which == SDL_TOUCH_MOUSEID || button < 0) {
            break;
        }
        const Point p = FromWindow(event.button.x, event.button.y, sizes);
        if (event.type == SDL_MOUSEBUTTONDOWN) {
            Input::PushPointerDown(p.x, p.y, button);
        } else {
            Input::PushPointerUp(p.x, p.y, button);
        }
        break;
    }
    case SDL_MOUSEMOTION: {
        if (event.motion.which == SDL_TOUCH_MOUSEID) {
            break;
        }
        const Point p = FromWindow(event.motion.x, event.motion.y, sizes);
        Input::PushPointerMove(p.x, p.y);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const long long id = static_cast<long long>(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) {
            // Say finger 5 is down and finger 8 lands: 8 is dropped here, and its moves and lift
            // fail the id test below. If 5 then lifts, 8 still does not take over; it has to lift
            // and press again.
            if (fingerDown_) {
                break;
            }
            fingerDown_ = true;
            finger_ = id;
        } else if (!fingerDown_ || id != finger_) {
            break;
        }
        const Point p = FromTouch(event.tfinger.x, event.tfinger.y, sizes);
        if (event.type == SDL_FINGERDOWN) {
            Input::PushPointerDown(p.x, p.y);
        } else if (event.type == SDL_FINGERUP) {
            fingerDown_ = false;
            Input::PushPointerUp(p.x, p.y);
        } else {
            Input::PushPointerMove(p.x, p.y);
        }
        break;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Opened for good: SDL closes it at quit, and a pad unplugged only stops sending.
        SDL_GameControllerOpen(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        if (const auto key = KeyOfButton(event.cbutton.button)) {
            if (event.type == SDL_CONTROLLERBUTTONDOWN) {
                Input::PushKeyDown(*key);
            } else {
                Input::PushKeyUp(*key);
            }
        }
        break;
    case SDL_CONTROLLERAXISMOTION:
        // The other axes, the right stick and the triggers, are ignored.
        if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
            RouteStick(event.caxis.value);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Taken out before KeyOf, so the engine sees neither the press nor the release. Repeats
        // are left out because a held key would otherwise keep flipping the window in and out of
        // full screen.
        if (event.key.keysym.sym == SDLK_F11) {
            if (event.type == SDL_KEYDOWN && event.key.repeat == 0) {
                return Action::ToggleFullscreen;
            }
            break;
        }
        // The system's auto-repeat is dropped, so a held key is one down and, later, one up.
        if (event.key.repeat != 0) {
            break;
        }
        if (const auto key = KeyOf(event.key.keysym.sym)) {
            if (event.type == SDL_KEYDOWN) {
                Input::PushKeyDown(*key);
            } else {
                Input::PushKeyUp(*key);
            }
        }
        break;
    }
    default:
        break;
    }
    return Action::None;
}

void SdlEventRouter::RouteStick(int value) {
    // Starting from the held side means a value between the two thresholds changes nothing. From
    // rest, 13000 presses Right, 10000 keeps it and 7000 lets it go.
    int side = stick_;
    if (value <= -kStickOn) {
        side = -1;
    } else if (value >= kStickOn) {
        side = 1;
    } else if (value > -kStickOff && value < kStickOff) {
        side = 0;
    }
    if (side == stick_) {
        return;
    }
    // The old side is released before the new one is pressed, so a stick thrown from right to left
    // never holds both keys at once.
    if (stick_ != 0) {
        Input::PushKeyUp(stick_ < 0 ? Key::Left : Key::Right);
    }
    if (side != 0) {
        Input::PushKeyDown(side < 0 ? Key::Left : Key::Right);
    }
    stick_ = side;
}

} // namespace engine
