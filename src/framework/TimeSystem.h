#pragma once
// TimeSystem — the per-second and per-minute ticks (EventClass::OnTimerPerSecond / OnTimerPerMin) and
// one-shot delayed calls, published in TimeSystem::Instance.
//
// Ticks run on real time since the app started, so they go on while the game is paused. Each mark
// is reset to the time of its tick rather than advanced by a whole period: ticks come at least 1 s
// (60 s) apart, plus up to a frame, and never twice in one frame. Delayed calls wait game time.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class TimeSystem : public engine::Component {
public:
    static inline TimeSystem* Instance = nullptr;

    // Real seconds since the app started at the last tick of each kind (creation time at first).
    double lastSecCountTime = 0.0;
    double lastMinCountTime = 0.0;

    // Calls call once after time seconds of game time. Runs on this object: nothing is called if it
    // is destroyed (or deactivated) first.
    void DelayCall(float time, std::function<void()> call);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static engine::Routine DelayRoutine(float time, std::function<void()> call);
};
