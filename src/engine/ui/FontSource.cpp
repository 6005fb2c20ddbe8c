/*
 * Keeps the one font source shared by all texts, and grows glyph coverage for outlines. The
 * source, its generation number and the missing-font flag are process-wide and change together in
 * SetGlobal, so a new source also gets a new number and a fresh report. DilateCoverage touches
 * none of them and works only on the bitmap it is given.
 */
#include "engine/ui/FontSource.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A static inside a function is built on first use, so it is ready even when called during another
// file's static initialisation.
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
    // Returned as it is, without the added border.
    if (radius <= 0 || glyph.width <= 0 || glyph.height <= 0) {
        return glyph;
    }
    // Every source pixel within radius counts in full, the next pixel's ring fades out: a round,
    // smooth edge without a stroker. Weights out of 256.
    struct Tap {
        int dx, dy, weight;
    };
    std::vector<Tap> taps;
    for (int dy = -radius - 1; dy <= radius + 1; ++dy) {
        for (int dx = -radius - 1; dx <= radius + 1; ++dx) {
            const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
            // For radius 1 the four side neighbours get weight 1 (256), and the diagonals, at
            // distance 1.414, get 0.586 (150).
            const float w = std::clamp(static_cast<float>(radius) + 1.0f - d, 0.0f, 1.0f);
            if (w > 0.0f) {
                taps.push_back({dx, dy, static_cast<int>(std::lround(w * 256.0f))});
            }
        }
    }
    GlyphBitmap out;
    out.width = glyph.width + 2 * radius;
    out.height = glyph.height + 2 * radius;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    // Reads as 0 outside the glyph, so a pixel on the bitmap's edge never passes for solid ink
    // below and always spreads its disc.
    const auto at = [&](int x, int y) -> int {
        return x < 0 || y < 0 || x >= glyph.width || y >= glyph.height
                   ? 0
                   : glyph.coverage[static_cast<size_t>(y) * glyph.width + x];
    };
    // Each inked pixel spreads its disc; one inside solid ink only marks itself, since its
    // neighbours' discs cover everything its own would.
    for (int y = 0; y < glyph.height; ++y) {
        for (int x = 0; x < glyph.width; ++x) {
            const int c = at(x, y);
            if (c == 0) {
                continue;
            }
            std::uint8_t* centre = &out.coverage[static_cast<size_t>(y + radius) * out.width + (x + radius)];
            if (c == 255 && at(x - 1, y) == 255 && at(x + 1, y) == 255 && at(x, y - 1) == 255 &&
                at(x, y + 1) == 255) {
                *centre = 255;
                continue;
            }
            for (const Tap& t : taps) {
                const int ox = x + radius + t.dx;
                const int oy = y + radius + t.dy;
                if (ox < 0 || oy < 0 || ox >= out.width || oy >= out.height) {
                    continue;
                }
                std::uint8_t& o = out.coverage[static_cast<size_t>(oy) * out.width + ox];
                // Adding 128 rounds to nearest: full ink at weight 150 gives (255 * 150 + 128) >>
                // 8 = 149.
                const int v = std::min(255, (c * t.weight + 128) >> 8);
                // Overlapping discs keep the strongest value instead of adding up, so the order of
                // the pixels doesn't matter.
                if (v > o) {
                    o = static_cast<std::uint8_t>(v);
                }
            }
        }
    }
    return out;
}

bool FontSource::FirstMissingReport() {
    const bool first = !MissingReported();
    MissingReported() = true;
    return first;
}

FontSource* FontSource::Global() {
    return Slot().get();
}

// Destroys the earlier source, so pointers obtained from Global() before this call must not be
// used afterwards. Passing null also counts as a new generation.
void FontSource::SetGlobal(std::unique_ptr<FontSource> source) {
    Slot() = std::move(source);
    MissingReported() = false;
    ++GenerationCount();
}

unsigned FontSource::Generation() {
    return GenerationCount();
}

} // namespace engine
