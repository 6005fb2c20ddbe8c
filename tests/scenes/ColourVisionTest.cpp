// The race's signal colours seen through the standard simulations of the three colour-vision
// deficiencies (the Machado, Oliveira and Fernandes matrices at severity 1.0, on linear sRGB): with
// the matching setting on, every signal (blocks, speed pads, coins) stays far from its theme's road
// and from the other signals, in CIE 1976 ΔE. docs/access.md lists the figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "scenes/ThemePalette.h"
#include "support/ColourSight.h"
#include "track/RoadSurface.h"

namespace {

using Matrix = testsupport::EyeMatrix;
using Rgb = std::array<double, 3>;
using testsupport::kDeuteranopia;
using testsupport::kProtanopia;
using testsupport::kTritanopia;
constexpr const Matrix& kNormal = testsupport::kNormalEye;

// Far enough apart to tell at a glance on a small screen.
constexpr double kFloor = 35.0;

double DeltaE(const Rgb& a, const Rgb& b, const Matrix& eye) {
    return testsupport::DeltaE(testsupport::SeenLab(a, eye), testsupport::SeenLab(b, eye));
}

Rgb Of(const engine::Color& c) {
    return {c.r, c.g, c.b};
}

Rgb Of(std::uint32_t hex) {
    return {((hex >> 16) & 0xff) / 255.0, ((hex >> 8) & 0xff) / 255.0, (hex & 0xff) / 255.0};
}

// The smallest ΔE, through each eye, between a theme's road and its signals and between any two
// signals.
double Closest(int theme, ColourVision vision, const std::vector<const Matrix*>& eyes) {
    const ThemePalette colours = ThemePalette::Of(static_cast<RoadSkin>(theme), vision);
    const Rgb road = Of(kRoadSurfaceColours[theme - 1]);
    const std::array<Rgb, 3> signals = {Of(colours.block), Of(colours.speedPad), Of(colours.gold)};
    double closest = 1e9;
    for (const Matrix* eye : eyes) {
        for (std::size_t i = 0; i < signals.size(); ++i) {
            closest = std::min(closest, DeltaE(signals[i], road, *eye));
            for (std::size_t j = i + 1; j < signals.size(); ++j) {
                closest = std::min(closest, DeltaE(signals[i], signals[j], *eye));
            }
        }
    }
    return closest;
}

TEST(ColourVision, EachSettingKeepsTheSignalsApartFromTheRoadAndEachOtherForItsEyes) {
    struct Case {
        ColourVision vision;
        std::vector<const Matrix*> eyes;
    };
    const Case cases[] = {
        {ColourVision::RedGreen, {&kNormal, &kProtanopia, &kDeuteranopia}},
        {ColourVision::BlueYellow, {&kNormal, &kTritanopia}},
    };
    for (const Case& c : cases) {
        for (int theme = 1; theme <= RoadSkinCount; ++theme) {
            EXPECT_GE(Closest(theme, c.vision, c.eyes), kFloor)
                << "theme " << theme << ", setting " << static_cast<int>(c.vision);
        }
    }
    // The standard colours are for normal colour vision: there they hold, and through the
    // simulations some fall below the floor — the measure tells the cases apart.
    for (int theme = 1; theme <= RoadSkinCount; ++theme) {
        EXPECT_GE(Closest(theme, ColourVision::Standard, {&kNormal}), kFloor) << "theme " << theme;
    }
    double worst = 1e9;
    for (int theme = 1; theme <= RoadSkinCount; ++theme) {
        worst = std::min(
            worst, Closest(theme, ColourVision::Standard, {&kProtanopia, &kDeuteranopia, &kTritanopia}));
    }
    EXPECT_LT(worst, kFloor);
}

TEST(ColourVision, OnlyTheSignalsChangeAndAStoredNumberOutOfRangeIsTheStandardSet) {
    for (int theme = 1; theme <= RoadSkinCount; ++theme) {
        const auto skin = static_cast<RoadSkin>(theme);
        const ThemePalette& standard = ThemePalette::Of(skin);
        for (ColourVision vision : {ColourVision::RedGreen, ColourVision::BlueYellow}) {
            const ThemePalette other = ThemePalette::Of(skin, vision);
            EXPECT_EQ(other.sky, standard.sky);
            EXPECT_EQ(other.ramp, standard.ramp);
            EXPECT_EQ(other.arrow, standard.arrow);
            EXPECT_NE(other.block, standard.block);
        }
        EXPECT_EQ(ThemePalette::Of(skin, ColourVision::Standard).block, standard.block);
    }
    EXPECT_EQ(ColourVisionFrom(2), ColourVision::BlueYellow);
    EXPECT_EQ(ColourVisionFrom(-1), ColourVision::Standard);
    EXPECT_EQ(ColourVisionFrom(3), ColourVision::Standard);
}

} // namespace
