#pragma once
// The UI's pictures packed into shared atlas pages (2048 × 2048, shelf packing, loaded on first
// use), so that a screen of many small pictures draws in few batches. Each picture sits in a
// 4-pixel gutter filled with its own edge pixels, and the pages keep two mipmap levels below the
// full size, so filtering never reaches a neighbour down to a quarter of the size. Pictures
// larger than 1024 on a side, and ones that cannot be read, come from the texture cache
// (a region of the whole texture). Page 0 holds a white block for plain-colour images and a clear
// one for pictures still on their way (engine/LaterAssets.h), looked for again after each arrival.
// Pixels are premultiplied, like every UI texture. Needs a current GL context.

#include <glm/glm.hpp>

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class TextureCache;

class PictureAtlas {
public:
    struct Region {
        unsigned int texture = 0;
        glm::vec2 uvMin{0.0f};
        glm::vec2 uvMax{1.0f};
        glm::vec2 Map(glm::vec2 uv) const { return uvMin + uv * (uvMax - uvMin); }
    };

    explicit PictureAtlas(TextureCache& fallback);
    ~PictureAtlas();
    PictureAtlas(const PictureAtlas&) = delete;
    PictureAtlas& operator=(const PictureAtlas&) = delete;

    // The picture's place by resource path; empty: the white block.
    Region Get(const std::string& path);
    // Makes the mipmaps of pages that changed; call before drawing with them.
    void Flush();
    size_t pageCount() const { return pages_.size(); }

    static constexpr int kPageSize = 2048;
    static constexpr int kGutter = 4;
    static constexpr int kLargest = 1024;

private:
    struct Page {
        unsigned int texture = 0;
        int x = 0, y = 0, shelfHeight = 0;
        bool dirty = false;
    };
    bool Place(int w, int h, Page*& page, int& x, int& y);
    void AddPage();

    TextureCache& fallback_;
    std::vector<Page> pages_;
    std::unordered_map<std::string, Region> regions_;
    Region white_;
    Region waiting_;
};

} // namespace engine
