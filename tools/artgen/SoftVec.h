#pragma once
// The small vector and colour types of the art tool's software renderers (the balls' icons and the
// road pictures): a 3D vector with the operations they use, and an RGB colour with its mix.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace art {

struct V3 {
    float x, y, z;
};

inline V3 operator+(V3 a, V3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline V3 operator-(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline V3 operator*(V3 a, float k) {
    return {a.x * k, a.y * k, a.z * k};
}
inline float Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline V3 Norm(V3 a) {
    return a * (1.0f / std::sqrt(Dot(a, a)));
}

struct Rgb {
    float r, g, b;
};

// 0xRRGGBB, each channel 0–1.
constexpr Rgb Hex(std::uint32_t v) {
    return {static_cast<float>((v >> 16) & 0xff) / 255.0f, static_cast<float>((v >> 8) & 0xff) / 255.0f,
            static_cast<float>(v & 0xff) / 255.0f};
}
inline Rgb Mix(Rgb a, Rgb b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

} // namespace art
