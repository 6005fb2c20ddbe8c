/*
 * Opens the given font faces once, then answers metrics, glyph and bitmap requests from them.
 * Lookup is the centre: it walks the style's chain, measures the glyph in the first face that has
 * it and caches the result. Glyph returns those metrics, and Rasterize draws into a cell of
 * exactly that size, so both must use the same scale and box.
 */
#include "backends/web/StbFontSource.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/Log.h"

namespace engine {

struct StbFontSource::Face {
    // The whole font file. stb_truetype's info points into these bytes instead of copying them, so
    // they must stay unchanged as long as the face is used.
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0; // font units
};

namespace {

// Appends the file to `out`; an empty file counts as unreadable.
bool ReadWhole(const std::string& path, std::vector<unsigned char>& out) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) {
        return false;
    }
    unsigned char buffer[1 << 16];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof(buffer), f)) > 0) {
        out.insert(out.end(), buffer, buffer + n);
    }
    std::fclose(f);
    return !out.empty();
}

// The face's family name (the name table's English entry, UTF-16 turned to ASCII).
std::string FamilyName(const stbtt_fontinfo& info) {
    int length = 0;
    const char* name = stbtt_GetFontNameString(&info, &length, STBTT_PLATFORM_ID_MICROSOFT,
                                               STBTT_MS_EID_UNICODE_BMP, STBTT_MS_LANG_ENGLISH, 1);
    std::string out;
    // Each character is two bytes, high byte first, and `length` counts bytes. The pair 00 41
    // gives 'A'; a pair with a high byte other than 0 gives '?'.
    for (int i = 1; name != nullptr && i < length; i += 2) {
        out.push_back(name[i - 1] == 0 ? name[i] : '?');
    }
    return out;
}

} // namespace

StbFontSource::StbFontSource(const std::vector<TtfFace>& faces, const TtfChains& chains) {
    std::vector<int> opened(faces.size(), -1); // given face → faces_ index
    for (size_t i = 0; i < faces.size(); ++i) {
        const auto path = FindFaceFile(faces[i]);
        if (!path) {
            continue;
        }
        auto face = std::make_unique<Face>();
        if (!ReadWhole(*path, face->data)) {
            Log::Error("Font " + *path + " cannot be read");
            continue;
        }
        // At least one index is tried, even when stb reports no fonts in the data.
        const int count = std::max(1, stbtt_GetNumberOfFonts(face->data.data()));
        bool ok = false;
        // The loop ends at the first match, so face->info is left set up for that face and not for
        // a later one. An empty family name accepts the first face that opens.
        for (int index = 0; index < count && !ok; ++index) {
            const int offset = stbtt_GetFontOffsetForIndex(face->data.data(), index);
            if (offset < 0 || stbtt_InitFont(&face->info, face->data.data(), offset) == 0) {
                continue;
            }
            ok = faces[i].family.empty() || FamilyName(face->info) == faces[i].family;
        }
        if (!ok) {
            LogMissingFamily(faces[i], *path);
            continue;
        }
        stbtt_GetFontVMetrics(&face->info, &face->ascent, &face->descent, &face->lineGap);
        // Faces that fail leave no gap in faces_: of three given with the second missing, `opened`
        // becomes 0, -1, 1.
        opened[i] = static_cast<int>(faces_.size());
        faces_.push_back(std::move(face));
    }
    // The given chains count in given faces, while the methods below index faces_ with chains_, so
    // they are renumbered here.
    chains_ = OpenedChains(chains, opened);
}

StbFontSource::~StbFontSource() = default;

std::unique_ptr<StbFontSource> StbFontSource::CreateDefault(const Resources& resources) {
    const FontFaceList list = DefaultFontFaces(resources);
    return std::make_unique<StbFontSource>(list.faces, list.chains);
}

const std::vector<int>& StbFontSource::Chain(const FontStyle& style) const {
    return chains_[static_cast<size_t>(style.language)][static_cast<size_t>(style.role)];
}

