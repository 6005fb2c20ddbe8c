// The SDL2_ttf font chain, without a window: Latin from the first face, Chinese and Japanese
// from the fallback, a missing face logged and skipped.

#include <gtest/gtest.h>

#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/sdl/TtfFontSource.h"
#include "platform/ui/TextLayout.h"
#include "support/SystemLeaks.h"

namespace {

TEST(TtfFontSource, DefaultChainHasLatinChineseAndJapaneseGlyphs) {
    testsupport::IgnoreSystemLeaks ignore;
    auto font = engine::TtfFontSource::CreateDefault(engine::Resources::Global());
    if (font->faces().size() < 2) {
        GTEST_SKIP() << "the Debian fonts are not installed";
    }
    for (char32_t c : {U'A', U'é', U'开', U'始', U'ス', U'タ', U'ー', U'ト'}) {
        const auto g = font->Glyph(c, 24);
        ASSERT_TRUE(g.has_value()) << static_cast<unsigned>(c);
        EXPECT_GT(g->advance, 0.0f);
        engine::GlyphBitmap bitmap;
        ASSERT_TRUE(font->Rasterize(c, 24, bitmap));
        EXPECT_EQ(bitmap.width, g->boxWidth);
        EXPECT_EQ(bitmap.height, g->boxHeight);
    }
    // A space advances but draws nothing.
    EXPECT_EQ(font->Glyph(U' ', 24)->boxWidth, 0);
    // A CJK line measures wider than the same number of Latin letters and wraps by characters.
    engine::TextSettings s;
    s.fontSize = 24;
    s.size = {60, 200};
    const auto r = engine::TextLayout::Build("开始游戏", *font, s);
    EXPECT_GE(r.lineWidths.size(), 2u);
    EXPECT_EQ(r.glyphs.size(), 4u);
}

TEST(TtfFontSource, MissingFacesAreLoggedAndWithNoneNothingIsReady) {
    testsupport::IgnoreSystemLeaks ignore;
    engine::LogCapture log;
    engine::TtfFontSource none({{"/nonexistent/A.ttf"}, {}});
    EXPECT_FALSE(none.IsReady());
    EXPECT_FALSE(none.Metrics(20).has_value());
    EXPECT_FALSE(none.Glyph(U'a', 20).has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Font not found: /nonexistent/A.ttf"));
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

} // namespace
