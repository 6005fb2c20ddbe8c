/*
 * Turns a code point and style into metrics and coverage by walking the style's chain of faces and
 * caching what it finds. The constructor only locates files and records a path and face index for
 * each; fonts are opened later, per pixel size, by Impl::At. Glyph, Rasterize and FamilyFor all go
 * through Lookup, so they agree on the face, while Metrics walks the chain itself. Both caches
 * grow until the source is destroyed.
 */
#include "backends/sdl/TtfFontSource.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace engine {

struct TtfFontSource::Impl {
    // Set only after TTF_Init succeeded, so that TTF_Quit is called once for that one success.
    bool ownsTtf = false;
    // Open faces per (face, pixel size); null where a face failed at that size.
    std::map<std::pair<int, int>, TTF_Font*> fonts;

    // Fonts are closed before TTF_Quit, because closing one still needs the library running.
    ~Impl() {
        for (auto& [key, f] : fonts) {
            if (f != nullptr) {
                TTF_CloseFont(f);
            }
        }
        if (ownsTtf) {
            TTF_Quit();
        }
    }

    // Opens a face on first use at a size. A failure is stored as null too, so it is logged once
    // per face and size and never retried: if face 2 fails at 24 pixels, the key (2, 24) holds
    // null. faceIndex, the position in faces_, serves only as the key; face.index selects the face
    // inside the file.
    TTF_Font* At(const OpenedFace& face, int faceIndex, int pixelSize) {
        const auto key = std::make_pair(faceIndex, pixelSize);
        auto it = fonts.find(key);
        if (it == fonts.end()) {
            TTF_Font* f = TTF_OpenFontIndex(face.path.c_str(), pixelSize, face.index);
            if (f == nullptr) {
                Log::Error("Font " + face.path + " cannot be opened: " + TTF_GetError());
            }
            it = fonts.emplace(key, f).first;
        }
        return it->second;
    }
};

namespace {

// The face of the family inside a font file (a collection holds several), or -1.
long FindFamily(const std::string& path, const std::string& family, std::string& name) {
    // Any size would do here, since only the face count and the names are read.
    TTF_Font* first = TTF_OpenFontIndex(path.c_str(), 12, 0);
    if (first == nullptr) {
        return -1;
    }
    const long count = std::max(1L, TTF_FontFaces(first));
    TTF_CloseFont(first);
    for (long i = 0; i < count; ++i) {
        TTF_Font* f = TTF_OpenFontIndex(path.c_str(), 12, i);
        if (f == nullptr) {
            continue;
        }
        const char* n = TTF_FontFaceFamilyName(f);
        const std::string found = n != nullptr ? n : "";
        TTF_CloseFont(f);
        // An empty family accepts the first face that opens, whatever its name; the constructor
        // taking plain candidate lists relies on this.
        if (family.empty() || found == family) {
            name = found;
            return i;
        }
    }
    return -1;
}

// The glyph's coverage in a cell of the face's height, the baseline at its ascent. Empty for a
// glyph that draws nothing (a space).
GlyphBitmap Render(TTF_Font* f, char32_t codepoint) {
    GlyphBitmap b;
    SDL_Surface* s =
        TTF_RenderGlyph32_Blended(f, static_cast<Uint32>(codepoint), SDL_Color{255, 255, 255, 255});
    // The conversion fixes the pixel layout so that alpha is the top byte, which the shift by 24
    // below depends on. In a blended glyph that alpha is the coverage.
    SDL_Surface* argb = s != nullptr ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    if (s != nullptr) {
        SDL_FreeSurface(s);
    }
    if (argb == nullptr) {
        return b;
    }
    b.width = argb->w;
    b.height = argb->h;
    b.coverage.resize(static_cast<size_t>(b.width) * static_cast<size_t>(b.height));
    bool any = false;
    for (int y = 0; y < b.height; ++y) {
        // The pitch is in bytes and may be larger than four times the width, so rows are stepped
        // in bytes. The coverage array is packed without padding.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          static_cast<size_t>(y) * argb->pitch);
        for (int x = 0; x < b.width; ++x) {
            const auto a = static_cast<std::uint8_t>(row[x] >> 24);
            b.coverage[static_cast<size_t>(y) * b.width + x] = a;
            any = any || a != 0;
        }
    }
    SDL_FreeSurface(argb);
    // A cell with no covered pixel becomes an empty bitmap, the same result as a failed render;
    // callers test coverage.empty() for both.
    return any ? b : GlyphBitmap{};
}

} // namespace

TtfFontSource::TtfFontSource(const std::vector<TtfFace>& faces, const TtfChains& chains)
    : impl_(std::make_unique<Impl>()) {
    // On failure faces_ stays empty, so IsReady() is false and the lookups stop before they index
    // chains_.
    if (TTF_Init() != 0) {
        Log::Error(std::string("Fonts cannot be used: ") + TTF_GetError());
        return;
    }
    impl_->ownsTtf = true;
    // Skipped faces shift the later ones: with three given and the second missing, this ends as 0,
    // -1, 1. The chains are translated through it, so faces_ must keep its order afterwards.
    std::vector<int> opened(faces.size(), -1); // given face → faces_ index
    for (size_t i = 0; i < faces.size(); ++i) {
        const auto path = FindFaceFile(faces[i]);
        if (!path) {
            continue;
        }
        OpenedFace face;
        face.path = *path;
        face.index = FindFamily(face.path, faces[i].family, face.family);
        if (face.index < 0) {
            LogMissingFamily(faces[i], face.path);
            continue;
        }
        opened[i] = static_cast<int>(faces_.size());
        faces_.push_back(std::move(face));
    }
    chains_ = OpenedChains(chains, opened);
}

