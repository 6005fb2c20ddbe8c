// The SDL2_ttf font chains, without a window: Latin, Chinese and Japanese glyphs, each script in
// its own face and forms, the display role's faces, the pixel size, missing faces logged.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "backends/sdl/TtfFontSource.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/ui/TextLayout.h"
#include "support/SystemLeaks.h"

namespace {

TEST(TtfFontSource, DefaultChainHasLatinChineseAndJapaneseGlyphs) {
    // Declared first and so destroyed last: the font's destructor still runs within its lifetime.
    testsupport::IgnoreSystemLeaks ignore;
    auto font = engine::TtfFontSource::CreateDefault(engine::Resources::Global());
    // Only faces that were opened are listed, so fewer than two means that Latin and CJK cannot
    // both be served by faces of their own.
    if (font->faces().size() < 2) {
        GTEST_SKIP() << "the Debian fonts are not installed";
    }
    for (char32_t c : {U'A', U'é', U'开', U'始', U'ス', U'タ', U'ー', U'ト'}) {
        const auto g = font->Glyph(c, engine::FontStyle{24});
        ASSERT_TRUE(g.has_value()) << static_cast<unsigned>(c);
        EXPECT_GT(g->advance, 0.0f);
        engine::GlyphBitmap bitmap;
        // The metrics promise a box and the bitmap has to fill exactly that box, so both calls use
        // the same character and style.
        ASSERT_TRUE(font->Rasterize(c, engine::FontStyle{24}, bitmap));
        EXPECT_EQ(bitmap.width, g->boxWidth);
        EXPECT_EQ(bitmap.height, g->boxHeight);
    }
    // A space advances but draws nothing.
    EXPECT_EQ(font->Glyph(U' ', engine::FontStyle{24})->boxWidth, 0);
    // A CJK line measures wider than the same number of Latin letters and wraps by characters.
    engine::TextSettings s;
    s.fontSize = 24;
    s.size = {60, 200};
    const auto r = engine::TextLayout::Build("开始游戏", *font, s);
    EXPECT_GE(r.lineWidths.size(), 2u);
    // Wrapping may only move characters to another line: all four must still be there, with none
    // dropped at the break.
    EXPECT_EQ(r.glyphs.size(), 4u);
}

TEST(TtfFontSource, MissingFacesAreLoggedAndWithNoneNothingIsReady) {
    testsupport::IgnoreSystemLeaks ignore;
    engine::LogCapture log;
    // Two faces are asked for: one whose only path does not exist, and one with an empty entry.
    engine::TtfFontSource none({{"/nonexistent/A.ttf"}, {}});
    EXPECT_FALSE(none.IsReady());
    EXPECT_FALSE(none.Metrics(engine::FontStyle{20}).has_value());
    EXPECT_FALSE(none.Glyph(U'a', engine::FontStyle{20}).has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Font not found: /nonexistent/A.ttf"));
    // One error for each of the two faces, the empty one included; the failed metrics and glyph
    // requests above add none.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2u);
}

} // namespace

namespace {

using engine::FontRole;
using engine::FontStyle;
using engine::TextLanguage;

TEST(TtfFontSource, JapaneseAndChineseTakeTheirOwnFacesAndGlyphForms) {
    testsupport::IgnoreSystemLeaks ignore;
    auto font = engine::TtfFontSource::CreateDefault(engine::Resources::Global());
    const FontStyle zh{48, FontRole::Body, TextLanguage::Chinese};
    const FontStyle ja{48, FontRole::Body, TextLanguage::Japanese};
    // The check needs the exact family for both languages, so a machine where either falls back to
    // another face skips the test instead of failing it.
    if (font->FamilyFor(U'骨', zh) != "Noto Sans CJK SC" ||
        font->FamilyFor(U'骨', ja) != "Noto Sans CJK JP") {
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    }
    // 骨, 角 and 今 take different forms in the two scripts.
    for (char32_t c : {U'骨', U'角', U'今'}) {
        engine::GlyphBitmap a;
        engine::GlyphBitmap b;
        ASSERT_TRUE(font->Rasterize(c, zh, a));
        ASSERT_TRUE(font->Rasterize(c, ja, b));
        // The loop below reads both bitmaps with one index, so equal sizes must be settled first;
        // a mismatch ends the test before b could be read past its end.
        ASSERT_EQ(a.width, b.width);
        ASSERT_EQ(a.height, b.height);
        int differing = 0;
        for (size_t i = 0; i < a.coverage.size(); ++i) {
            // Only a change of more than half the coverage range counts, which leaves out faint
            // differences at the edges: 200 against 60 counts, 180 against 60 does not.
            differing += std::abs(a.coverage[i] - b.coverage[i]) > 128 ? 1 : 0;
        }
        EXPECT_GT(differing, 20) << static_cast<unsigned>(c);
    }
    // Latin text in English comes from the Latin face, headings from the rounded bold one;
    // Chinese and Japanese headings from the bold weight of their own face.
    EXPECT_EQ(font->FamilyFor(U'A', FontStyle{24, FontRole::Body, TextLanguage::English}), "Noto Sans");
    EXPECT_EQ(font->FamilyFor(U'A', FontStyle{24, FontRole::Display, TextLanguage::English}), "Comfortaa");
    // The face is chosen for each character, not just for the style: the same English heading
    // style that gives Comfortaa for A must go on to a CJK face here.
    EXPECT_EQ(font->FamilyFor(U'开', FontStyle{24, FontRole::Display, TextLanguage::English}),
              "Noto Sans CJK SC");
    // Body and heading report the same family name, so this cannot tell the weights apart; the ink
    // comparison below does that.
    EXPECT_EQ(font->FamilyFor(U'骨', FontStyle{24, FontRole::Display, TextLanguage::Japanese}),
              "Noto Sans CJK JP");
    engine::GlyphBitmap regular;
    engine::GlyphBitmap bold;
    ASSERT_TRUE(font->Rasterize(U'骨', FontStyle{24, FontRole::Body, TextLanguage::Japanese}, regular));
    ASSERT_TRUE(font->Rasterize(U'骨', FontStyle{24, FontRole::Display, TextLanguage::Japanese}, bold));
    auto ink = [](const engine::GlyphBitmap& b) {
        long sum = 0;
        for (auto v : b.coverage) {
            sum += v;
        }
        return sum;
    };
    EXPECT_GT(ink(bold), ink(regular) * 11 / 10);
}

TEST(TtfFontSource, GlyphsAreRasterisedAtTheAskedPixelSizeAsOftenAsAsked) {
    testsupport::IgnoreSystemLeaks ignore;
    auto font = engine::TtfFontSource::CreateDefault(engine::Resources::Global());
    if (!font->IsReady()) {
        GTEST_SKIP() << "no fonts installed";
    }
    const auto small = font->Metrics(FontStyle{16});
    const auto large = font->Metrics(FontStyle{48});
    // Both optionals are checked before they are dereferenced for the ratio.
    ASSERT_TRUE(small && large);
    // 48 / 16 is 3, and the tolerance absorbs line heights rounded to whole pixels: 65 over 22
    // gives 2.95.
    EXPECT_NEAR(large->lineHeight / small->lineHeight, 3.0f, 0.25f);
    engine::GlyphBitmap s;
    engine::GlyphBitmap l;
    ASSERT_TRUE(font->Rasterize(U'H', FontStyle{16}, s));
    ASSERT_TRUE(font->Rasterize(U'H', FontStyle{48}, l));
    EXPECT_NEAR(static_cast<float>(l.height) / static_cast<float>(s.height), 3.0f, 0.3f);
    // Asked again (a second atlas), the glyph is drawn again the same.
    engine::GlyphBitmap again;
    // The size 48 glyph was drawn in between, so this also shows that a request does not leave its
    // size behind for the next one.
    ASSERT_TRUE(font->Rasterize(U'H', FontStyle{16}, again));
    EXPECT_EQ(again.coverage, s.coverage);
}

TEST(TtfFontSource, AFaceMissingFromACollectionIsLoggedByItsFamily) {
    testsupport::IgnoreSystemLeaks ignore;
    const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    if (!std::filesystem::exists(cjk)) {
        GTEST_SKIP() << "fonts-noto-cjk is not installed";
    }
    engine::LogCapture log;
    engine::TtfChains chains;
    for (auto& roles : chains) {
        // Every chain tries entry 0 and then entry 1 of the face list passed to the constructor,
        // whatever the language or role.
        roles.fill({0, 1});
    }
    engine::TtfFontSource font({{{cjk}, "No Such Family"}, {{cjk}, "Noto Sans CJK KR"}}, chains);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Font not found: No Such Family in " + cjk));
    // The face that failed leaves no gap: the Korean one, second in the list passed in, is now at
    // index 0, and the chains must still lead to it.
    ASSERT_EQ(font.faces().size(), 1u);
    EXPECT_EQ(font.faces()[0].family, "Noto Sans CJK KR");
    // The language picks a chain but does not filter its faces, so Japanese text takes the Korean
    // face when that is the only one left.
    EXPECT_EQ(font.FamilyFor(U'骨', FontStyle{20, FontRole::Body, TextLanguage::Japanese}),
              "Noto Sans CJK KR");
}

} // namespace
