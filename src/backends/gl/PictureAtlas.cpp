/*
 * Copies UI pictures into large GL textures and hands back the texture name and UV rectangle to
 * draw each one with. Get answers from its map when it can; otherwise it loads the pixels through
 * the texture cache, has Place reserve a spot on the newest page, uploads there and remembers the
 * region. Place marks the page dirty and Flush rebuilds the mipmaps of dirty pages, so Flush has
 * to run after the Get calls and before the drawing. Both Get and Flush can change the
 * GL_TEXTURE_2D binding.
 */
#include "backends/gl/PictureAtlas.h"

#include "backends/gl/GlApi.h"

#include <algorithm>
#include <cstdint>

#include "backends/gl/TextureCache.h"
#include "engine/Resources.h"

namespace engine {

PictureAtlas::PictureAtlas(TextureCache& fallback) : fallback_(fallback) {
    AddPage();
    // The white block: 4 × 4 inside its gutter; plain colours sample its middle.
    const int size = 4 + 2 * kGutter;
    Page* page = nullptr;
    int x = 0;
    int y = 0;
    Place(size, size, page, x, y);
    const std::vector<std::uint8_t> white(static_cast<size_t>(size * size * 4), 255);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, size, size, GL_RGBA, GL_UNSIGNED_BYTE, white.data());
    const glm::vec2 middle = (glm::vec2(x, y) + size * 0.5f) / static_cast<float>(kPageSize);
    // Both corners are the same point, (6, 6) / 2048 for this first block, so Region::Map gives
    // the white middle for whatever UV comes in.
    white_ = Region{page->texture, middle, middle};
    // The clear block: what a picture still on its way draws.
    Place(size, size, page, x, y);
    const std::vector<std::uint8_t> clear(static_cast<size_t>(size * size * 4), 0);
    glBindTexture(GL_TEXTURE_2D, page->texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, size, size, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
    const glm::vec2 clearMiddle = (glm::vec2(x, y) + size * 0.5f) / static_cast<float>(kPageSize);
    waiting_ = Region{page->texture, clearMiddle, clearMiddle};
}

PictureAtlas::~PictureAtlas() {
    // Textures of oversized or unreadable pictures belong to the cache, so only the pages are
    // deleted here.
    for (const Page& p : pages_) {
        glDeleteTextures(1, &p.texture);
    }
}

void PictureAtlas::AddPage() {
    Page p;
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSize, kPageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Level 2 is a quarter of the size, where the 4-pixel gutter is still one texel wide; a
    // further level would blend neighbours.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 2);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The mipmapped filter needs levels 1 and 2, which do not exist until Flush generates them.
    p.dirty = true;
    pages_.push_back(p);
}

bool PictureAtlas::Place(int w, int h, Page*& page, int& x, int& y) {
    // Keep places on multiples of 4 so that the two smaller levels line up with the gutters.
    w = (w + 3) & ~3;
    h = (h + 3) & ~3;
    // Only the last page is tried; space left over on earlier pages stays empty.
    Page* p = &pages_.back();
    if (p->x + w > kPageSize) {
        p->x = 0;
        p->y += p->shelfHeight;
        p->shelfHeight = 0;
    }
    if (p->y + h > kPageSize) {
        AddPage();
        // AddPage may move the vector's storage, so the old pointer cannot be used any more.
        p = &pages_.back();
    }
    x = p->x;
    y = p->y;
    p->x += w;
    p->shelfHeight = std::max(p->shelfHeight, h);
    p->dirty = true;
    page = p;
    return true;
}

PictureAtlas::Region PictureAtlas::Get(const std::string& path) {
    if (path.empty()) {
        return white_;
    }
    if (const auto it = regions_.find(path); it != regions_.end()) {
        return it->second;
    }
    // This answer is not stored in regions_, so a later call looks again and finds the picture
    // once it has come.
    if (fallback_.StillComing(path)) {
        return waiting_;
    }
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    Region region;
    if (!TextureCache::LoadPixels(fallback_.resources(), path, rgba, w, h)) {
        region = Region{fallback_.placeholder(), glm::vec2(0.0f), glm::vec2(1.0f)}; // logged once
    } else if (w > kLargest || h > kLargest) {
        region = Region{fallback_.Get(path), glm::vec2(0.0f), glm::vec2(1.0f)};
    } else {
        // The picture inside a gutter of its own edge pixels.
        const int gw = w + 2 * kGutter;
        const int gh = h + 2 * kGutter;
        std::vector<std::uint8_t> padded(static_cast<size_t>(gw) * static_cast<size_t>(gh) * 4);
        for (int y = 0; y < gh; ++y) {
            // Clamping repeats the border: with h = 50, padded rows 0 to 3 copy row 0 and rows 54
            // to 57 copy row 49.
            const int sy = std::clamp(y - kGutter, 0, h - 1);
            for (int x = 0; x < gw; ++x) {
                const int sx = std::clamp(x - kGutter, 0, w - 1);
                std::copy_n(&rgba[(static_cast<size_t>(sy) * w + sx) * 4], 4,
                            &padded[(static_cast<size_t>(y) * gw + x) * 4]);
            }
        }
        Page* page = nullptr;
        int x = 0;
        int y = 0;
        Place(gw, gh, page, x, y);
        glBindTexture(GL_TEXTURE_2D, page->texture);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, gw, gh, GL_RGBA, GL_UNSIGNED_BYTE, padded.data());
        const auto size = static_cast<float>(kPageSize);
        // The gutter stays outside the region: a 100 × 50 picture placed at (24, 0) gets UVs from
        // (28, 4) / 2048 to (128, 54) / 2048.
        region = Region{page->texture, glm::vec2(x + kGutter, y + kGutter) / size,
                        glm::vec2(x + kGutter + w, y + kGutter + h) / size};
    }
    // Failures are stored too, so a bad path is not read from disk again.
    regions_.emplace(path, region);
    return region;
}

void PictureAtlas::Flush() {
    for (Page& p : pages_) {
        if (p.dirty) {
            glBindTexture(GL_TEXTURE_2D, p.texture);
            glGenerateMipmap(GL_TEXTURE_2D);
            p.dirty = false;
        }
    }
}

} // namespace engine
