#pragma once
// The pixel size of a PNG by resource path, read from its header (no decoding, no window).

#include <glm/glm.hpp>

#include <optional>
#include <string_view>

namespace engine {

class Resources;

// Nothing when the file is missing or is not a PNG. A picture still on its way (engine/LaterAssets.h)
// has its size from the index the page's first package carries ("PictureSizes": {"UI/Flag/12":
// [w, h], ...}), so a screen lays it out at its size before it comes.
std::optional<glm::ivec2> PictureSize(const Resources& resources, std::string_view path);

// A nine-slice picture's borders in picture pixels (left, bottom, right, top), from the
// "<path>.slice.json" beside it ({"border": [l, b, r, t]}). Nothing when there is no such file or
// it is malformed (then with *error).
std::optional<glm::vec4> PictureSliceBorder(const Resources& resources, std::string_view path,
                                            std::string* error = nullptr);

} // namespace engine
