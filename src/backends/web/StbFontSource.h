#pragma once
// Glyphs from TrueType / OpenType faces (CFF outlines too) through stb_truetype, for the browser:
// the same faces and chains as the desktop (platform/ui/FontFaces.h). A glyph comes from the first
// face of the style's chain that has it; a face inside a collection is found by its family name.
// Metrics are made once per code point and style; bitmaps when asked. A face that cannot be found
// logs one error line; with none the source is not ready.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/FontFaces.h"

namespace engine {

class Resources;

class StbFontSource final : public FontSource {
public:
    StbFontSource(const std::vector<TtfFace>& faces, const TtfChains& chains);
    ~StbFontSource() override;
    // The default faces and chains (DefaultFontFaces).
    static std::unique_ptr<StbFontSource> CreateDefault(const Resources& resources);
    StbFontSource(const StbFontSource&) = delete;
    StbFontSource& operator=(const StbFontSource&) = delete;

    bool IsReady() const override { return !faces_.empty(); }
    std::optional<FontMetrics> Metrics(const FontStyle& style) override;
    std::optional<GlyphMetrics> Glyph(char32_t codepoint, const FontStyle& style) override;
    bool Rasterize(char32_t codepoint, const FontStyle& style, GlyphBitmap& out) override;

private:
    struct Face;
    struct Entry {
        int face = -1; // index into faces_, -1 when no face has the code point
        int glyph = 0;
        GlyphMetrics metrics;
        int left = 0; // the bitmap's columns left of the glyph's box (its origin inside the cell)
    };
    const Entry& Lookup(char32_t codepoint, const FontStyle& style);
    const std::vector<int>& Chain(const FontStyle& style) const;

    std::vector<std::unique_ptr<Face>> faces_;
    TtfChains chains_;
    std::map<std::uint64_t, Entry> glyphs_;
};

} // namespace engine
