/*
 * Measures seconds on the steady clock from the SystemClock's construction, so changes to the
 * system's date do not shift it.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <thread>

namespace engine {

namespace {
long long SteadyNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

SystemClock::SystemClock() : startNs_(SteadyNs()) {}

double SystemClock::Now() const {
    // Subtracting as integers first keeps nanosecond detail that large doubles would lose.
    return static_cast<double>(SteadyNs() - startNs_) * 1e-9;
}

void SystemClock::Sleep(double seconds) {
    if (seconds > 0.0) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
}

} // namespace engine
