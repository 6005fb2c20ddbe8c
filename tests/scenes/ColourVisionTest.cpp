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
#include "track/RoadSurface.h"

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;
using Rgb = std::array<double, 3>;

constexpr Matrix kNormal = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
constexpr Matrix kProtanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
constexpr Matrix kDeuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// Far enough apart to tell at a glance on a small screen.
constexpr double kFloor = 35.0;

double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// CIE L*a*b* (D65) of an sRGB colour as the simulated eye sees it.
Rgb Lab(const Rgb& srgb, const Matrix& eye) {
    Rgb lin{};
    for (int i = 0; i < 3; ++i) {
        lin[i] = Linear(srgb[i]);
    }
    Rgb seen{};
    for (int i = 0; i < 3; ++i) {
        seen[i] = std::clamp(eye[i][0] * lin[0] + eye[i][1] * lin[1] + eye[i][2] * lin[2], 0.0, 1.0);
    }
    const double x = (0.4124 * seen[0] + 0.3576 * seen[1] + 0.1805 * seen[2]) / 0.95047;
    const double y = 0.2126 * seen[0] + 0.7152 * seen[1] + 0.0722 * seen[2];
    const double z = (0.0193 * seen[0] + 0.1192 * seen[1] + 0.9505 * seen[2]) / 1.08883;
    const auto f = [](double t) {
        return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0;
    };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double DeltaE(const Rgb& a, const Rgb& b, const Matrix& eye) {
    const Rgb la = Lab(a, eye);
    const Rgb lb = Lab(b, eye);
    return std::hypot(la[0] - lb[0], la[1] - lb[1], la[2] - lb[2]);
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
