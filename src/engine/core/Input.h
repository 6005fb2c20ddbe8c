#pragma once
// Pointer and keyboard state for the frame, fed by an event queue.
//
// The window (or a test) pushes events at any time; the engine drains the queue at the start of
// each frame, so a frame sees every press and release that happened before it. A press and a
// release inside one frame are both seen: GetMouseButtonDown and GetMouseButtonUp are true in that
// frame and the button is not held afterwards. Positions are pixels with the origin bottom-left.
// Touches and the mouse share the primary pointer (button 0); touchCount counts pointers down.
// A press that comes while the button still counts as held (its release never reached the game: it
// was let go outside the window, or a host lost it) is a press all the same: no press is swallowed.
// mousePressPosition is where the button went down last, which may differ from mousePosition when
// the pointer moved (or was lifted elsewhere) within the same frame.

#include <glm/glm.hpp>

#include <array>
#include <vector>

namespace engine {

enum class Key {
    Space,
    Return,
    Escape,
    Backspace,
    Tab,
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    S,
    W,
    P,
    R,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    F2,
    F3,
    F4,
    F5,
    Count
};

class Input {
public:
    // Events, queued for the next frame.
    static void PushPointerDown(float x, float y, int button = 0);
    static void PushPointerMove(float x, float y);
    static void PushPointerUp(float x, float y, int button = 0);
    static void PushKeyDown(Key key);
    static void PushKeyUp(Key key);

    // State of the current frame.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static glm::vec3 mousePosition();
    static glm::vec3 mousePressPosition(int button = 0);
    static int touchCount();
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    static bool anyKeyDown();

    // The engine's side: applies the queued events as this frame's state.
    void ProcessEvents();
    void ClearAll();

private:
    static constexpr int kButtons = 3;
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    struct Event {
        Type type;
        float x = 0.0f;
        float y = 0.0f;
        int code = 0;
    };
    struct Buttons {
        bool held = false;
        bool down = false;
        bool up = false;
    };
    static Input* Current();
    void Push(const Event& e) { queue_.push_back(e); }

    std::vector<Event> queue_;
    std::array<Buttons, kButtons> mouse_{};
    std::array<Buttons, static_cast<size_t>(Key::Count)> keys_{};
    glm::vec2 position_{0.0f};
    std::array<glm::vec2, kButtons> pressPosition_{};
};

} // namespace engine
