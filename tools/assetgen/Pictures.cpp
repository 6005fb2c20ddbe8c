/*
 * Paints small pictures in memory and encodes them as PNG files with no image library.
 * WritePictures asks Skin or Digit for a pixel buffer and hands it to WritePng, which packs the
 * rows into a zlib stream and wraps that with Chunk. The painters and the encoder share one pixel
 * layout: rows from the top, each pixel a uint32_t with red in the highest byte and alpha in the
 * lowest.
 */
#include "Pictures.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Bitwise CRC-32, low bit first. The closing inversion is left to the caller, so Chunk applies it.
uint32_t Crc32(const uint8_t* data, size_t size, uint32_t crc = 0xffffffffu) {
    for (size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) {
            // The bracket is all ones when the low bit is set and zero otherwise, so the
            // polynomial is mixed in without a branch.
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
    }
    return crc;
}

void Put32(Bytes& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) {
        out.push_back(static_cast<uint8_t>(v >> shift));
    }
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
    // The length counts the data alone, while the CRC also covers the four type letters, hence the
    // joined body.
    Put32(png, static_cast<uint32_t>(data.size()));
    Bytes body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    png.insert(png.end(), body.begin(), body.end());
    Put32(png, Crc32(body.data(), body.size()) ^ 0xffffffffu);
}

// RGBA rows, stored without compression (a zlib stream of stored blocks): small and exact.
bool WritePng(const std::filesystem::path& path, int w, int h, const std::vector<uint32_t>& rgba) {
    Bytes raw;
    for (int y = 0; y < h; ++y) {
        raw.push_back(0); // no filter
        for (int x = 0; x < w; ++x) {
            const uint32_t c = rgba[static_cast<size_t>(y * w + x)];
            for (int shift = 24; shift >= 0; shift -= 8) {
                raw.push_back(static_cast<uint8_t>(c >> shift));
            }
        }
    }
    Bytes z{0x78, 0x01};
    // A stored block holds at most 65535 bytes, as its length field has 16 bits. Testing at == 0
    // gives even empty input one final block, and the break then ends the loop. A 64 × 32 skin is
    // 32 × (1 + 256) = 8224 bytes, so one block.
    for (size_t at = 0; at < raw.size() || at == 0;) {
        const size_t n = std::min<size_t>(65535, raw.size() - at);
        z.push_back(at + n >= raw.size() ? 1 : 0);
        // Block lengths go low byte first, followed by their complement, unlike the big-endian
        // numbers from Put32.
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + n));
        at += n;
        if (n == 0) {
            break;
        }
    }
    // Adler-32 of the uncompressed rows, filter bytes included, which closes the zlib stream.
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t v : raw) {
        a = (a + v) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);

    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    Bytes ihdr;
    Put32(ihdr, static_cast<uint32_t>(w));
    Put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0}); // 8-bit RGBA
    Chunk(png, "IHDR", ihdr);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    // A failure here throws, whereas a file that cannot be opened makes the function return false.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

uint32_t Rgb(uint32_t rgb) {
    return (rgb << 8) | 0xffu;
}

// A skin: bands of two colours around the ball, with a light seam, its colours picked by id.
std::vector<uint32_t> Skin(int id, int w, int h) {
    static constexpr std::array<uint32_t, 11> kColours{0xe53935, 0x1e88e5, 0x43a047, 0xfdd835,
                                                       0x8e24aa, 0xfb8c00, 0x00acc1, 0x6d4c41,
                                                       0x3949ab, 0xd81b60, 0x7cb342};
    // Ids must start at 101, since a negative n would break the indexing. Id 112 gives n = 11:
    // colours 0 and 80 % 11 = 3, as for id 101, but 5 bands instead of 2.
    const int n = id - 101;
    const uint32_t first = Rgb(kColours[static_cast<size_t>(n) % kColours.size()]);
    const uint32_t second = Rgb(kColours[static_cast<size_t>(n * 7 + 3) % kColours.size()]);
    const int bands = 2 + n % 4;
    std::vector<uint32_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const bool seam = y == h / 2 || y == h / 2 - 1;
            px[static_cast<size_t>(y * w + x)] =
                seam ? Rgb(0xf5f5f5) : ((x * bands / w) % 2 == 0 ? first : second);
        }
    }
    return px;
}

// Digits in a 3 × 5 grid, each cell drawn as a block of pixels.
std::vector<uint32_t> Digit(int d, int scale) {
    // Each string lists its cells row by row, so with scale 4 pixel (9, 13) reads cell 3 × 3 + 2 =
    // 11.
    static constexpr std::array<const char*, 10> kGlyphs{
        "111101101101111", "010110010010111", "111001111100111", "111001111001111", "101101111001001",
        "111100111001111", "111100111101111", "111001001001001", "111101111101111", "111101111001111"};
    const int w = 3 * scale;
    const int h = 5 * scale;
    std::vector<uint32_t> px(static_cast<size_t>(w * h), 0u);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // PNG rows run top to bottom, as the glyph's do.
            if (kGlyphs[static_cast<size_t>(d)][(y / scale) * 3 + x / scale] == '1') {
                px[static_cast<size_t>(y * w + x)] = 0xffffffffu;
            }
        }
    }
    return px;
}

} // namespace

// Stops at the first failed write, leaving earlier pictures in place.
bool WritePictures(const std::filesystem::path& out) {
    for (int id = 101; id <= 122; ++id) {
        const auto path = out / "Game" / "MotorSkin" / ("motor_" + std::to_string(id) + ".png");
        if (!WritePng(path, 64, 32, Skin(id, 64, 32))) {
            return false;
        }
    }
    for (int d = 0; d <= 9; ++d) {
        if (!WritePng(out / "UI" / "SortNum" / (std::to_string(d) + ".png"), 12, 20, Digit(d, 4))) {
            return false;
        }
    }
    return true;
}