namespace {
// Gives each candidate list an empty family name, which FindFamily takes as no preference.
std::vector<TtfFace> PlainFaces(const std::vector<std::vector<std::string>>& candidates) {
    std::vector<TtfFace> faces;
    for (const auto& c : candidates) {
        faces.push_back({c, ""});
    }
    return faces;
}
} // namespace

TtfFontSource::TtfFontSource(const std::vector<std::vector<std::string>>& faceCandidates)
    : TtfFontSource(PlainFaces(faceCandidates), OneChain(faceCandidates.size())) {}

// Defined here because Impl must be complete where unique_ptr deletes it.
TtfFontSource::~TtfFontSource() = default;

std::unique_ptr<TtfFontSource> TtfFontSource::CreateDefault(const Resources& resources) {
    const FontFaceList list = DefaultFontFaces(resources);
    return std::make_unique<TtfFontSource>(list.faces, list.chains);
}

std::unique_ptr<FontSource> CreateDefaultFontSource(const Resources& resources) {
    return TtfFontSource::CreateDefault(resources);
}

std::optional<FontMetrics> TtfFontSource::Metrics(const FontStyle& style) {
    if (!IsReady() || style.pixelSize <= 0) {
        return std::nullopt;
    }
    // Line metrics come from the first face of the chain that opens at this size, even if a given
    // glyph is later drawn from another one. The descent keeps SDL_ttf's sign, negative below the
    // baseline.
    for (int face : chains_[static_cast<size_t>(style.language)][static_cast<size_t>(style.role)]) {
        if (TTF_Font* f = impl_->At(faces_[face], face, style.pixelSize)) {
            return FontMetrics{static_cast<float>(TTF_FontAscent(f)), static_cast<float>(TTF_FontDescent(f)),
                               static_cast<float>(TTF_FontLineSkip(f))};
        }
    }
    return std::nullopt;
}

// Finds or creates the cached entry. A code point that no face provides is cached as well, with
// face -1, so the chain is not walked again. The returned reference survives later insertions,
// since std::map does not move its nodes.
TtfFontSource::Entry& TtfFontSource::Lookup(char32_t codepoint, const FontStyle& style) {
    const std::uint64_t key = style.Key(codepoint);
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    Entry entry;
    if (IsReady() && style.pixelSize > 0) {
        for (int face : chains_[static_cast<size_t>(style.language)][static_cast<size_t>(style.role)]) {
            TTF_Font* f = impl_->At(faces_[face], face, style.pixelSize);
            if (f == nullptr || TTF_GlyphIsProvided32(f, static_cast<Uint32>(codepoint)) == 0) {
                continue;
            }
            // Only the advance is used; the box is taken from the rendered cell, which spans the
            // face's height and not just the ink.
            int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
            if (TTF_GlyphMetrics32(f, static_cast<Uint32>(codepoint), &minx, &maxx, &miny, &maxy, &advance) !=
                0) {
                continue;
            }
            entry.face = face;
            entry.metrics.advance = static_cast<float>(advance);
            // The rendered cell's top is the face's ascent above the baseline. Blank glyphs
            // (spaces) keep their advance but have nothing to draw.
            entry.bitmap = Render(f, codepoint);
            if (!entry.bitmap.coverage.empty()) {
                entry.metrics.boxWidth = entry.bitmap.width;
                entry.metrics.boxHeight = entry.bitmap.height;
                entry.metrics.top = static_cast<float>(TTF_FontAscent(f));
            }
            break;
        }
    }
    return glyphs_.emplace(key, std::move(entry)).first->second;
}

std::optional<GlyphMetrics> TtfFontSource::Glyph(char32_t codepoint, const FontStyle& style) {
    const Entry& e = Lookup(codepoint, style);
    return e.face >= 0 ? std::optional<GlyphMetrics>(e.metrics) : std::nullopt;
}

bool TtfFontSource::Rasterize(char32_t codepoint, const FontStyle& style, GlyphBitmap& out) {
    Entry& e = Lookup(codepoint, style);
    // A blank glyph has a face and an advance but no box, so Glyph succeeds for it while this
    // returns false.
    if (e.face < 0 || e.metrics.boxWidth <= 0) {
        return false;
    }
    // The bitmap made for the metrics goes to the first caller (the glyph atlas, which keeps it
    // on the GPU); a later call renders it again rather than every glyph being held twice.
    if (!e.bitmap.coverage.empty()) {
        out = std::move(e.bitmap);
        // Resetting the entry makes the next call take the render path below. The box in its
        // metrics stays, so the check above still passes.
        e.bitmap = GlyphBitmap{};
        return true;
    }
    TTF_Font* f = impl_->At(faces_[static_cast<size_t>(e.face)], e.face, style.pixelSize);
    out = f != nullptr ? Render(f, codepoint) : GlyphBitmap{};
    return !out.coverage.empty();
}

std::string TtfFontSource::FamilyFor(char32_t codepoint, const FontStyle& style) {
    const Entry& e = Lookup(codepoint, style);
    return e.face >= 0 ? faces_[static_cast<size_t>(e.face)].family : std::string();
}

} // namespace engine
