#pragma once
// The base colour of each theme's road surface (0xRRGGBB, themes 1 … 5), which the road texture's
// grain and blotches vary around. The art tool draws the road from it; the colour-vision check
// measures the signal colours against it.

#include <array>
#include <cstdint>

inline constexpr std::array<std::uint32_t, 5> kRoadSurfaceColours = {
    0xc8553d, // stadium: the red running track
    0x4a4e58, // street: asphalt
    0xdcae78, // beach: the boardwalk's planks
    0x34363d, // circuit: tarmac
    0x151a3d, // science park: the navy neon grid
};
