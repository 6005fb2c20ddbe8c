// The SDL event mapping, fed hand-made events: no display needed.

#include <gtest/gtest.h>

#include <SDL.h>

#include "backends/sdl/SdlEventRouter.h"
#include "engine/core/Core.h"

namespace engine {
namespace {

// Keeps the pause notices in the order they arrive, so a test can check how many came as well as
// their values.
class PauseRecorder : public Component {
public:
    std::vector<bool> notices;
    void OnApplicationPause(bool paused) override { notices.push_back(paused); }
};

class SdlEventRouterTest : public ::testing::Test {
protected:
    // A 100 x 50 window drawn at twice its size (a high-density screen).
    SdlEventRouter::Sizes sizes_{100, 50, 200, 100};
    // Declared before router_, whose initialiser takes engine_: members are built in declaration
    // order and destroyed in reverse.
    Engine engine_;
    SdlEventRouter router_{engine_};

    SdlEventRouter::Action Route(const SDL_Event& e) { return router_.Route(e, sizes_); }
    // which defaults to 0, an ordinary mouse; SDL_TOUCH_MOUSEID there marks an event that SDL made
    // from a touch. x and y are window points from the top left, not drawable pixels.
    static SDL_Event Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    // Finger positions are fractions of the window from 0 to 1, with y growing downwards, so they
    // need no window size to build.
    static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // A non-zero repeat marks the presses the system sends while a key is held down.
    static SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.repeat = repeat;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

TEST_F(SdlEventRouterTest, MouseIsInDrawablePixelsFromTheBottomLeftAndTouchCopiesAreIgnored) {
    // The expected position is the centre of the window point, scaled by 2 and flipped: x = (10 +
    // 0.5) × 2 = 21 and y = 100 - (0 + 0.5) × 2 = 99.
    Route(Mouse(SDL_MOUSEBUTTONDOWN, 10, 0));
    Route(Mouse(SDL_MOUSEBUTTONUP, 30, 30, SDL_TOUCH_MOUSEID)); // SDL's copy of a touch
    engine_.Step(0.016);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 21.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 99.0f);
    engine_.Step(0.016);
    // Still held one frame later, so the touch copy's button-up did not release it.
    EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(SdlEventRouterTest, FirstFingerDrivesThePointerAndASecondOneIsIgnored) {
    Route(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.25f));
    Route(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
    // Lifting the second finger must not release the button, because finger 7 is the one that
    // holds it.
    Route(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f));
    engine_.Step(0.016);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    // Fractions go straight to drawable pixels: x = 0.25 × 200 = 50, and y = (1 - 0.25) × 100 = 75
    // after the flip.
    EXPECT_FLOAT_EQ(Input::mousePosition().x, 50.0f);
    EXPECT_FLOAT_EQ(Input::mousePosition().y, 75.0f);
    Route(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    engine_.Step(0.016);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
}

TEST_F(SdlEventRouterTest, KnownKeysPassRepeatsDoNotAndF11IsTheWindowsOwn) {
    Route(KeyEvent(SDL_KEYDOWN, SDLK_LEFT));
    Route(KeyEvent(SDL_KEYDOWN, SDLK_3));
    // A repeat with no first press before it, so Space must stay up altogether.
    Route(KeyEvent(SDL_KEYDOWN, SDLK_SPACE, 1));
    // F11 comes back to the caller as an action. Its repeat gives None, or holding the key would
    // toggle the window again and again.
    EXPECT_EQ(Route(KeyEvent(SDL_KEYDOWN, SDLK_F11)), SdlEventRouter::Action::ToggleFullscreen);
    EXPECT_EQ(Route(KeyEvent(SDL_KEYDOWN, SDLK_F11, 1)), SdlEventRouter::Action::None);
    engine_.Step(0.016);
    EXPECT_TRUE(Input::GetKeyDown(Key::Left));
    EXPECT_TRUE(Input::GetKeyDown(Key::Num3));
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

// A gamepad plays the keys: the pad's arrows and the left stick steer (with a dead zone and a
// little hysteresis), A taps, Start pauses.
TEST_F(SdlEventRouterTest, AGamepadPlaysTheSteeringKeys) {
    auto button = [](Uint32 type, Uint8 b) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = b;
        return e;
    };
    auto stick = [](Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
        e.caxis.value = value;
        return e;
    };
    Route(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A));
    Route(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    engine_.Step(0.016);
    EXPECT_TRUE(Input::GetKeyDown(Key::Return));
    EXPECT_TRUE(Input::GetKey(Key::Right));
    Route(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    engine_.Step(0.016);
    EXPECT_TRUE(Input::GetKeyDown(Key::Down));
    // Released so that from here on only the stick can hold a direction.
    Route(button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    Route(stick(-5000)); // inside the dead zone
    engine_.Step(0.016);
    EXPECT_FALSE(Input::GetKey(Key::Right));
    EXPECT_FALSE(Input::GetKey(Key::Left));
    // Past the press threshold. The same -10000 that follows would have to be judged differently
    // from rest, so the router must remember which way the stick is held.
    Route(stick(-20000));
    engine_.Step(0.016);
    EXPECT_TRUE(Input::GetKey(Key::Left));
    Route(stick(-10000)); // between the thresholds: still held
    engine_.Step(0.016);
    EXPECT_TRUE(Input::GetKey(Key::Left));
    // One event goes from full left to full right with no centre in between, so it must both
    // release Left and press Right.
    Route(stick(25000)); // straight across
    engine_.Step(0.016);
    EXPECT_FALSE(Input::GetKey(Key::Left));
    EXPECT_TRUE(Input::GetKey(Key::Right));
    Route(stick(0));
    Route(button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START));
    engine_.Step(0.016);
    EXPECT_FALSE(Input::GetKey(Key::Right));
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
}

TEST_F(SdlEventRouterTest, FocusAndMinimisePauseOnceRestoreResumesAndQuitQuits) {
    auto* rec = Node::Create("Rec")->AddComponent<PauseRecorder>();
    // Four window events give two notices: losing focus pauses, minimising adds nothing, restoring
    // resumes, and gaining focus finds the game already running.
    Route(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Route(WindowEvent(SDL_WINDOWEVENT_MINIMIZED)); // already paused: no second notice
    Route(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    Route(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_EQ(Route(WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED)), SdlEventRouter::Action::Resized);
    engine_.Step(0.016);
    EXPECT_EQ(rec->notices, (std::vector<bool>{true, false}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Quitting shows as a request on the engine, so the returned action is not looked at here.
    Route(quit);
    EXPECT_TRUE(engine_.quitRequested());
}

} // namespace
} // namespace engine
