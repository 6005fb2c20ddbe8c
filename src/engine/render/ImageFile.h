#pragma once
// Picture files for the GL renderer: decoding a PNG (or another format the backend reads) into
// RGBA rows from the top, and writing RGBA rows from the top as a PNG. SDL2_image does it on the
// desktop, stb_image in the browser; callers never see which.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// False, with the cause in *error, when the file is missing or cannot be decoded.
bool ReadImageFile(const std::string& path, std::vector<std::uint8_t>& rgba, int& width, int& height,
                   std::string* error);

// False, with the cause in *error, when the file cannot be written.
bool WritePngFile(const std::string& path, const std::vector<std::uint8_t>& rgba, int width, int height,
                  std::string* error);

} // namespace engine
