/*
 * Supplies glyph metrics and 8-bit coverage bitmaps from TrueType files through SDL_ttf, using an
 * ordered chain of faces where an earlier face wins over a later one. Construction only settles
 * which paths exist; faces are opened the first time a pixel size is asked for and stay open until
 * destruction. Glyph and Rasterize share one cache, filled by Lookup and keyed by pixel size and
 * code point, so a character is rendered once per size. Metrics skips that cache and reads the
 * open faces directly.
 */
#include "platform/sdl/TtfFontSource.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace engine {

struct TtfFontSource::Impl {
    // Set only after TTF_Init succeeds, so the destructor calls TTF_Quit exactly when there is an
    // init to balance.
    bool ownsTtf = false;
    // Open faces per pixel size, in chain order (null where a face failed at that size).
    std::map<int, std::vector<TTF_Font*>> sizes;

    ~Impl() {
        for (auto& [size, fonts] : sizes) {
            for (TTF_Font* f : fonts) {
                if (f != nullptr) {
                    TTF_CloseFont(f);
                }
            }
        }
        // Must come after the loop above: fonts have to be closed while SDL_ttf is still
        // initialised.
        if (ownsTtf) {
            TTF_Quit();
        }
    }
};

TtfFontSource::TtfFontSource(const std::vector<std::vector<std::string>>& faceCandidates)
    : impl_(std::make_unique<Impl>()) {
    if (TTF_Init() != 0) {
        Log::Error(std::string("Fonts cannot be used: ") + TTF_GetError());
        return;
    }
    impl_->ownsTtf = true;
    for (const auto& candidates : faceCandidates) {
        // The error_code overload does not throw, so a path that cannot be examined counts as
        // missing and the next candidate is tried.
        const auto found = std::find_if(candidates.begin(), candidates.end(), [](const std::string& p) {
            std::error_code ec;
            return std::filesystem::is_regular_file(p, ec);
        });
        if (found == candidates.end()) {
            Log::Error("Font not found: " +
                       (candidates.empty() ? std::string("(none)") : candidates.front()));
            // A face without a file is dropped, so positions in paths_ can differ from those in
            // faceCandidates, though the order is kept.
            continue;
        }
        paths_.push_back(*found);
    }
}

// Defined here because unique_ptr needs the complete Impl to delete it.
TtfFontSource::~TtfFontSource() = default;

