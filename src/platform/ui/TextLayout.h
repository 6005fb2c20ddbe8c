#pragma once
// Places the glyphs of a text inside a rect: UTF-8 decoded, split at line breaks, wrapped at
// spaces (and between any two CJK characters, which have no spaces) when wrapping is on, each
// line aligned and the block of lines aligned vertically. Pure layout over a FontSource's
// metrics, so it runs without a window.

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

#include "platform/ui/FontSource.h"
#include "platform/ui/TextAnchor.h"

namespace engine {

struct TextSettings {
    int fontSize = 14;
    glm::vec2 size{160.0f, 30.0f}; // the rect
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
};

struct PlacedGlyph {
    char32_t codepoint = 0;
    // The glyph box, relative to the rect's lower-left corner, y up.
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    int line = 0;
};

struct TextLayoutResult {
    std::vector<PlacedGlyph> glyphs;
    std::vector<float> lineWidths;
    // The widest line and the height of all lines.
    glm::vec2 extent{0.0f};
};

class TextLayout {
public:
    static TextLayoutResult Build(std::string_view utf8, FontSource& font, const TextSettings& settings);
};

} // namespace engine
