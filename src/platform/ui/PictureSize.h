#pragma once
// The pixel size of a PNG by resource path, read from its header (no decoding, no window).

#include <glm/glm.hpp>

#include <optional>
#include <string_view>

namespace engine {

class Resources;

// Nothing when the file is missing or is not a PNG.
std::optional<glm::ivec2> PictureSize(const Resources& resources, std::string_view path);

} // namespace engine
