#pragma once
// The sky tint of each theme (0xRRGGBB, themes 1 … 5): the colour straight up, which fades to the
// horizon's haze. The race's sky material takes it (scenes/ThemePalette.cpp); the art tool paints
// the shop's road pictures under it.

#include <array>
#include <cstdint>

inline constexpr std::array<std::uint32_t, 5> kThemeSkyColours = {
    0x8cbff2, // stadium: a clear day
    0xb2c7d9, // street: a pale city sky
    0x73ccff, // beach: bright blue
    0xa6ccf2, // circuit
    0x0d0d26, // science park: night
};
