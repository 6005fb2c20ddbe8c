#pragma once
// Where text gets its glyphs: metrics for layout and coverage bitmaps for drawing, per code point
// and font style (pixel size, role, language). The window build installs the SDL2_ttf source
// (platform/sdl/TtfFontSource.h), which picks each glyph from the first face of the style's chain
// that has it; headless runs may have none, and texts then lay out as empty.
//
// The language is part of the style because Chinese and Japanese draw many of the same code
// points in different forms (骨, 角, 今): a text asks for the language in use (TextLanguage.h), and
// a language change makes every text ask for the other language's faces at its next draw.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/ui/TextLanguage.h"

namespace engine {

// Body: the reading face. Display: the rounded bold face of headings and buttons.
enum class FontRole : std::uint8_t { Body = 0, Display = 1 };
inline constexpr int kFontRoleCount = 2;

struct FontStyle {
    int pixelSize = 14;
    FontRole role = FontRole::Body;
    TextLanguage language = TextLanguage::English;

    // One number per style and code point, for glyph caches.
    std::uint64_t Key(char32_t codepoint) const {
        return (static_cast<std::uint64_t>(pixelSize & 0xFFFF) << 40) |
               (static_cast<std::uint64_t>(role) << 36) | (static_cast<std::uint64_t>(language) << 32) |
               static_cast<std::uint64_t>(codepoint);
    }
};

struct FontMetrics {
    float ascent = 0.0f;     // baseline to the top of the line
    float descent = 0.0f;    // baseline to the bottom of the line (negative)
    float lineHeight = 0.0f; // baseline to baseline
};

// A glyph's box: its bitmap is boxWidth × boxHeight pixels whose top-left corner is `top` above
// the baseline at the pen position; the pen then moves on by `advance`.
struct GlyphMetrics {
    float advance = 0.0f;
    int boxWidth = 0;
    int boxHeight = 0;
    float top = 0.0f;
};

struct GlyphBitmap {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage; // rows from the top, 0 transparent … 255 opaque
};

// The glyph's outline shape for outlined text: the coverage grown by `radius` pixels on every
// side (the bitmap is 2 × radius wider and taller, centred on the glyph), with a soft edge.
GlyphBitmap DilateCoverage(const GlyphBitmap& glyph, int radius);

class FontSource {
public:
    virtual ~FontSource() = default;

    // False when no face could be opened.
    virtual bool IsReady() const = 0;
    virtual std::optional<FontMetrics> Metrics(const FontStyle& style) = 0;
    // Nothing when no face of the style's chain has the code point.
    virtual std::optional<GlyphMetrics> Glyph(char32_t codepoint, const FontStyle& style) = 0;
    virtual bool Rasterize(char32_t codepoint, const FontStyle& style, GlyphBitmap& out) = 0;

    // The source texts use; null until one is installed.
    static FontSource* Global();
    static void SetGlobal(std::unique_ptr<FontSource> source);
    // True once after each SetGlobal: texts use it to log a missing font only once.
    static bool FirstMissingReport();
    // Counts SetGlobal calls, so a layout made with an earlier source is never taken for current.
    static unsigned Generation();
};

} // namespace engine
