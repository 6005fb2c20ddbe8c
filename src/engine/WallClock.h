#pragma once
// The calendar clock: seconds since 1970-01-01 00:00:00 UTC, with fractions. Game timing never uses
// it (that is the engine clock); it serves stored end times and the server's time stamps. Tests fix
// it with SetOverride.

#include <functional>

namespace engine::WallClock {

double UnixSeconds();

// Replaces the system clock until cleared with an empty function.
void SetOverride(std::function<double()> clock);

} // namespace engine::WallClock
