#include "backends/gl/TextureCache.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "backends/gl/GlApi.h"
#include "engine/LaterAssets.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/render/ImageFile.h"

namespace engine {

namespace {
GLuint Upload(int width, int height, const void* rgba, bool smooth) {
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
    if (smooth) {
        // The nearer mipmap level, filtered: half the reads of blending two levels, which a
        // software GL pays for every textured pixel; the road and scenery look the same.
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    } else {
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    }
    return id;
}
} // namespace

void TextureCache::Premultiply(std::vector<std::uint8_t>& rgba) {
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
        const unsigned a = rgba[i + 3];
        if (a == 255) {
            continue;
        }
        for (size_t c = 0; c < 3; ++c) {
            rgba[i + c] = static_cast<std::uint8_t>((rgba[i + c] * a + 127) / 255);
        }
    }
}

TextureCache::TextureCache(const Resources& resources) : resources_(resources) {
    constexpr int kSize = 8;
    std::array<std::uint32_t, kSize * kSize> pixels{};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            // Bytes R, G, B, A in memory on little- and big-endian machines alike.
            const bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
            const std::uint8_t bytes[4] = {static_cast<std::uint8_t>(magenta ? 255 : 0), 0,
                                           static_cast<std::uint8_t>(magenta ? 255 : 0), 255};
            std::memcpy(&pixels[static_cast<size_t>(y * kSize + x)], bytes, 4);
        }
    }
    placeholder_ = Upload(kSize, kSize, pixels.data(), false);
    const std::uint32_t clear = 0;
    waiting_ = Upload(1, 1, &clear, false);
    clear_.insert(waiting_); // drawn in the pass that lets clear texels show what is behind
}

TextureCache::~TextureCache() {
    for (const auto& [path, id] : textures_) {
        if (id != placeholder_) {
            glDeleteTextures(1, &id);
        }
    }
    glDeleteTextures(1, &placeholder_);
    glDeleteTextures(1, &waiting_);
}

bool TextureCache::StillComing(const std::string& path) {
    if (const auto it = coming_.find(path); it != coming_.end()) {
        if (it->second == later::Arrivals()) {
            return true;
        }
        coming_.erase(it);
    }
    if (!later::Coming() || resources_.ResolveFile(path, {".png", ""})) {
        return false;
    }
    coming_.emplace(path, later::Arrivals());
    return true;
}

unsigned int TextureCache::Get(const std::string& path) {
    if (const auto it = textures_.find(path); it != textures_.end()) {
        return it->second;
    }
    if (StillComing(path)) {
        return waiting_;
    }
    const unsigned int id = Load(path);
    textures_.emplace(path, id);
    return id;
}

bool TextureCache::LoadPixels(const Resources& resources, const std::string& path,
                              std::vector<std::uint8_t>& rgba, int& width, int& height) {
    const auto file = resources.ResolveFile(path, {".png", ""});
    if (!file) {
        Log::Error("Texture not found: " + path);
        return false;
    }
    std::vector<std::uint8_t> rows;
    std::string error;
    if (!ReadImageFile(file->string(), rows, width, height, &error)) {
        Log::Error("Texture " + path + " cannot be read: " + error);
        return false;
    }
    // GL counts rows from the bottom, the PNG from the top: flip while copying.
    rgba.resize(rows.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&rgba[static_cast<size_t>(height - 1 - y) * row], &rows[static_cast<size_t>(y) * row],
                    row);
    }
    // Premultiplied alpha from here on: filtering and mipmaps then mix colour only where there is
    // coverage, so a soft edge fades to clear instead of through the transparent pixels' colour.
    Premultiply(rgba);
    return true;
}

unsigned int TextureCache::Load(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0;
    int h = 0;
    if (!LoadPixels(resources_, path, rgba, w, h)) {
        return placeholder_;
    }
    const unsigned int id = Upload(w, h, rgba.data(), true);
    for (size_t i = 3; i < rgba.size(); i += 4) {
        if (rgba[i] < 128) {
            clear_.insert(id);
            break;
        }
    }
    return id;
}

} // namespace engine
