#pragma once
// The little binary form the store's own files use (the journal of unwritten changes, the page's flat
// store): 32-bit lengths and numbers little-endian, texts as a length and their bytes, and an FNV-1a
// check of the whole. A read that would run past the end answers false and moves nothing.

#include <cstdint>
#include <string>
#include <string_view>

namespace engine::bytes {

inline uint32_t Fnv1a(std::string_view bytes) {
    uint32_t hash = 2166136261u;
    for (const unsigned char c : bytes) {
        hash = (hash ^ c) * 16777619u;
    }
    return hash;
}

inline void PutU32(std::string& out, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

inline void PutText(std::string& out, const std::string& text) {
    PutU32(out, static_cast<uint32_t>(text.size()));
    out += text;
}

struct Reader {
    std::string_view bytes;
    size_t at = 0;

    bool Byte(unsigned char& value) {
        if (at >= bytes.size()) {
            return false;
        }
        value = static_cast<unsigned char>(bytes[at++]);
        return true;
    }
    bool U32(uint32_t& value) {
        if (bytes.size() - at < 4) {
            return false;
        }
        value = 0;
        for (int i = 0; i < 4; ++i) {
            value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        }
        at += 4;
        return true;
    }
    bool Text(std::string& text) {
        uint32_t length = 0;
        if (!U32(length) || bytes.size() - at < length) {
            return false;
        }
        text.assign(bytes.substr(at, length));
        at += length;
        return true;
    }
};

} // namespace engine::bytes
