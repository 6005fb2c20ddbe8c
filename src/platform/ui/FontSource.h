#pragma once
// Where text gets its glyphs: metrics for layout and coverage bitmaps for drawing, per code point
// and pixel size. The window build installs the SDL2_ttf source (platform/sdl/TtfFontSource.h),
// which picks each glyph from the first face of its chain that has it; headless runs may have
// none, and texts then lay out as empty.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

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

class FontSource {
public:
    virtual ~FontSource() = default;

    // False when no face could be opened.
    virtual bool IsReady() const = 0;
    virtual std::optional<FontMetrics> Metrics(int pixelSize) = 0;
    // Nothing when no face of the chain has the code point.
    virtual std::optional<GlyphMetrics> Glyph(char32_t codepoint, int pixelSize) = 0;
    virtual bool Rasterize(char32_t codepoint, int pixelSize, GlyphBitmap& out) = 0;

    // The source texts use; null until one is installed.
    static FontSource* Global();
    static void SetGlobal(std::unique_ptr<FontSource> source);
    // True once after each SetGlobal: texts use it to log a missing font only once.
    static bool FirstMissingReport();
};

} // namespace engine
