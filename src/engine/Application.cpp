/*
 * Keeps the frame rate target and the keep-awake switch in one static state, so both can be set
 * before an engine or a hook exists. A target is also written to the current engine, if there is
 * one, and the switch is passed on to the hook.
 */
#include "engine/Application.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

namespace {
struct State {
    int targetFrameRate = -1;
    bool keepScreenOn = false;
    std::function<void(bool)> hook;
};

State& Get() {
    static State state;
    return state;
}
} // namespace

void Application::SetTargetFrameRate(int framesPerSecond) {
    Get().targetFrameRate = framesPerSecond;
    if (Engine* e = Engine::Current()) {
        e->targetFrameRate = framesPerSecond;
    }
}

int Application::targetFrameRate() {
    // The engine's own value comes first; the remembered one answers only while no engine is
    // current.
    if (const Engine* e = Engine::Current()) {
        return e->targetFrameRate;
    }
    return Get().targetFrameRate;
}

// A target of 120 on a 60 Hz display gives 60, and a target of 30 stays 30. With neither a target
// nor a known display rate the result is 60.
int Application::FramePace(int target, int displayRate) {
    if (target <= 0) {
        return displayRate > 0 ? displayRate : kDefaultFrameRate;
    }
    return displayRate > 0 ? std::min(target, displayRate) : target;
}

void Application::SetKeepScreenOn(bool on) {
    State& s = Get();
    s.keepScreenOn = on;
    if (s.hook) {
        s.hook(on);
    }
}

bool Application::keepScreenOn() {
    return Get().keepScreenOn;
}

void Application::SetKeepScreenOnHook(std::function<void(bool)> hook) {
    State& s = Get();
    s.hook = std::move(hook);
    // Hands over a switch that was set before the hook was installed; an empty function is not
    // called.
    if (s.hook) {
        s.hook(s.keepScreenOn);
    }
}

} // namespace engine
