#pragma once
// Where a block sits inside a rect: text inside its label, children inside a layout group.

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// 0 left / bottom, 0.5 centre, 1 right / top.
inline float AnchorX(TextAnchor a) {
    return static_cast<float>(static_cast<int>(a) % 3) * 0.5f;
}
inline float AnchorY(TextAnchor a) {
    const int row = static_cast<int>(a) / 3; // 0 upper, 1 middle, 2 lower
    return 1.0f - 0.5f * static_cast<float>(row);
}

} // namespace engine
