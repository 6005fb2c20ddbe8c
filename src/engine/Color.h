/*
 * A plain value type for colours, with arithmetic that treats alpha like the other channels.
 */
#pragma once
// An RGBA colour with float channels in [0, 1], as the UI and materials use it.

namespace engine {

struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

    // Sums are not clamped: White plus White has 2 in every channel, so a caller that needs [0, 1]
    // must limit the result.
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    // Alpha is scaled too; White times 0.5 is half transparent. Use WithAlpha to set the alpha
    // alone.
    friend constexpr Color operator*(const Color& x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace engine
