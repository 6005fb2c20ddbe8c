/*
 * Reads an image file into tightly packed RGBA rows, top row first, and writes such rows out as a
 * PNG, with SDL surfaces as the step between. Both functions return false on failure and fill the
 * error text only if the caller passed a string.
 */
#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

bool ReadImageFile(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height,
                   std::string* error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        if (error != nullptr) {
            *error = IMG_GetError();
        }
        return false;
    }
    // Whatever the file's own format, this gives four bytes a pixel, in the order R, G, B, A on a
    // little-endian machine.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
    SDL_FreeSurface(loaded);
    if (converted == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    width = converted->w;
    height = converted->h;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * static_cast<size_t>(height));
    const auto* src = static_cast<const std::uint8_t*>(converted->pixels);
    // SDL may pad its rows, so pitch can exceed width × 4 and one copy of the whole block could
    // shear the picture.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&rgba[static_cast<size_t>(y) * row], src + static_cast<size_t>(y) * converted->pitch,
                    row);
    }
    SDL_FreeSurface(converted);
    return true;
}

bool WritePngFile(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
                  std::string* error) {
    // SDL only reads the pixels here, whatever the signature says.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    const bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    // The surface only borrowed the caller's pixels, so freeing it leaves them alone.
    SDL_FreeSurface(surface);
    if (!ok && error != nullptr) {
        *error = IMG_GetError();
    }
    return ok;
}

} // namespace engine
