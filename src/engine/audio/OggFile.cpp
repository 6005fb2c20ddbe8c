/*
 * Decodes a whole OGG Vorbis file held in memory into the same clip layout the WAV parser fills,
 * so a backend can treat both alike. The clip is written only after every check has passed, so a
 * failed call leaves it as it was.
 */
#include "engine/audio/OggFile.h"

#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-value"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wpedantic"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#endif
#define STB_VORBIS_NO_STDIO
#define STB_VORBIS_NO_PUSHDATA_API
#include <stb/stb_vorbis.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace engine {

bool DecodeOgg(std::string_view bytes, WavClip& clip, std::string* error) {
    auto fail = [&](const char* why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    if (bytes.size() < 4 || bytes.substr(0, 4) != "OggS") {
        return fail("not an OGG file");
    }
    // The decoder takes the length as an int, so a larger size would be cut by the cast below.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        return fail("the file is too large");
    }
    int channels = 0;
    int rate = 0;
    short* samples = nullptr;
    // The decoder allocates the sample buffer with malloc, so each path after a successful decode
    // has to free it.
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &rate, &samples);
    if (frames < 0 || samples == nullptr) {
        return fail("the Vorbis stream cannot be decoded");
    }
    if (channels != 1 && channels != 2) {
        std::free(samples);
        return fail("only mono or stereo sounds are played");
    }
    clip.channels = channels;
    clip.sampleRate = rate;
    clip.bitsPerSample = 16;
    // The decoder counts frames, one sample per channel: 100 stereo frames are 200 samples and 400
    // bytes.
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels);
    clip.samples.resize(count * 2);
    // Little-endian 16-bit, as a WAV file holds them.
    for (size_t i = 0; i < count; ++i) {
        // Going through unsigned keeps the bit pattern: -2 becomes 0xfffe and is stored as fe, ff
        // on any host byte order.
        const auto v = static_cast<unsigned short>(samples[i]);
        clip.samples[2 * i] = static_cast<std::uint8_t>(v & 0xff);
        clip.samples[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    std::free(samples);
    return true;
}

} // namespace engine
