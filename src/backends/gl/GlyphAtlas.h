#pragma once
// Glyph bitmaps packed into GL textures, per font style, code point and outline width,
// rasterised once from a FontSource (an outline is the glyph's coverage grown by its width). Pages are 512 ×
// 512, filled in shelves; a full page starts a new one. The texture holds white with the glyph's coverage as
// alpha, rows from the bottom (v up like the pictures). Needs a current GL context. No GL header is included
// here.

#include <glm/glm.hpp>

#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "engine/ui/FontSource.h"

namespace engine {

class GlyphAtlas {
public:
    struct Entry {
        unsigned int texture = 0;
        glm::vec2 uvMin{0.0f}; // the glyph box's lower-left corner
        glm::vec2 uvMax{0.0f};
    };

    GlyphAtlas() = default;
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // Nothing for a glyph the font cannot draw (or one larger than a page).
    std::optional<Entry> Get(FontSource& font, char32_t codepoint, const FontStyle& style, int outline = 0);
    size_t pageCount() const { return pages_.size(); }

    static constexpr int kPageSize = 512;

private:
    struct Page {
        unsigned int texture = 0;
        int shelfY = 0;      // the current shelf's bottom row
        int shelfHeight = 0; // its height so far
        int cursorX = 0;
    };
    bool Place(int width, int height, Page*& page, int& x, int& y);

    std::vector<Page> pages_;
    std::map<std::pair<std::uint64_t, int>, std::optional<Entry>> entries_;
};

} // namespace engine
