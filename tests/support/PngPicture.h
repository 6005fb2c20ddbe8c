#pragma once
// A PNG file read back as RGBA for pixel checks (SDL2_image; for tests that link the SDL
// platform). `surface` is null when the file cannot be read.

#include <SDL_image.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace testsupport {

struct PngPicture {
    SDL_Surface* surface = nullptr;
    explicit PngPicture(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~PngPicture() { SDL_FreeSurface(surface); }
    PngPicture(const PngPicture&) = delete;
    PngPicture& operator=(const PngPicture&) = delete;

    // x, y from the top-left, as the file stores rows.
    std::array<int, 3> At(int x, int y) const {
        const auto* p = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }
};

} // namespace testsupport
