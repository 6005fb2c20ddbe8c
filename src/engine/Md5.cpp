/*
 * Computes MD5 digests of bytes in memory or of a whole file, and turns bytes into hex text. Both
 * digest functions drive the same state object: Update takes the input in pieces of whatever size,
 * and a single Finish closes it. Update gathers bytes in a 64-byte block and runs Transform each
 * time the block fills, so the digest does not depend on how the input was split. Finish pads
 * through Update itself, which changes the state, so each state serves one message.
 */
#include "engine/Md5.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {

namespace {

// Lets unique_ptr close the file on every return path. unique_ptr skips its deleter for a null
// pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// The MD5 state fed in 64-byte blocks (RFC 1321); no crypto library is needed, so every build
// (the browser's too) hashes with the same code.
class Md5State {
public:
    // An empty input skips the loop, so a null pointer with size 0 is never read or passed to
    // memcpy.
    void Update(const uint8_t* data, size_t size) {
        length_ += size;
        while (size > 0) {
            // Takes no more than the block still has room for: with 60 bytes held and 10 arriving,
            // 4 complete the block, it is transformed, and the other 6 start the next one.
            const size_t take = std::min(size, sizeof(block_) - filled_);
            std::memcpy(block_ + filled_, data, take);
            filled_ += take;
            data += take;
            size -= take;
            if (filled_ == sizeof(block_)) {
                Transform(block_);
                filled_ = 0;
            }
        }
    }

    Md5Digest Finish() {
        // The length must be taken before padding, because the Update calls below add to length_
        // as well.
        const uint64_t bits = length_ * 8;
        const uint8_t pad = 0x80;
        Update(&pad, 1);
        const uint8_t zero = 0;
        // Zeros run until 8 bytes are left for the length. "abc" holds 4 bytes after the 0x80 and
        // gets 52 zeros. With 60 message bytes, 0x80 and 3 zeros complete one block, and 56 more
        // zeros fill the next up to the length.
        while (filled_ != 56) {
            Update(&zero, 1);
        }
        uint8_t tail[8];
        for (int i = 0; i < 8; ++i) {
            // The bit count goes in low byte first; these 8 bytes bring filled_ to 64, so the last
            // Update runs the final Transform.
            tail[i] = static_cast<uint8_t>(bits >> (8 * i));
        }
        Update(tail, 8);
        Md5Digest digest{};
        for (int i = 0; i < 4; ++i) {
            for (int b = 0; b < 4; ++b) {
                // Each state word is written low byte first: 0x67452301 would give the bytes 01 23
                // 45 67.
                digest[static_cast<size_t>(i * 4 + b)] = static_cast<uint8_t>(state_[i] >> (8 * b));
            }
        }
        return digest;
    }

private:
    // n must stay between 1 and 31, since a shift by 32 is undefined; kShift holds 4 to 23.
    static uint32_t Rotate(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

    void Transform(const uint8_t* block) {
        static constexpr uint32_t kSine[64] = {
            0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
            0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
            0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
            0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
            0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
            0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
            0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
            0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
        static constexpr int kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                           5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                           4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                           6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
        uint32_t m[16];
        for (int i = 0; i < 16; ++i) {
            // Builds each word from bytes, low byte first, so the result is the same on any host
            // byte order and the block needs no alignment: 01 02 03 04 becomes 0x04030201.
            m[i] = static_cast<uint32_t>(block[i * 4]) | (static_cast<uint32_t>(block[i * 4 + 1]) << 8) |
                   (static_cast<uint32_t>(block[i * 4 + 2]) << 16) |
                   (static_cast<uint32_t>(block[i * 4 + 3]) << 24);
        }
        uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
        for (int i = 0; i < 64; ++i) {
            uint32_t f = 0;
            int g = 0;
            if (i < 16) {
                f = (b & c) | (~b & d);
                g = i;
            } else if (i < 32) {
                f = (d & b) | (~d & c);
                // Each group of 16 steps visits all 16 words once in its own order: here 1, 6, 11
                // and on, in the next group 5, 8, 11, and in the last 0, 7, 14.
                g = (5 * i + 1) % 16;
            } else if (i < 48) {
                f = b ^ c ^ d;
                g = (3 * i + 5) % 16;
            } else {
                f = c ^ (b | ~d);
                g = (7 * i) % 16;
            }
            // The order matters: d is saved before it is overwritten, and a is replaced last
            // because the new b still needs the old a.
            const uint32_t next = d;
            d = c;
            c = b;
            b = b + Rotate(a + f + kSine[i] + m[g], kShift[i]);
            a = next;
        }
        // The block's result is added to the state it started from, which chains the blocks
        // together.
        state_[0] += a;
        state_[1] += b;
        state_[2] += c;
        state_[3] += d;
    }

    uint32_t state_[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    uint8_t block_[64] = {};
    size_t filled_ = 0;
    uint64_t length_ = 0;
};

} // namespace

Md5Digest Md5(std::string_view bytes) {
    Md5State state;
    state.Update(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return state.Finish();
}

std::string Md5Hex(std::string_view bytes, bool upper) {
    return HexString(Md5(bytes), upper);
}

// On failure *size is left as it was; it is written only after the whole file has been read.
std::optional<Md5Digest> Md5OfFile(const std::string& path, int64_t* size, std::string* error) {
    auto fail = [&](std::string cause) -> std::optional<Md5Digest> {
        if (error != nullptr) {
            *error = std::move(cause);
        }
        return std::nullopt;
    };
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        return fail(path + ": " + std::strerror(errno));
    }
    Md5State state;
    std::vector<uint8_t> buffer(size_t{64} * 1024);
    int64_t total = 0;
    for (;;) {
        const size_t n = std::fread(buffer.data(), 1, buffer.size(), file.get());
        if (n > 0) {
            state.Update(buffer.data(), n);
            total += static_cast<int64_t>(n);
        }
        // A short read means either the end or an error, and ferror tells them apart. A file of
        // exactly 65536 bytes fills the first read, then a second read of 0 bytes ends the loop.
        if (n < buffer.size()) {
            if (std::ferror(file.get()) != 0) {
                return fail(path + ": " + std::strerror(errno));
            }
            break;
        }
    }
    if (size != nullptr) {
        *size = total;
    }
    return state.Finish();
}

std::string HexString(std::span<const uint8_t> bytes, bool upper) {
    const char* digits = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        // The high four bits pick the first digit and the low four the second: 0xAF gives "af", or
        // "AF" with upper.
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 0x0F]);
    }
    return out;
}

} // namespace engine
