#pragma once
// How the race shows its signal colours (blocks, speed pads, coins): the standard colours, or a
// set that stays apart for players who tell red from green, or blue from yellow, poorly. Stored in
// the profile as "colourVision" by this number.

#include <cstdint>

enum class ColourVision : int32_t {
    Standard = 0,
    RedGreen = 1,
    BlueYellow = 2,
};

inline constexpr int ColourVisionCount = 3;

// A stored number as a setting; anything unknown is the standard one.
inline ColourVision ColourVisionFrom(int value) {
    return value >= 0 && value < ColourVisionCount ? static_cast<ColourVision>(value)
                                                   : ColourVision::Standard;
}
