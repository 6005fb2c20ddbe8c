#pragma once
// A font with round numbers: Latin glyphs advance 10, CJK ones 20; every drawn glyph is an
// 8 × 12 box reaching 12 above the baseline; lines are 18 apart. 'X' is missing from it.

#include "engine/ui/FontSource.h"

namespace uitest {

class FakeFont : public engine::FontSource {
public:
    bool IsReady() const override { return true; }
    std::optional<engine::FontMetrics> Metrics(const engine::FontStyle&) override {
        return engine::FontMetrics{12, -4, 18};
    }
    std::optional<engine::GlyphMetrics> Glyph(char32_t c, const engine::FontStyle&) override {
        if (c == U'X') {
            return std::nullopt;
        }
        engine::GlyphMetrics m;
        m.advance = c >= 0x2E80 ? 20.0f : 10.0f;
        if (c != U' ') {
            m.boxWidth = 8;
            m.boxHeight = 12;
            m.top = 12;
        }
        return m;
    }
    bool Rasterize(char32_t, const engine::FontStyle&, engine::GlyphBitmap& out) override {
        out.width = 8;
        out.height = 12;
        out.coverage.assign(96, 255);
        return true;
    }
};

} // namespace uitest
