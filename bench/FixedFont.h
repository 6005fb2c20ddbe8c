#pragma once
// A font with fixed metrics for the UI benches, so they measure layout and gathering, not a
// rasteriser: Latin glyphs 0.6 of the size wide, CJK ones a full size.

#include "engine/ui/FontSource.h"

namespace bench {

class FixedFont : public engine::FontSource {
public:
    bool IsReady() const override { return true; }
    std::optional<engine::FontMetrics> Metrics(const engine::FontStyle& style) override {
        const auto s = static_cast<float>(style.pixelSize);
        return engine::FontMetrics{s, -0.25f * s, 1.2f * s};
    }
    std::optional<engine::GlyphMetrics> Glyph(char32_t c, const engine::FontStyle& style) override {
        const int size = style.pixelSize;
        const float advance = (c >= 0x2E80 ? 1.0f : 0.6f) * static_cast<float>(size);
        return engine::GlyphMetrics{advance, size / 2, size, static_cast<float>(size)};
    }
    bool Rasterize(char32_t, const engine::FontStyle&, engine::GlyphBitmap&) override { return false; }
};

} // namespace bench
