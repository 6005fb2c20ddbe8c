/*
 * Turns a UTF-8 string into positioned glyphs in two stages. Break measures the code points at one
 * pixel size and wraps each paragraph into a Lines; Build then aligns those lines in the rect.
 * Between the stages the overflow mode may step in: shrinking repeats Break at other sizes until
 * Fits accepts one, and the ellipsis edits the lines in place. Lines and metrics have to come from
 * the same pixel size that the result reports.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/ui/LineBreak.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

// Absorbs float error in summed advances, so a line exactly as wide as the rect is not wrapped or
// cut.
constexpr float kFitSlack = 0.01f;

struct Measured {
    char32_t c;
    GlyphMetrics m;
};

using Line = std::vector<Measured>;

// Sums advances, not glyph boxes, so spaces count.
float Width(const Line& line) {
    float w = 0.0f;
    for (const Measured& g : line) {
        w += g.m.advance;
    }
    return w;
}

// Greedy wrapping of one paragraph at the language's break opportunities, or, for a word wider
// than the rect, where it runs out of room. Spaces at a wrap are dropped.
void Wrap(const Line& para, const std::u32string& chars, float limit, bool wrap, TextLanguage language,
          std::vector<Line>& out) {
    // An empty paragraph still yields one empty line, which is how blank lines keep their height.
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
            // Asked before the overflow test, so a break right in front of the glyph that
            // overflows can still be used.
            if (i > start && LineBreak::CanBreakBefore(chars, i, language)) {
                candidate = i;
            }
            // Spaces may run past the limit, since they are trimmed at the wrap. Requiring i >
            // start puts at least one glyph on each line, so the outer loop always advances, even
            // in a rect narrower than a glyph.
            if (!space && i > start && width + g.m.advance > limit + kFitSlack) {
                break;
            }
            width += g.m.advance;
        }
        size_t end = i;
        // With glyphs 10 wide and a limit of 50, "aaa bbb" overflows at index 5. If a break is
        // allowed before index 4, the line ends there and is trimmed to "aaa"; with no such break
        // it would be cut at 5, inside the word.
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
        // Only spaces after a wrap are skipped; those that open a paragraph keep their indent.
        while (start < n && para[start].c == U' ') {
            ++start;
        }
    }
}

struct Lines {
    std::vector<Line> lines;
    FontMetrics metrics;
    bool truncated = false;
};

// The paragraphs of the text at one pixel size, wrapped.
bool Break(const std::u32string& text, FontSource& font, const TextSettings& s, int pixelSize, Lines& out) {
    // Returns false only when the font has no metrics for this style. Otherwise out holds at least
    // one line, even for empty text, and BlockHeight relies on that.
    const FontStyle style = s.style(pixelSize);
    const auto metrics = font.Metrics(style);
    if (!metrics) {
        return false;
    }
    out.metrics = *metrics;
    out.lines.clear();
    Line para;
    std::u32string chars; // the paragraph's code points, for the break rules
    auto flush = [&] {
        Wrap(para, chars, s.size.x, s.wrap, s.language, out.lines);
        para.clear();
        chars.clear();
    };
    for (char32_t c : text) {
        // Dropping carriage returns makes a CR LF pair count as one line break.
        if (c == U'\r') {
            continue;
        }
        if (c == U'\n') {
            flush();
            continue;
        }
        // para and chars grow together, so an index into one is valid for the other in Wrap.
        if (const auto g = font.Glyph(c, style)) {
            para.push_back({c, *g});
            chars.push_back(c);
        } // a code point no face has shows nothing
    }
    flush();
    return true;
}

// Count must be at least 1, as the subtraction is unsigned. Line spacing applies between baselines
// only, and descent is negative below the baseline: line height 20, ascent 15 and descent -5 give
// 60 for three lines.
float BlockHeight(const Lines& l, size_t count, float lineSpacing) {
    return l.metrics.lineHeight * lineSpacing * static_cast<float>(count - 1) + l.metrics.ascent -
           l.metrics.descent;
}

// The width matters even with wrapping on, because a single glyph can be wider than the rect.
bool Fits(const Lines& l, const TextSettings& s) {
    for (const Line& line : l.lines) {
        if (Width(line) > s.size.x + kFitSlack) {
            return false;
        }
    }
    return BlockHeight(l, l.lines.size(), s.lineSpacing) <= s.size.y + kFitSlack;
}

// Keeps the lines that fit the rect's height (at least one); a cut or too wide line ends in "…".
void Ellipsize(Lines& l, FontSource& font, const TextSettings& s, int pixelSize) {
    size_t keep = l.lines.size();
    while (keep > 1 && BlockHeight(l, keep, s.lineSpacing) > s.size.y + kFitSlack) {
        --keep;
    }
    const bool cut = keep < l.lines.size();
    l.lines.resize(keep);
    const FontStyle style = s.style(pixelSize);
    Measured dots{U'…', {}};
    if (const auto g = font.Glyph(U'…', style)) {
        dots.m = *g;
    } else if (const auto d = font.Glyph(U'.', style)) {
        dots = {U'.', *d}; // drawn three times below
    } else {
        return;
    }
    const int dotCount = dots.c == U'…' ? 1 : 3;
    for (size_t li = 0; li < keep; ++li) {
        Line& line = l.lines[li];
        const bool last = li + 1 == keep;
        // When lines were dropped, the last kept one gets the dots even if it has room to spare.
        if (Width(line) <= s.size.x + kFitSlack && !(last && cut)) {
            continue;
        }
        const float room = s.size.x - dots.m.advance * static_cast<float>(dotCount);
        // In a rect 50 wide with dots 10 wide, a line of six glyphs of 10 is cut to four before
        // the dots go on. Trailing spaces go too, so the dots follow a visible glyph. A rect
        // narrower than the dots leaves just the dots.
        while (!line.empty() && (Width(line) > room + kFitSlack || line.back().c == U' ')) {
            line.pop_back();
        }
        line.insert(line.end(), static_cast<size_t>(dotCount), dots);
        l.truncated = true;
    }
}

} // namespace

TextLayoutResult TextLayout::Build(std::string_view utf8, FontSource& font, const TextSettings& settings) {
    TextLayoutResult result;
    const std::u32string text = DecodeUtf8(utf8);
    Lines l;
    int pixelSize = settings.fontSize;
    // Without metrics the result stays empty, with font size 0.
    if (!Break(text, font, settings, pixelSize, l)) {
        return result;
    }
    if (settings.overflow == TextOverflow::Shrink && !Fits(l, settings)) {
        // The largest size that fits, by halving the range; the floor is taken as it comes.
        int lo = std::max(1, settings.minFontSize > 0 ? settings.minFontSize : settings.fontSize / 2);
        int hi = settings.fontSize - 1;
        int best = lo;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            if (Break(text, font, settings, mid, l) && Fits(l, settings)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        // A floor above the font size must not enlarge the text: 20 with size 14 gives 14. The
        // lines are then broken again, because l still holds the last size tried, which may not be
        // the best one.
        pixelSize = std::min(best, settings.fontSize);
        if (!Break(text, font, settings, pixelSize, l)) {
            return result;
        }
    } else if (settings.overflow == TextOverflow::Ellipsis) {
        Ellipsize(l, font, settings, pixelSize);
    }
    result.fontSize = pixelSize;
    result.truncated = l.truncated;

    const FontMetrics& metrics = l.metrics;
    const float lineHeight = metrics.lineHeight * settings.lineSpacing;
    const float blockHeight = BlockHeight(l, l.lines.size(), settings.lineSpacing);
    // The top of the first line. Line starts and baselines fall on whole units: laid out in
    // pixels, every glyph bitmap then lands pixel for pixel.
    const float top =
        std::round(settings.size.y - (settings.size.y - blockHeight) * (1.0f - AnchorY(settings.alignment)));
    for (size_t li = 0; li < l.lines.size(); ++li) {
        const float width = Width(l.lines[li]);
        result.lineWidths.push_back(width);
        result.extent.x = std::max(result.extent.x, width);
        float x = std::round((settings.size.x - width) * AnchorX(settings.alignment));
        const float baseline = std::round(top - metrics.ascent - lineHeight * static_cast<float>(li));
        for (const Measured& m : l.lines[li]) {
            // Glyphs without a box, such as spaces, move x on but are not placed.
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
