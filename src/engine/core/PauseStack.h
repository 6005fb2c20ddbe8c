#pragma once
// The one owner of game time: every reason the game stands still is a pause on this stack, and
// game time runs (at the game's own scale) only while it is empty. Each pause is pushed and popped by
// the one who raised it; a reason is on the stack at most once, so pushing or popping it again
// changes nothing. Nothing else writes the time scale: Time::SetTimeScale sets the game's own scale,
// which applies once the last pause is gone.
//
// The engine owns one (`engine.pauses()`); the device going to the background (focus lost, the
// window minimised, the tab hidden) is its Background pause, pushed and popped as the notice is
// delivered at the frame's input stage.

#include <vector>

namespace engine {

class Time;

// Why the game stands still. New reasons go before Count.
enum class PauseReason {
    Player,      // the player paused (the pause screen, then its countdown)
    Advert,      // a full-screen advert is up
    Background,  // the window lost focus or was minimised, the tab is hidden
    ContextLost, // the drawing context is gone until it comes back
    Count,
};

const char* PauseReasonName(PauseReason reason);

class PauseStack {
public:
    explicit PauseStack(Time& time);

    // True when the reason was not on the stack (and now is).
    bool Push(PauseReason reason);
    // True when the reason was on the stack (and now is not).
    bool Pop(PauseReason reason);
    bool Has(PauseReason reason) const;
    bool paused() const { return !reasons_.empty(); }
    // In the order they were pushed.
    const std::vector<PauseReason>& reasons() const { return reasons_; }
    // Every pause gone at once (the engine's tests and tools).
    void Clear();

    // The game's own scale, applied while nothing pauses. Negative scales are refused (false).
    bool SetGameScale(float scale);
    float gameScale() const { return gameScale_; }

    // The current engine's stack (null when no engine runs).
    static PauseStack* Current();

private:
    void Apply();

    Time& time_;
    std::vector<PauseReason> reasons_;
    float gameScale_ = 1.0f;
};

} // namespace engine
