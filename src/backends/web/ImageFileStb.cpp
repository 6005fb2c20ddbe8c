// Picture files in the browser: stb_image decodes, stb_image_write encodes (Debian's libstb-dev).
#include "engine/render/ImageFile.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO_WRITE_WIDE
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstring>

namespace engine {

bool ReadImageFile(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height,
                   std::string* error) {
    int channels = 0;
    // The last argument makes stb hand back four channels whatever the file holds, so a grey or
    // RGB picture also arrives as RGBA.
    stbi_uc* pixels = stbi_load(path.c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        if (error != nullptr) {
            *error = stbi_failure_reason() != nullptr ? stbi_failure_reason() : "unreadable";
        }
        return false;
    }
    // The pixels are copied so that stb's own buffer can be freed at once; a 2 by 3 picture gives
    // 24 bytes.
    rgba.assign(pixels, pixels + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    stbi_image_free(pixels);
    return true;
}

bool WritePngFile(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
                  std::string* error) {
    // The last argument is the length of a row in bytes: rows must be packed without padding,
    // width * height * 4 bytes in all.
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        if (error != nullptr) {
            *error = std::strerror(errno);
        }
        return false;
    }
    return true;
}

} // namespace engine
