/*
 * Turns glyphs into regions of shared textures, doing the costly work once for each combination of
 * style, code point and outline. Get looks in its map first; on a miss it rasterises, grows the
 * coverage for an outline, has Place reserve a rectangle and uploads the pixels there. Nothing is
 * evicted: pages and entries live as long as the atlas, so the texture names and coordinates
 * handed out stay valid until its destructor, which needs the context to be current.
 */
#include "backends/gl/GlyphAtlas.h"

#include "backends/gl/GlApi.h"

#include <algorithm>
#include <cstdint>

#include "engine/ui/FontSource.h"

namespace engine {

GlyphAtlas::~GlyphAtlas() {
    for (Page& p : pages_) {
        glDeleteTextures(1, &p.texture);
    }
}

// Reserves a rectangle on the newest page and opens another page when it does not fit; older pages
// are not tried again. The pointer given back goes into pages_, so it holds only until the next
// page is added.
bool GlyphAtlas::Place(int width, int height, Page*& page, int& x, int& y) {
    constexpr int kGap = 1; // keeps linear filtering from bleeding between glyphs
    // The gap counts against the page as well, so the largest glyph that fits is 511 by 511.
    if (width + kGap > kPageSize || height + kGap > kPageSize) {
        return false;
    }
    if (!pages_.empty()) {
        Page& p = pages_.back();
        // With the cursor at 500, a glyph 20 wide needs 521 columns, so it starts a new shelf
        // above the tallest glyph of this one.
        if (p.cursorX + width + kGap > kPageSize) { // next shelf
            p.shelfY += p.shelfHeight;
            p.shelfHeight = 0;
            p.cursorX = 0;
        }
        if (p.shelfY + height + kGap <= kPageSize) {
            page = &p;
            x = p.cursorX;
            y = p.shelfY;
            p.cursorX += width + kGap;
            p.shelfHeight = std::max(p.shelfHeight, height + kGap);
            return true;
        }
    }
    Page fresh;
    glGenTextures(1, &fresh.texture);
    glBindTexture(GL_TEXTURE_2D, fresh.texture);
    // Uploaded as zeros because storage made without data has undefined contents, and filtering at
    // a glyph's edge reads the gap beside it.
    const std::vector<std::uint8_t> clear(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pages_.push_back(fresh);
    Page& p = pages_.back();
    page = &p;
    x = 0;
    y = 0;
    p.cursorX = width + kGap;
    p.shelfHeight = height + kGap;
    return true;
}

std::optional<GlyphAtlas::Entry> GlyphAtlas::Get(FontSource& font, char32_t codepoint, const FontStyle& style,
                                                 int outline) {
    const auto key = std::make_pair(style.Key(codepoint), outline);
    // A stored entry may be empty: failures are remembered too, so a glyph that cannot be drawn is
    // not rasterised again each frame.
    if (const auto it = entries_.find(key); it != entries_.end()) {
        return it->second;
    }
    std::optional<Entry> result;
    GlyphBitmap bitmap;
    Page* page = nullptr;
    int x = 0;
    int y = 0;
    const bool drawn = font.Rasterize(codepoint, style, bitmap);
    if (drawn && outline > 0) {
        bitmap = DilateCoverage(bitmap, outline);
    }
    // Place comes last in the condition, so a glyph without pixels takes no room and opens no
    // page.
    if (drawn && bitmap.width > 0 && bitmap.height > 0 && Place(bitmap.width, bitmap.height, page, x, y)) {
        // Coverage rows come from the top; the texture counts rows from the bottom.
        std::vector<std::uint8_t> rgba(static_cast<size_t>(bitmap.width) * bitmap.height * 4);
        for (int r = 0; r < bitmap.height; ++r) {
            for (int c = 0; c < bitmap.width; ++c) {
                // Flips the rows: in a glyph 10 high, coverage row 0 goes to texture row 9.
                std::uint8_t* px = &rgba[(static_cast<size_t>(bitmap.height - 1 - r) * bitmap.width + c) * 4];
                // White, premultiplied like every UI texture.
                px[0] = px[1] = px[2] = px[3] = bitmap.coverage[static_cast<size_t>(r) * bitmap.width + c];
            }
        }
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, bitmap.width, bitmap.height, GL_RGBA, GL_UNSIGNED_BYTE,
                        rgba.data());
        const auto size = static_cast<float>(kPageSize);
        // Page pixels to texture coordinates: a glyph 32 wide at x = 0 spans 0 to 32 / 512 =
        // 0.0625. The gap stays outside the region.
        result = Entry{page->texture, glm::vec2(x, y) / size,
                       glm::vec2(x + bitmap.width, y + bitmap.height) / size};
    }
    entries_.emplace(key, result);
    return result;
}

} // namespace engine
