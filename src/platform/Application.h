#pragma once
// Application-wide switches the game sets: the target frame rate (of the current engine's Run
// loop) and whether the screen must stay awake. The window installs a hook that carries the
// keep-awake switch to the system; without one it is only remembered.

#include <functional>

namespace engine {

class Application {
public:
    // <= 0 runs as fast as the loop goes (the window's vsync may still hold it).
    static void SetTargetFrameRate(int framesPerSecond);
    static int targetFrameRate();

    static void SetKeepScreenOn(bool on);
    static bool keepScreenOn();
    // Called at once with the current value, then on every change; an empty function removes it.
    static void SetKeepScreenOnHook(std::function<void(bool)> hook);
};

} // namespace engine
