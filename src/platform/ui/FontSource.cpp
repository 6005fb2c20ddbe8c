/*
 * Holds the font source shared by the process and thickens glyph coverage bitmaps by a pixel
 * radius. SetGlobal swaps the source, re-arms the one-time missing font report and raises the
 * generation count together, so data made from an earlier source can be recognised by comparing
 * Generation.
 */
#include "platform/ui/FontSource.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::unique_ptr<FontSource>& Slot() {
    static std::unique_ptr<FontSource> source;
    return source;
}
unsigned& GenerationCount() {
    static unsigned generation = 0;
    return generation;
}
bool& MissingReported() {
    static bool reported = false;
    return reported;
}
} // namespace

GlyphBitmap DilateCoverage(const GlyphBitmap& glyph, int radius) {
    if (radius <= 0 || glyph.width <= 0 || glyph.height <= 0) {
        return glyph;
    }
    // Every source pixel within radius counts in full, the next pixel's ring fades out: a round,
    // smooth edge without a stroker.
    struct Tap {
        int dx, dy;
        float weight;
    };
    std::vector<Tap> taps;
    for (int dy = -radius - 1; dy <= radius + 1; ++dy) {
        for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // With radius 2, a tap at distance 2 weighs 1, one at (2, 1), distance 2.24, weighs
            // 0.76, and one at distance 3 weighs 0 and is left out.
            const float w = std::clamp(static_cast<float>(radius) + 1.0f - d, 0.0f, 1.0f);
            if (w > 0.0f) {
                taps.push_back({dx, dy, w});
            }
        }
    }
    GlyphBitmap out;
    // The glyph grows on all four sides, so source pixel (0, 0) lands at (radius, radius) and
    // whoever places the result must shift it by radius.
    out.width = glyph.width + 2 * radius;
    out.height = glyph.height + 2 * radius;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            float best = 0.0f;
            for (const Tap& t : taps) {
                const int sx = x - radius + t.dx;
                const int sy = y - radius + t.dy;
                if (sx < 0 || sy < 0 || sx >= glyph.width || sy >= glyph.height) {
                    continue;
                }
                // The strongest tap wins instead of a sum: weights stay at or below 1, so the
                // result never passes 255 and fits the byte.
                best = std::max(best, glyph.coverage[static_cast<size_t>(sy) * glyph.width + sx] * t.weight);
                if (best >= 255.0f) {
                    break;
                }
            }
            out.coverage[static_cast<size_t>(y) * out.width + x] = static_cast<std::uint8_t>(std::lround(best));
        }
    }
    return out;
}

bool FontSource::FirstMissingReport() {
    // Read before the flag is set, or the first call would return false too.
    const bool first = !MissingReported();
    MissingReported() = true;
    return first;
}

FontSource* FontSource::Global() {
    return Slot().get();
}

void FontSource::SetGlobal(std::unique_ptr<FontSource> source) {
    // The assignment destroys the previous source, so pointers taken from Global() before this
    // call must not be used after it.
    Slot() = std::move(source);
    MissingReported() = false;
    ++GenerationCount();
}

unsigned FontSource::Generation() {
    return GenerationCount();
}

} // namespace engine
