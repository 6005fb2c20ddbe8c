// Text layout over a font with round numbers: wrapping, hard breaks, CJK breaks, alignment, and
// UTF-8 decoding of good and broken bytes.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeFont.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/Utf8.h"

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
