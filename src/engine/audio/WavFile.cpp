/*
 * Walks the chunks of a RIFF WAVE file held in memory, takes the format from "fmt " and copies the
 * samples of the first "data" chunk, where it stops. Other chunks are skipped by their size. The
 * format fields go straight into the clip, so after a failure it may be partly filled.
 */
#include "engine/audio/WavFile.h"

namespace engine {

namespace {
// Each byte passes through unsigned char, as a signed char above 0x7f would spread its sign over
// the higher bits. The bytes 44 ac 00 00 give 44100. The caller ensures four bytes are there.
std::uint32_t Le32(std::string_view b, size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24);
}
std::uint16_t Le16(std::string_view b, size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) |
                                      (static_cast<unsigned char>(b[at + 1]) << 8));
}
} // namespace

bool ParseWav(std::string_view bytes, WavClip& clip, std::string* error) {
    auto fail = [&](const char* why) {
        if (error != nullptr) {
            *error = why;
        }
        return false;
    };
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE") {
        return fail("not a RIFF WAVE file");
    }
    bool haveFormat = false;
    size_t at = 12;
    // Each turn needs a full 8-byte chunk header; a shorter tail ends the walk.
    while (at + 8 <= bytes.size()) {
        const std::string_view id = bytes.substr(at, 4);
        const std::uint32_t size = Le32(bytes, at + 4);
        const size_t body = at + 8;
        // Subtracting from the total cannot wrap, because the loop condition keeps body within the
        // file.
        if (size > bytes.size() - body) {
            return fail("a chunk runs past the end of the file");
        }
        if (id == "fmt ") {
            if (size < 16) {
                return fail("the format chunk is too short");
            }
            if (Le16(bytes, body) != 1) {
                return fail("the samples are not PCM");
            }
            clip.channels = Le16(bytes, body + 2);
            // A rate beyond the int range turns negative and is refused by the check below.
            clip.sampleRate = static_cast<int>(Le32(bytes, body + 4));
            clip.bitsPerSample = Le16(bytes, body + 14);
            if ((clip.channels != 1 && clip.channels != 2) ||
                (clip.bitsPerSample != 8 && clip.bitsPerSample != 16) || clip.sampleRate <= 0) {
                return fail("only 8- or 16-bit mono or stereo samples are played");
            }
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) {
                return fail("the samples come before their format");
            }
            // The checks on the format make this 1, 2 or 4, never zero. With 16-bit stereo, a
            // 10-byte chunk keeps 8 bytes and drops the incomplete frame.
            const size_t frame = static_cast<size_t>(clip.channels * clip.bitsPerSample / 8);
            const size_t usable = size - size % frame;
            clip.samples.assign(bytes.begin() + static_cast<std::ptrdiff_t>(body),
                                bytes.begin() + static_cast<std::ptrdiff_t>(body + usable));
            return true;
        }
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    return fail(haveFormat ? "the file has no samples" : "the file has no format chunk");
}

} // namespace engine
