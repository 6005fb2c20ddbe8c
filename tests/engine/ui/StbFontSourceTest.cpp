// The browser's stb_truetype font source over the same faces as the desktop: Latin, Chinese and
// Japanese glyphs, each script in its own forms, bold headings, missing faces and families logged.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "backends/web/StbFontSource.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/TextLayout.h"

namespace {

using engine::FontRole;
using engine::FontStyle;
using engine::GlyphBitmap;
using engine::TextLanguage;

// Adds up the coverage values, so heavier strokes raise the result and an empty bitmap gives 0.
long Ink(const GlyphBitmap& b) {
    long sum = 0;
    for (auto v : b.coverage) {
        sum += v;
    }
    return sum;
}

TEST(StbFontSource, DefaultChainDrawsLatinChineseAndJapaneseAtTheAskedSize) {
    auto font = engine::StbFontSource::CreateDefault(engine::Resources::Global());
    // One CJK glyph serves as the probe: without a face that has it, the loop below would fail
    // instead of skipping.
    if (!font->Glyph(U'开', FontStyle{24}).has_value()) {
        GTEST_SKIP() << "the Debian fonts are not installed";
    }
    for (char32_t c : {U'A', U'é', U'开', U'始', U'ス', U'タ', U'ー', U'ト'}) {
        const auto g = font->Glyph(c, FontStyle{24});
        ASSERT_TRUE(g.has_value()) << static_cast<unsigned>(c);
        EXPECT_GT(g->advance, 0.0f);
        GlyphBitmap bitmap;
        ASSERT_TRUE(font->Rasterize(c, FontStyle{24}, bitmap));
        // Metrics and bitmap come from separate calls and must agree, or a box laid out from one
        // would not fit the pixels of the other.
        EXPECT_EQ(bitmap.width, g->boxWidth);
        EXPECT_EQ(bitmap.height, g->boxHeight);
        EXPECT_GT(Ink(bitmap), 0);
        // The box sits on the baseline within the line.
        EXPECT_GT(g->top, 0.0f);
        EXPECT_LE(g->top, font->Metrics(FontStyle{24})->ascent + 2.0f);
    }
    // A space advances but draws nothing; a letter grows with the pixel size.
    EXPECT_EQ(font->Glyph(U' ', FontStyle{24})->boxWidth, 0);
    EXPECT_GT(font->Glyph(U' ', FontStyle{24})->advance, 0.0f);
    // The margin asks for real scaling, not rounding: an H 17 rows high at 24 would be about 34 at
    // 48, which is 17 more.
    EXPECT_GT(font->Glyph(U'H', FontStyle{48})->boxHeight, font->Glyph(U'H', FontStyle{24})->boxHeight + 8);
    const auto metrics = font->Metrics(FontStyle{24});
    ASSERT_TRUE(metrics.has_value());
    EXPECT_GT(metrics->ascent, 0.0f);
    EXPECT_LT(metrics->descent, 0.0f);
    // Descent is negative, so subtracting it adds the part below the baseline: 12 and -4 make 16.
    EXPECT_GE(metrics->lineHeight, metrics->ascent - metrics->descent);
    // CJK text wraps by characters.
    engine::TextSettings s;
    s.fontSize = 24;
    // At about 24 wide each, two characters take 48 of the 60 and a third would need 72, so the
    // line must break.
    s.size = {60, 200};
    const auto r = engine::TextLayout::Build("开始游戏", *font, s);
    EXPECT_GE(r.lineWidths.size(), 2u);
    EXPECT_EQ(r.glyphs.size(), 4u);
}

TEST(StbFontSource, ChineseAndJapaneseTakeTheirOwnFormsAndHeadingsTheBoldWeight) {
    auto font = engine::StbFontSource::CreateDefault(engine::Resources::Global());
    // The two styles differ in language alone, so a difference in the pixels can only come from
    // that.
    const FontStyle zh{48, FontRole::Body, TextLanguage::Chinese};
    const FontStyle ja{48, FontRole::Body, TextLanguage::Japanese};
    if (!font->Glyph(U'骨', zh).has_value()) {
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    }
    // 骨, 角 and 今 take different forms in the two scripts.
    for (char32_t c : {U'骨', U'角', U'今'}) {
        GlyphBitmap a;
        GlyphBitmap b;
        ASSERT_TRUE(font->Rasterize(c, zh, a));
        ASSERT_TRUE(font->Rasterize(c, ja, b));
        int differing = 0;
        if (a.width == b.width && a.height == b.height) {
            for (size_t i = 0; i < a.coverage.size(); ++i) {
                differing += std::abs(a.coverage[i] - b.coverage[i]) > 128 ? 1 : 0;
            }
        } else {
            // Boxes of different size cannot be compared index by index; they count as different,
            // with a value well past the threshold of 20.
            differing = 1000;
        }
        EXPECT_GT(differing, 20) << static_cast<unsigned>(c);
    }
    GlyphBitmap regular;
    GlyphBitmap bold;
    ASSERT_TRUE(font->Rasterize(U'骨', FontStyle{24, FontRole::Body, TextLanguage::Japanese}, regular));
    ASSERT_TRUE(font->Rasterize(U'骨', FontStyle{24, FontRole::Display, TextLanguage::Japanese}, bold));
    // The product is taken before the integer division: 1000 becomes 1100, whereas 11 / 10 on its
    // own would be 1.
    EXPECT_GT(Ink(bold), Ink(regular) * 11 / 10);
}

TEST(StbFontSource, MissingFilesAndFamiliesAreLoggedAndWithNoFaceNothingIsReady) {
    // Created before the source, so that messages from its constructor are captured too.
    engine::LogCapture log;
    engine::TtfChains chains;
    for (auto& roles : chains) {
        roles.fill({0, 1});
    }
    const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    // Neither entry can give a face, whether or not the Noto file is installed: the first path
    // does not exist and the second names a family the collection lacks.
    engine::StbFontSource none({{{"/nonexistent/A.ttf"}, ""}, {{cjk}, "No Such Family"}}, chains);
    EXPECT_FALSE(none.IsReady());
    EXPECT_FALSE(none.Metrics(FontStyle{20}).has_value());
    EXPECT_FALSE(none.Glyph(U'a', FontStyle{20}).has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Font not found: /nonexistent/A.ttf"));
    if (std::filesystem::exists(cjk)) {
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Font not found: No Such Family in " + cjk));
    }
}

} // namespace
