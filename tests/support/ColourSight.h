#pragma once
// How a colour looks to an eye: the Machado 2009 simulations of protanopia, deuteranopia and
// tritanopia (severity 1, applied to linear RGB), and CIE L*a*b* (D65) with its ΔE, for the tests
// that check the race's signals against their road.

#include <algorithm>
#include <array>
#include <cmath>

namespace testsupport {

using EyeMatrix = std::array<std::array<double, 3>, 3>;
using LabColour = std::array<double, 3>;

inline constexpr EyeMatrix kNormalEye = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
inline constexpr EyeMatrix kProtanopia = {
    {{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}};
inline constexpr EyeMatrix kDeuteranopia = {
    {{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}};
inline constexpr EyeMatrix kTritanopia = {
    {{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}};

// An sRGB channel (0–1) made linear.
inline double LinearChannel(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// L*a*b* of an sRGB colour (channels 0–1) as the eye sees it.
inline LabColour SeenLab(const std::array<double, 3>& srgb, const EyeMatrix& eye) {
    const std::array<double, 3> lin = {LinearChannel(srgb[0]), LinearChannel(srgb[1]),
                                       LinearChannel(srgb[2])};
    std::array<double, 3> seen{};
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

inline double DeltaE(const LabColour& a, const LabColour& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

} // namespace testsupport
