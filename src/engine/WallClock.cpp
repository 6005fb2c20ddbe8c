/*
 * Gives the calendar time in fractional seconds from the system clock, unless a function-local
 * static holds a replacement function, which then answers each read instead.
 */
#include "engine/WallClock.h"

#include <chrono>

namespace engine::WallClock {

namespace {
std::function<double()>& Override() {
    static std::function<double()> clock;
    return clock;
}
} // namespace

double UnixSeconds() {
    if (Override()) {
        return Override()();
    }
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(now).count();
}

void SetOverride(std::function<double()> clock) {
    Override() = std::move(clock);
}

} // namespace engine::WallClock
