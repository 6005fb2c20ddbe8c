#pragma once
// Glyphs from TrueType faces through SDL2_ttf (no window needed). A chain of faces: each glyph
// comes from the first face that has it, so Latin text uses DejaVu Sans and Chinese and Japanese
// fall back to Droid Sans Fallback. Glyph bitmaps and metrics are made once per code point and
// size. A face that cannot be opened logs one error line; with none the source is not ready.
// No SDL header is included here.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/FontSource.h"

namespace engine {

class Resources;

class TtfFontSource : public FontSource {
public:
    // Each face is the first file of its candidates that exists.
    explicit TtfFontSource(const std::vector<std::vector<std::string>>& faceCandidates);
    ~TtfFontSource() override;
    TtfFontSource(const TtfFontSource&) = delete;
    TtfFontSource& operator=(const TtfFontSource&) = delete;

    // DejaVu Sans, then Droid Sans Fallback: from the assets' Fonts/ folder, else where Debian's
    // fonts-dejavu-core and fonts-droid-fallback put them.
    static std::unique_ptr<TtfFontSource> CreateDefault(const Resources& resources);

    bool IsReady() const override { return !paths_.empty(); }
    std::optional<FontMetrics> Metrics(int pixelSize) override;
    std::optional<GlyphMetrics> Glyph(char32_t codepoint, int pixelSize) override;
    bool Rasterize(char32_t codepoint, int pixelSize, GlyphBitmap& out) override;

    // The files in use, in fallback order.
    const std::vector<std::string>& faces() const { return paths_; }

private:
    struct Entry {
        bool found = false;
        GlyphMetrics metrics;
        GlyphBitmap bitmap;
    };
    struct Impl;
    const Entry& Lookup(char32_t codepoint, int pixelSize);

    std::vector<std::string> paths_;
    std::unique_ptr<Impl> impl_;
    std::map<std::pair<int, char32_t>, Entry> glyphs_;
};

} // namespace engine
