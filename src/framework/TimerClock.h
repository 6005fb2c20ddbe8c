#pragma once
// A point in time and what to call then. A plain record; whoever holds it decides when to call.

#include <cstdint>
#include <functional>

namespace FrameWork {

struct TimerClock {
    int64_t targetTime = 0;
    std::function<void()> call;
};

} // namespace FrameWork
