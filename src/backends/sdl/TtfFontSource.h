#pragma once
// Glyphs from TrueType / OpenType faces through SDL2_ttf (no window needed). Each language and
// font role has a chain of faces: a glyph comes from the first face of the chain that has it.
// The default chains: Noto Sans for Latin text, Noto Sans CJK with its SC face for Chinese and
// its JP face for Japanese (the same code points take each script's own forms), Comfortaa Bold
// and Noto Sans CJK Bold for the display role, and Droid Sans Fallback last. A face inside a
// collection (.ttc) is found by its family name, never by a fixed index. Glyph bitmaps and
// metrics are made once per code point and style. A face that cannot be found logs one error
// line; with none the source is not ready. The faces and chains are in platform/ui/FontFaces.h.
// No SDL header is included here.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/FontFaces.h"

namespace engine {

class Resources;

class TtfFontSource : public FontSource {
public:
    TtfFontSource(const std::vector<TtfFace>& faces, const TtfChains& chains);
    // One chain of these faces, in this order, for every language and role.
    explicit TtfFontSource(const std::vector<std::vector<std::string>>& faceCandidates);
    ~TtfFontSource() override;
    TtfFontSource(const TtfFontSource&) = delete;
    TtfFontSource& operator=(const TtfFontSource&) = delete;

    // The default faces and chains (DefaultFontFaces).
    static std::unique_ptr<TtfFontSource> CreateDefault(const Resources& resources);

    bool IsReady() const override { return !faces_.empty(); }
    std::optional<FontMetrics> Metrics(const FontStyle& style) override;
    std::optional<GlyphMetrics> Glyph(char32_t codepoint, const FontStyle& style) override;
    bool Rasterize(char32_t codepoint, const FontStyle& style, GlyphBitmap& out) override;

    struct OpenedFace {
        std::string path;
        long index = 0;     // the face inside its file
        std::string family; // as the face names itself
    };
    // The faces found, in the order they were given (missing ones left out).
    const std::vector<OpenedFace>& faces() const { return faces_; }
    // The family name of the face that draws the code point in that style; empty when none has it.
    std::string FamilyFor(char32_t codepoint, const FontStyle& style);

private:
    struct Entry {
        int face = -1; // index into faces_, -1 when no face has the code point
        GlyphMetrics metrics;
        GlyphBitmap bitmap;
    };
    struct Impl;
    Entry& Lookup(char32_t codepoint, const FontStyle& style);

    std::vector<OpenedFace> faces_;
    TtfChains chains_; // indices into faces_
    std::unique_ptr<Impl> impl_;
    std::map<std::uint64_t, Entry> glyphs_;
};

} // namespace engine
