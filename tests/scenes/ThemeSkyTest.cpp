// The art tool paints the shop's road pictures under track/ThemeSky.h's tints: they are the race's.
#include <gtest/gtest.h>

#include <cmath>

#include "scenes/ThemePalette.h"
#include "track/ThemeSky.h"

TEST(ThemeSky, TheShopsSkiesAreTheRacesSkies) {
    for (int n = 1; n <= RoadSkinCount; ++n) {
        const engine::Color sky = ThemePalette::Of(static_cast<RoadSkin>(n)).sky;
        const std::uint32_t v = kThemeSkyColours[static_cast<size_t>(n - 1)];
        EXPECT_NEAR(sky.r, static_cast<float>((v >> 16) & 0xff) / 255.0f, 1.0f / 255.0f) << n;
        EXPECT_NEAR(sky.g, static_cast<float>((v >> 8) & 0xff) / 255.0f, 1.0f / 255.0f) << n;
        EXPECT_NEAR(sky.b, static_cast<float>(v & 0xff) / 255.0f, 1.0f / 255.0f) << n;
    }
}
