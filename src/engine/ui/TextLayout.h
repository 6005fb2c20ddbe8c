#pragma once
// Places the glyphs of a text inside a rect: UTF-8 decoded, split at line breaks, wrapped by the
// language's line-breaking rules when wrapping is on (LineBreak.h), each line aligned and the
// block of lines aligned vertically. A text too big for its rect may shrink to fit or end with an
// ellipsis. Pure layout over a FontSource's metrics, so it runs without a window.

#include <glm/glm.hpp>

#include <string_view>
#include <vector>

#include "engine/ui/FontSource.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

// What a text does that does not fit its rect.
enum class TextOverflow : std::uint8_t {
    Overflow, // runs past the rect
    Shrink,   // the largest size from fontSize down to minFontSize that fits (lines and height)
    Ellipsis, // the lines that fit; the last one shown ends with "…"
};

struct TextSettings {
    int fontSize = 14;
    FontRole role = FontRole::Body;
    TextLanguage language = TextLanguage::English;
    glm::vec2 size{160.0f, 30.0f}; // the rect
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    TextOverflow overflow = TextOverflow::Overflow;
    int minFontSize = 0; // Shrink's floor; 0: half of fontSize

    FontStyle style(int pixelSize) const { return FontStyle{pixelSize, role, language}; }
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
    // The size the glyphs are at (below fontSize when the text shrank).
    int fontSize = 0;
    // Ellipsis: some of the text is not shown.
    bool truncated = false;
};

class TextLayout {
public:
    static TextLayoutResult Build(std::string_view utf8, FontSource& font, const TextSettings& settings);
};

} // namespace engine
