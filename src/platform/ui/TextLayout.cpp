#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Utf8.h"

namespace engine {

namespace {

bool IsCjk(char32_t c) {
    // CJK scripts, kana, hangul, full-width forms and their punctuation: lines may break around them.
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF);
}

struct Measured {
    char32_t c;
    GlyphMetrics m;
};

using Line = std::vector<Measured>;

// Greedy wrapping of one paragraph: a line ends before a space or next to a CJK character, or,
// for a word wider than the rect, where it runs out of room. Spaces at a wrap are dropped.
void Wrap(const Line& para, float limit, bool wrap, std::vector<Line>& out) {
    if (!wrap || para.empty()) {
        out.push_back(para);
        return;
    }
    const size_t n = para.size();
    size_t start = 0;
    while (start < n) {
        float width = 0.0f;
        size_t candidate = start; // latest end (exclusive) a line may have
        size_t i = start;
        for (; i < n; ++i) {
            const Measured& g = para[i];
            const bool space = g.c == U' ';
            if (space || (i > start && (IsCjk(g.c) || IsCjk(para[i - 1].c)))) {
                candidate = i;
            }
            if (!space && i > start && width + g.m.advance > limit + 0.01f) {
                break;
            }
            width += g.m.advance;
        }
        size_t end = i;
        if (i < n && candidate > start) {
            end = candidate;
        }
        size_t trimmed = end;
        while (trimmed > start && para[trimmed - 1].c == U' ') {
            --trimmed;
        }
        out.emplace_back(para.begin() + static_cast<std::ptrdiff_t>(start),
                         para.begin() + static_cast<std::ptrdiff_t>(trimmed));
        start = end;
        if (start < n) {
            while (start < n && para[start].c == U' ') {
                ++start;
            }
        }
    }
}

} // namespace

TextLayoutResult TextLayout::Build(std::string_view utf8, FontSource& font, const TextSettings& settings) {
    TextLayoutResult result;
    const auto metrics = font.Metrics(settings.fontSize);
    if (!metrics) {
        return result;
    }
    std::vector<Line> paragraphs(1);
    for (char32_t c : DecodeUtf8(utf8)) {
        if (c == U'\r') {
            continue;
        }
        if (c == U'\n') {
            paragraphs.emplace_back();
            continue;
        }
        if (const auto g = font.Glyph(c, settings.fontSize)) {
            paragraphs.back().push_back({c, *g});
        } // a code point no face has shows nothing
    }
    std::vector<Line> lines;
    for (const Line& para : paragraphs) {
        Wrap(para, settings.size.x, settings.wrap, lines);
    }

    const float lineHeight = metrics->lineHeight * settings.lineSpacing;
    const float blockHeight =
        lineHeight * static_cast<float>(lines.size() - 1) + metrics->ascent - metrics->descent;
    // The top of the first line.
    const float top =
        settings.size.y - (settings.size.y - blockHeight) * (1.0f - AnchorY(settings.alignment));
    for (size_t li = 0; li < lines.size(); ++li) {
        float width = 0.0f;
        for (const Measured& m : lines[li]) {
            width += m.m.advance;
        }
        result.lineWidths.push_back(width);
        result.extent.x = std::max(result.extent.x, width);
        float x = (settings.size.x - width) * AnchorX(settings.alignment);
        const float baseline = top - metrics->ascent - lineHeight * static_cast<float>(li);
        for (const Measured& m : lines[li]) {
            if (m.m.boxWidth > 0 && m.m.boxHeight > 0) {
                PlacedGlyph pg;
                pg.codepoint = m.c;
                pg.size = {static_cast<float>(m.m.boxWidth), static_cast<float>(m.m.boxHeight)};
                pg.min = {x, baseline + m.m.top - pg.size.y};
                pg.line = static_cast<int>(li);
                result.glyphs.push_back(pg);
            }
            x += m.m.advance;
        }
    }
    result.extent.y = blockHeight;
    return result;
}

} // namespace engine