std::unique_ptr<TtfFontSource> TtfFontSource::CreateDefault(const Resources& resources) {
    // The resolved asset, if there is one, goes ahead of the system path, which serves as the
    // fallback.
    auto face = [&](const char* asset, const char* system) {
        std::vector<std::string> out;
        if (const auto f = resources.ResolveFile(asset, {".ttf"})) {
            out.push_back(f->string());
        }
        out.emplace_back(system);
        return out;
    };
    return std::make_unique<TtfFontSource>(std::vector<std::vector<std::string>>{
        face("Fonts/DejaVuSans", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
        face("Fonts/DroidSansFallbackFull", "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"),
    });
}

namespace {

std::vector<TTF_Font*>& FontsAt(std::map<int, std::vector<TTF_Font*>>& sizes,
                                const std::vector<std::string>& paths, int pixelSize) {
    auto it = sizes.find(pixelSize);
    if (it == sizes.end()) {
        std::vector<TTF_Font*> fonts;
        for (const std::string& p : paths) {
            TTF_Font* f = TTF_OpenFont(p.c_str(), pixelSize);
            if (f == nullptr) {
                Log::Error("Font " + p + " cannot be opened: " + TTF_GetError());
            }
            // Failed opens are stored as null too, which keeps the list parallel to paths and
            // means the failure is logged once per size instead of being retried.
            fonts.push_back(f);
        }
        it = sizes.emplace(pixelSize, std::move(fonts)).first;
    }
    return it->second;
}

} // namespace

// Line metrics come from the first face that opened at this size, even if a later face ends up
// supplying some glyphs.
std::optional<FontMetrics> TtfFontSource::Metrics(int pixelSize) {
    if (!IsReady() || pixelSize <= 0) {
        return std::nullopt;
    }
    for (TTF_Font* f : FontsAt(impl_->sizes, paths_, pixelSize)) {
        if (f != nullptr) {
            return FontMetrics{static_cast<float>(TTF_FontAscent(f)), static_cast<float>(TTF_FontDescent(f)),
                               static_cast<float>(TTF_FontLineSkip(f))};
        }
    }
    return std::nullopt;
}

// Misses are cached as well, as entries with found left unset, so an unsupported character walks
// the chain only once per size.
const TtfFontSource::Entry& TtfFontSource::Lookup(char32_t codepoint, int pixelSize) {
    const auto key = std::make_pair(pixelSize, codepoint);
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    Entry entry;
    if (IsReady() && pixelSize > 0) {
        for (TTF_Font* f : FontsAt(impl_->sizes, paths_, pixelSize)) {
            if (f == nullptr || TTF_GlyphIsProvided32(f, static_cast<Uint32>(codepoint)) == 0) {
                continue;
            }
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (TTF_GlyphMetrics32(f, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) !=
                0) {
                continue;
            }
            // Set before rendering: if rendering fails, Glyph still reports the advance while
            // Rasterize returns false.
            entry.found = true;
            entry.metrics.advance = static_cast<float>(advance);
            SDL_Surface* s =
                TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
            // Converting to one known format puts alpha in the top byte of each pixel; 0x80FFFFFF
            // >> 24 gives a coverage of 128.
            SDL_Surface* argb =
                s != nullptr ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
            if (s != nullptr) {
                SDL_FreeSurface(s);
            }
            if (argb != nullptr) {
                GlyphBitmap& b = entry.bitmap;
                b.width = argb->w;
                b.height = argb->h;
                b.coverage.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
                bool any = false;
                for (int y = 0; y < b.height; ++y) {
                    // Pitch is in bytes and may include row padding, so rows are found by byte
                    // offset. The coverage array is packed: with width 10, x=3, y=2 lands at index
                    // 23.
                    const auto* row = reinterpret_cast<const Uint32*>(
                        static_cast<const Uint8*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
                    for (int x = 0; x < b.width; ++x) {
                        const auto a = static_cast<std::uint8_t>(row[x] >> 24);
                        b.coverage[static_cast<size_t>(y) * b.width + x] = a;
                        any = any || a != 0;
                    }
                }
                SDL_FreeSurface(argb);
                // The rendered cell's top is the face's ascent above the baseline. Blank glyphs
                // (spaces) keep their advance but have nothing to draw.
                if (any) {
                    entry.metrics.boxWidth = b.width;
                    entry.metrics.boxHeight = b.height;
                    entry.metrics.top = static_cast<float>(TTF_FontAscent(f));
                } else {
                    // Emptying the bitmap is what makes Rasterize return false for a blank glyph.
                    b = GlyphBitmap{};
                }
            }
            break;
        }
    }
    return glyphs_.emplace(key, std::move(entry)).first->second;
}

std::optional<GlyphMetrics> TtfFontSource::Glyph(char32_t codepoint, int pixelSize) {
    const Entry& e = Lookup(codepoint, pixelSize);
    return e.found ? std::optional<GlyphMetrics>(e.metrics) : std::nullopt;
}

// On false, out is left untouched; on success it receives a copy and the cached bitmap stays
// intact.
bool TtfFontSource::Rasterize(char32_t codepoint, int pixelSize, GlyphBitmap& out) {
    const Entry& e = Lookup(codepoint, pixelSize);
    if (!e.found || e.bitmap.coverage.empty()) {
        return false;
    }
    out = e.bitmap;
    return true;
}

} // namespace engine
