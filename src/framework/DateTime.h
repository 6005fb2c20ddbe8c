#pragma once
// A local calendar date and time, as the date helpers give and take it.

namespace FrameWork {

struct DateTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    bool operator==(const DateTime&) const = default;
};

} // namespace FrameWork
