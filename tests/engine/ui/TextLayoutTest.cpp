// Text layout over a font with round numbers: wrapping, hard breaks, CJK breaks, alignment, and
// UTF-8 decoding of good and broken bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeFont.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Utf8.h"

namespace {

using engine::TextAnchor;

std::vector<std::u32string> Lines(const engine::TextLayoutResult& r) {
    std::vector<std::u32string> out(r.lineWidths.size());
    for (const auto& g : r.glyphs) {
        out[static_cast<size_t>(g.line)].push_back(g.codepoint);
    }
    return out;
}

TEST(TextLayout, WrapsAtSpacesBetweenCjkAndInsideOverlongWords) {
    uitest::FakeFont font;
    struct Case {
        const char* name;
        std::string text;
        float width;
        bool wrap;
        std::vector<std::u32string> lines; // drawn glyphs only: spaces have no box
        std::vector<float> widths;
    };
    const Case cases[] = {
        {"fits", "ab cd", 100, true, {U"abcd"}, {50}},
        {"breaks at the space", "ab cd", 40, true, {U"ab", U"cd"}, {20, 20}},
        {"no wrap runs on", "ab cd", 40, false, {U"abcd"}, {50}},
        {"hard break", "ab\ncd", 100, true, {U"ab", U"cd"}, {20, 20}},
        {"empty line kept", "a\n\nb", 100, true, {U"a", U"", U"b"}, {10, 0, 10}},
        {"overlong word breaks where it runs out", "abcdef", 35, true, {U"abc", U"def"}, {30, 30}},
        {"chinese breaks between characters", "你好世界", 50, true, {U"你好", U"世界"}, {40, 40}},
        {"latin word stays whole after cjk", "你好 ok", 55, true, {U"你好", U"ok"}, {40, 20}},
        {"missing glyph shows nothing", "aXb", 100, true, {U"ab"}, {20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TextSettings s;
        s.size = {c.width, 100};
        s.wrap = c.wrap;
        const auto r = engine::TextLayout::Build(c.text, font, s);
        EXPECT_EQ(Lines(r), c.lines);
        EXPECT_EQ(r.lineWidths, c.widths);
    }
}

TEST(TextLayout, AlignmentPlacesLinesAndTheBlockInTheRect) {
    uitest::FakeFont font;
    struct Case {
        TextAnchor alignment;
        float firstX, firstBoxBottom, secondX;
    };
    // Two lines ("abc", "a") in a 100 x 100 rect: the block is 18 + 12 + 4 = 34 high, the first
    // baseline 12 under its top, each box 12 high on the baseline.
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 88, 0},
        {TextAnchor::MiddleCenter, 35, 55, 45},
        {TextAnchor::LowerRight, 70, 22, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        engine::TextSettings s;
        s.size = {100, 100};
        s.alignment = c.alignment;
        const auto r = engine::TextLayout::Build("abc\na", font, s);
        ASSERT_EQ(r.glyphs.size(), 4u);
        EXPECT_FLOAT_EQ(r.glyphs[0].min.x, c.firstX);
        EXPECT_FLOAT_EQ(r.glyphs[0].min.y, c.firstBoxBottom);
        EXPECT_FLOAT_EQ(r.glyphs[3].min.x, c.secondX);
        EXPECT_FLOAT_EQ(r.glyphs[3].min.y, c.firstBoxBottom - 18);
        EXPECT_EQ(r.extent, glm::vec2(30, 34));
    }
}

TEST(TextLayout, LinesBreakByEachLanguagesRules) {
    uitest::FakeFont font; // Latin 10 wide, CJK (and full-width punctuation) 20
    using engine::TextLanguage;
    struct Case {
        TextLanguage language;
        std::string text;
        float width;
        std::vector<std::u32string> lines; // drawn glyphs only
    };
    const Case cases[] = {
        // Closing punctuation never starts a line: the character before it comes along.
        {TextLanguage::Chinese, "你好！世界", 50, {U"你", U"好！", U"世界"}},
        {TextLanguage::Chinese, "你好。再见", 40, {U"你", U"好。", U"再见"}},
        {TextLanguage::Chinese, "一、二、三", 40, {U"一、", U"二、", U"三"}},
        {TextLanguage::Chinese, "你好!", 40, {U"你", U"好!"}},
        // Opening punctuation never ends a line; closing quotes and brackets stay on theirs.
        {TextLanguage::Chinese, "你好（世界）", 60, {U"你好", U"（世", U"界）"}},
        {TextLanguage::Chinese, "他说「好」", 80, {U"他说", U"「好」"}},
        // A number is never split, but may break from the characters around it.
        {TextLanguage::Chinese, "价格1,000金币", 60, {U"价格", U"1,000", U"金币"}},
        {TextLanguage::Chinese, "共12.5米", 50, {U"共", U"12.5", U"米"}},
        {TextLanguage::Chinese, "进度100%", 60, {U"进度", U"100%"}},
        // Japanese: the long vowel mark and small kana do not start a line; Chinese rules let them.
        {TextLanguage::Japanese, "コーヒー", 60, {U"コー", U"ヒー"}},
        {TextLanguage::Chinese, "コーヒー", 60, {U"コーヒ", U"ー"}},
        {TextLanguage::Japanese, "あいっう", 40, {U"あ", U"いっ", U"う"}},
        {TextLanguage::Japanese, "そうです。はい", 80, {U"そうで", U"す。はい"}},
        {TextLanguage::Japanese, "「スタート」", 80, {U"「スター", U"ト」"}},
        // Latin breaks at spaces only; punctuation stays with its word.
        {TextLanguage::English, "Hello, world!", 60, {U"Hello,", U"world!"}},
        {TextLanguage::English, "Go (now)", 50, {U"Go", U"(now)"}},
        {TextLanguage::English, "Score 12,345", 80, {U"Score", U"12,345"}},
        {TextLanguage::English, "x2 gold", 40, {U"x2", U"gold"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " in language " + std::to_string(static_cast<int>(c.language)));
        engine::TextSettings s;
        s.language = c.language;
        s.size = {c.width, 200};
        EXPECT_EQ(Lines(engine::TextLayout::Build(c.text, font, s)), c.lines);
    }
}

// A font whose glyphs grow with the pixel size: half as wide as the size, lines 1.2 sizes apart.
class ScalingFont : public engine::FontSource {
public:
    bool IsReady() const override { return true; }
    std::optional<engine::FontMetrics> Metrics(const engine::FontStyle& s) override {
        const auto p = static_cast<float>(s.pixelSize);
        return engine::FontMetrics{0.8f * p, -0.2f * p, 1.2f * p};
    }
    std::optional<engine::GlyphMetrics> Glyph(char32_t c, const engine::FontStyle& s) override {
        engine::GlyphMetrics m;
        m.advance = static_cast<float>(s.pixelSize / 2);
        if (c != U' ') {
            m.boxWidth = s.pixelSize / 2;
            m.boxHeight = s.pixelSize;
            m.top = 0.8f * static_cast<float>(s.pixelSize);
        }
        return m;
    }
    bool Rasterize(char32_t, const engine::FontStyle&, engine::GlyphBitmap&) override { return false; }
};

TEST(TextLayout, ShrinkTakesTheLargestSizeThatFitsDownToTheFloor) {
    ScalingFont font;
    struct Case {
        const char* name;
        std::string text;
        glm::vec2 rect;
        bool wrap;
        int minFontSize;
        int expected;
        bool shrank; // to the largest size that fits, not to the floor
    };
    // Glyphs are floor(size / 2) wide: ten letters fit 60 at size 13, not 14. At size 11 the
    // three words wrap in two lines (2.2 sizes high); from 12 on in three, too high for 40.
    const Case cases[] = {
        {"fits as it is", "abcd", {100, 40}, false, 0, 20, false},
        {"one line shrinks to its width", "abcdefghij", {60, 40}, false, 0, 13, true},
        {"wrapped lines shrink to the height", "aaaa bbbb cccc", {50, 40}, true, 0, 11, true},
        {"the floor holds even when it overflows",
         "abcdefghijklmnopqrstuvwxyz",
         {20, 40},
         false,
         14,
         14,
         false},
        {"the default floor is half the size", "abcdefghijklmnopqrstuvwxyz", {20, 40}, false, 0, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TextSettings s;
        s.fontSize = 20;
        s.size = c.rect;
        s.wrap = c.wrap;
        s.overflow = engine::TextOverflow::Shrink;
        s.minFontSize = c.minFontSize;
        const auto r = engine::TextLayout::Build(c.text, font, s);
        EXPECT_EQ(r.fontSize, c.expected);
        if (c.shrank) {
            EXPECT_LE(r.extent.x, c.rect.x);
            EXPECT_LE(r.extent.y, c.rect.y);
            s.overflow = engine::TextOverflow::Overflow;
            s.fontSize = c.expected + 1; // one size larger does not fit
            const auto larger = engine::TextLayout::Build(c.text, font, s);
            EXPECT_TRUE(larger.extent.x > c.rect.x || larger.extent.y > c.rect.y);
        }
    }
}

TEST(TextLayout, EllipsisEndsTheLastLineThatFits) {
    uitest::FakeFont font; // 10 wide, lines 18 apart, a line 16 high
    struct Case {
        const char* name;
        std::string text;
        glm::vec2 rect;
        bool wrap;
        std::vector<std::u32string> lines;
        bool truncated;
    };
    const Case cases[] = {
        {"fits: untouched", "abc", {60, 20}, false, {U"abc"}, false},
        {"a long line is cut to leave room", "abcdefghij", {60, 20}, false, {U"abcde…"}, true},
        {"lines past the height are dropped", "aaaa bbbb", {45, 20}, true, {U"aaa…"}, true},
        {"two lines fit, the third is dropped", "aa bb cc", {25, 40}, true, {U"aa", U"b…"}, true},
        {"a cut CJK line", "开始游戏吧", {70, 20}, false, {U"开始游…"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::TextSettings s;
        s.size = c.rect;
        s.wrap = c.wrap;
        s.overflow = engine::TextOverflow::Ellipsis;
        const auto r = engine::TextLayout::Build(c.text, font, s);
        EXPECT_EQ(Lines(r), c.lines);
        EXPECT_EQ(r.truncated, c.truncated);
    }
}

TEST(DilateCoverage, GrowsTheGlyphByTheRadiusWithARoundSoftEdge) {
    // A solid 6 x 6 square grown by 2: 10 x 10, square edges, rounded corners.
    engine::GlyphBitmap square;
    square.width = 6;
    square.height = 6;
    square.coverage.assign(36, 255);
    const engine::GlyphBitmap grown = engine::DilateCoverage(square, 2);
    ASSERT_EQ(grown.width, 10);
    ASSERT_EQ(grown.height, 10);
    auto at = [&](int x, int y) { return static_cast<int>(grown.coverage[static_cast<size_t>(y) * 10 + x]); };
    EXPECT_EQ(at(5, 5), 255);
    EXPECT_EQ(at(0, 5), 255); // two pixels out from the edge
    EXPECT_EQ(at(1, 1), 255); // 1.4 pixels from the corner
    EXPECT_GT(at(0, 0), 0);   // 2.8 from the corner: the fading ring
    EXPECT_LT(at(0, 0), 128);

    // A half-covered pixel grown by 1 keeps its coverage, fading at the diagonals.
    engine::GlyphBitmap dot;
    dot.width = 1;
    dot.height = 1;
    dot.coverage = {128};
    const engine::GlyphBitmap ring = engine::DilateCoverage(dot, 1);
    ASSERT_EQ(ring.coverage.size(), 9u);
    EXPECT_EQ(ring.coverage[4], 128);
    EXPECT_EQ(ring.coverage[1], 128);
    EXPECT_NEAR(ring.coverage[0], 75, 2);
    // A radius of 0 keeps the glyph.
    EXPECT_EQ(engine::DilateCoverage(square, 0).coverage, square.coverage);
}

TEST(Utf8, DecodesEveryLengthAndReplacesBrokenBytes) {
    struct Case {
        std::string bytes;
        std::u32string expected;
    };
    const Case cases[] = {
        {"a\xC3\xA9\xE4\xBD\xA0\xF0\x9F\x8E\x89", U"a\u00E9\u4F60\U0001F389"},
        {"\xFF"
         "a",
         U"\uFFFDa"},
        {"\xE4\xBD", U"\uFFFD\uFFFD"},           // cut short at the end
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
        {"\xE4"
         "a",
         U"\uFFFDa"}, // a lead byte without its continuation
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.expected);
    }
}

} // namespace
