#pragma once
// The strips of a portrait screen the adverts own, in units of the 1080-wide portrait canvas
// (matched by width), measured up from the bottom edge: the banner across the bottom and the
// native slot in a band right above it. No control and no text of ours goes there; the screens
// that show the native slot (the result boxes, the wheel, the 1002 offer, and the vote box that
// opens over a result box) centre their card in the room above both bands.

#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace adbands {

inline constexpr float kCanvasWidth = 1080.0f;
// The banner: a strip across the bottom, about as tall as a phone's 50 dp banner.
inline constexpr float kBannerHeight = 120.0f;
// The native slot: a small native template (about 100 dp on a phone), full width, on the banner.
inline constexpr float kNativeHeight = 300.0f;
inline constexpr float kNativeBottom = kBannerHeight;
inline constexpr float kNativeTop = kNativeBottom + kNativeHeight;
// How far a pop-up that meets the native slot sits above the canvas middle: its card (title plate
// included) then centres in the room between the bands and the top, slightly above the middle
// of the screen when the slot is hidden, where a card looks centred.
inline constexpr float kPopupLift = 160.0f;
// The tallest such card (without its title plate, which stands 100 units above it) on a
// 1080 × 1920 screen: 30 units clear of the native band and of the top edge.
inline constexpr float kPopupMaxHeight = 1340.0f;

// The bands on a screen of this size, in screen pixels (origin bottom-left), as a canvas
// matched by width places them.
inline engine::Rect BannerRect(glm::vec2 screen) {
    const float scale = screen.x / kCanvasWidth;
    return {0.0f, 0.0f, screen.x, kBannerHeight * scale};
}
inline engine::Rect NativeRect(glm::vec2 screen) {
    const float scale = screen.x / kCanvasWidth;
    return {0.0f, kNativeBottom * scale, screen.x, kNativeHeight * scale};
}

} // namespace adbands
