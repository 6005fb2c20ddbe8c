#pragma once
// Notifications that any part of the game may listen to.

#include "engine/Event.h"

class EventClass {
public:
    // End of every full table load: every text refreshes on it.
    static engine::Event<> OnFinishLoadCfgs;
    // Raised by TimeSystem at least one second (one minute) of real time apart.
    static engine::Event<> OnTimerPerSecond;
    static engine::Event<> OnTimerPerMin;
};
