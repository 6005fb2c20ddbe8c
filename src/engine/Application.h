#pragma once
// Application-wide switches the game sets: the target frame rate (of the current engine's Run
// loop) and whether the screen must stay awake. The window installs a hook that carries the
// keep-awake switch to the system; without one it is only remembered.

#include <functional>

namespace engine {

class Application {
public:
    // <= 0: no target of the game's own (the loop then holds the display's pace, see FramePace).
    static void SetTargetFrameRate(int framesPerSecond);
    static int targetFrameRate();
    // The frames per second a window's loop holds: the target when one is set, never more than
    // the display shows (`displayRate`, 0 when unknown); with no target, the display's rate, or
    // kDefaultFrameRate where the display does not tell. A loop that sleeps out the rest of each
    // frame's share keeps an idle screen from drawing frames nobody sees.
    static int FramePace(int target, int displayRate);
    static constexpr int kDefaultFrameRate = 60;

    static void SetKeepScreenOn(bool on);
    static bool keepScreenOn();
    // Called at once with the current value, then on every change; an empty function removes it.
    static void SetKeepScreenOnHook(std::function<void(bool)> hook);
};

} // namespace engine