std::optional<FontMetrics> StbFontSource::Metrics(const FontStyle& style) {
    if (!IsReady() || style.pixelSize <= 0 || Chain(style).empty()) {
        return std::nullopt;
    }
    // Only the first face of the chain sets the line's metrics, so a glyph taken from a later face
    // does not change the line height.
    const Face& f = *faces_[static_cast<size_t>(Chain(style).front())];
    // The pixel size is the height of the em square. At 16 pixels and 2048 units per em the scale
    // is 1/128, so an ascent of 1900 units is 14.84 and rounds up to 15.
    const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(style.pixelSize));
    const float ascent = std::ceil(f.ascent * scale);
    const float descent = std::ceil(f.descent * scale);
    return FontMetrics{ascent, descent, std::ceil((f.ascent - f.descent + f.lineGap) * scale)};
}

// Misses are cached too, with face -1, so a code point no face has is searched for once per style.
// The returned reference stays good as the cache grows, because std::map does not move its
// entries.
const StbFontSource::Entry& StbFontSource::Lookup(char32_t codepoint, const FontStyle& style) {
    const std::uint64_t key = style.Key(codepoint);
    if (const auto it = glyphs_.find(key); it != glyphs_.end()) {
        return it->second;
    }
    Entry entry;
    if (IsReady() && style.pixelSize > 0) {
        for (int index : Chain(style)) {
            const Face& f = *faces_[static_cast<size_t>(index)];
            const int glyph = stbtt_FindGlyphIndex(&f.info, static_cast<int>(codepoint));
            // Glyph 0 is the font's "missing" glyph, so the next face in the chain gets its turn.
            if (glyph == 0) {
                continue;
            }
            const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(style.pixelSize));
            int advance = 0, bearing = 0;
            stbtt_GetGlyphHMetrics(&f.info, glyph, &advance, &bearing);
            entry.face = index;
            entry.glyph = glyph;
            entry.metrics.advance = std::round(advance * scale);
            int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            stbtt_GetGlyphBitmapBox(&f.info, glyph, scale, scale, &x0, &y0, &x1, &y1);
            // A blank such as a space has an empty box: it keeps its advance and gets no cell.
            if (x1 > x0 && y1 > y0) {
                // The cell starts at the pen; a glyph reaching left of it starts the cell there.
                entry.left = std::min(x0, 0);
                // With x0 = -2 and x1 = 9, left is -2 and the cell 11 wide; with x0 = 3 it is 9
                // wide and its first 3 columns stay blank.
                entry.metrics.boxWidth = x1 - entry.left;
                entry.metrics.boxHeight = y1 - y0;
                // stb's y grows downwards from the baseline, so a y0 of -12 means a top 12 pixels
                // above it.
                entry.metrics.top = static_cast<float>(-y0);
            }
            break;
        }
    }
    return glyphs_.emplace(key, entry).first->second;
}

std::optional<GlyphMetrics> StbFontSource::Glyph(char32_t codepoint, const FontStyle& style) {
    const Entry& e = Lookup(codepoint, style);
    return e.face >= 0 ? std::optional<GlyphMetrics>(e.metrics) : std::nullopt;
}

bool StbFontSource::Rasterize(char32_t codepoint, const FontStyle& style, GlyphBitmap& out) {
    const Entry& e = Lookup(codepoint, style);
    // False covers both a code point no face has and a blank glyph; `out` is then left untouched.
    if (e.face < 0 || e.metrics.boxWidth <= 0) {
        return false;
    }
    const Face& f = *faces_[static_cast<size_t>(e.face)];
    const float scale = stbtt_ScaleForMappingEmToPixels(&f.info, static_cast<float>(style.pixelSize));
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(&f.info, e.glyph, scale, scale, &x0, &y0, &x1, &y1);
    out.width = e.metrics.boxWidth;
    out.height = e.metrics.boxHeight;
    out.coverage.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
    // Where the glyph's box begins inside the cell: 3 for x0 = 3 and left = 0, but 0 for x0 = -2
    // and left = -2.
    const int column = x0 - e.left;
    // The stride is the full cell width although fewer columns are drawn: in a cell 9 wide with
    // column 3, stb draws 6 columns and steps 9 bytes to the next row.
    stbtt_MakeGlyphBitmap(&f.info, &out.coverage[static_cast<size_t>(column)], out.width - column, out.height,
                          out.width, scale, scale, e.glyph);
    return true;
}

} // namespace engine
