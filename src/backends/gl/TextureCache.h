#pragma once
// GL textures loaded from PNG files (platform/render/ImageFile.h), one per resource path, kept until the
// cache goes. A path that cannot be loaded logs one error line and gets the shared placeholder: a magenta and
// black checker that nobody mistakes for art; a path still on its way (engine/LaterAssets.h) gets a clear
// texture, logs nothing and is looked for again after the next arrival. Textures hold premultiplied alpha
// (colour × alpha), so they blend with ONE, ONE_MINUS_SRC_ALPHA. Needs a current GL context.

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class Resources;

class TextureCache {
public:
    explicit TextureCache(const Resources& resources);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The GL texture name for a resource path ("Game/RoadSkin/1/road" → <root>/…/road.png).
    unsigned int Get(const std::string& path);
    unsigned int placeholder() const { return placeholder_; }
    // The clear stand-in for a picture still on its way.
    unsigned int waiting() const { return waiting_; }
    // Whether path is not there yet but may come with a later package: true until then, and from
    // then on until the next arrival (the look is not made again every frame).
    bool StillComing(const std::string& path);
    // Whether a texture from Get has texels under half alpha (parts a picture leaves clear).
    bool HasClearTexels(unsigned int texture) const { return clear_.count(texture) != 0; }
    size_t size() const { return textures_.size(); }
    const Resources& resources() const { return resources_; }

    // A PNG's pixels as the GPU takes them: RGBA rows from the bottom, premultiplied. False, with
    // one error line, when the picture is missing or unreadable.
    static bool LoadPixels(const Resources& resources, const std::string& path,
                           std::vector<std::uint8_t>& rgba, int& width, int& height);
    // RGBA bytes in place: colour × alpha.
    static void Premultiply(std::vector<std::uint8_t>& rgba);

private:
    unsigned int Load(const std::string& path);

    const Resources& resources_;
    std::unordered_map<std::string, unsigned int> textures_;
    std::unordered_set<unsigned int> clear_;
    // Paths found missing while packages were coming, with the arrival count at that look.
    std::unordered_map<std::string, unsigned> coming_;
    unsigned int placeholder_ = 0;
    unsigned int waiting_ = 0;
};

} // namespace engine
