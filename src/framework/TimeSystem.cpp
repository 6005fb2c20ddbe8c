/*
 * Raises the two timer events from Update and runs delayed calls as routines on this component.
 * Awake sets both marks to the same moment, so the first ticks count from creation.
 */
#include "framework/TimeSystem.h"

#include "engine/core/Time.h"
#include "framework/EventClass.h"

void TimeSystem::Awake() {
    Instance = this;
    lastSecCountTime = engine::Time::RealtimeSinceStartup();
    lastMinCountTime = lastSecCountTime;
}

void TimeSystem::Update() {
    const double now = engine::Time::RealtimeSinceStartup();
    if (now - lastSecCountTime > 1.0) {
        if (EventClass::OnTimerPerSecond.HasHandlers()) {
            EventClass::OnTimerPerSecond.Invoke();
        }
        // The clock is read again, so time spent in the handlers does not count towards the next
        // second.
        lastSecCountTime = engine::Time::RealtimeSinceStartup();
    }
    if (now - lastMinCountTime > 60.0) {
        EventClass::OnTimerPerMin.Invoke();
        lastMinCountTime = engine::Time::RealtimeSinceStartup();
    }
}

void TimeSystem::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}

void TimeSystem::DelayCall(float time, std::function<void()> call) {
    StartRoutine(DelayRoutine(time, std::move(call)));
}

engine::Routine TimeSystem::DelayRoutine(float time, std::function<void()> call) {
    // The routine holds call by value, so it outlives the caller's copy during the wait.
    co_await engine::Wait(time);
    if (call) {
        call();
    }
}
