#pragma once
// RIFF WAVE files of PCM samples (8- or 16-bit, mono or stereo), for audio backends that take raw
// samples (OpenAL in the browser).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct WavClip {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::uint8_t> samples; // as stored: interleaved, little-endian
};

// False, with the cause in *error, for anything but a PCM WAVE of 1 or 2 channels at 8 or 16 bits.
bool ParseWav(std::string_view bytes, WavClip& clip, std::string* error);

} // namespace engine
