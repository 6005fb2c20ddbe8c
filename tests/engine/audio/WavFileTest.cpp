// WAVE files for the browser's OpenAL backend: the PCM formats it plays, and files it refuses.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/audio/WavFile.h"

namespace {

// Writes the lowest byte first, as WAVE files store numbers: Le(1000, 4) gives the bytes E8 03 00
// 00.
std::string Le(std::uint32_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    return out;
}

// The size field holds the body's own length, without the padding byte. "abc" is stored with size
// 3 but takes 12 bytes: 4 for the id, 4 for the size, 3 of body and 1 of padding.
std::string Chunk(const std::string& id, const std::string& body) {
    std::string out = id + Le(static_cast<std::uint32_t>(body.size()), 4) + body;
    if (body.size() % 2 != 0) {
        out.push_back('\0');
    }
    return out;
}

// The frame size and byte rate follow from the other values: two channels of 16 bits at 22050 Hz
// give 4-byte frames and 88200 bytes per second.
std::string Format(int format, int channels, int rate, int bits) {
    const int block = channels * bits / 8;
    return Le(format, 2) + Le(channels, 2) + Le(rate, 4) + Le(rate * block, 4) + Le(block, 2) + Le(bits, 2);
}

// The outer size counts "WAVE" and the chunks, but not the 8 bytes of "RIFF" and the size itself.
std::string Riff(const std::string& chunks) {
    return "RIFF" + Le(static_cast<std::uint32_t>(4 + chunks.size()), 4) + "WAVE" + chunks;
}

TEST(WavFile, ReadsPcmOfOneOrTwoChannelsAfterOtherChunks) {
    // A padded odd-sized chunk before the format, as some tools write.
    const std::string wav = Riff(Chunk("LIST", "abc") + Chunk("fmt ", Format(1, 2, 22050, 16)) +
                                 Chunk("data", std::string("\x01\x02\x03\x04\x05\x06\x07\x08\x09", 9)));
    engine::WavClip clip;
    std::string error;
    ASSERT_TRUE(engine::ParseWav(wav, clip, &error)) << error;
    EXPECT_EQ(clip.channels, 2);
    EXPECT_EQ(clip.sampleRate, 22050);
    EXPECT_EQ(clip.bitsPerSample, 16);
    // A part frame at the end is left out.
    EXPECT_EQ(clip.samples.size(), 8u);

    ASSERT_TRUE(
        engine::ParseWav(Riff(Chunk("fmt ", Format(1, 1, 8000, 8)) + Chunk("data", "xyz")), clip, &error));
    EXPECT_EQ(clip.channels, 1);
    // The clip is reused from the first parse, so a count of 3 also shows that the old samples
    // were replaced, not added to.
    EXPECT_EQ(clip.samples.size(), 3u);
}

TEST(WavFile, RefusesWhatItCannotPlayWithTheCause) {
    const std::string fmt = Chunk("fmt ", Format(1, 1, 8000, 16));
    // The 32-bit case also breaks the limit on bit depth, so its expected cause fixes that the PCM
    // check reports first. The last case is put together by hand because Chunk writes true
    // lengths: it claims 1000 bytes and supplies 2.
    const struct {
        std::string bytes;
        std::string cause;
    } cases[] = {
        {"not a wave", "not a RIFF WAVE file"},
        {Riff(Chunk("fmt ", Format(3, 1, 8000, 32)) + Chunk("data", "abcd")), "the samples are not PCM"},
        {Riff(Chunk("fmt ", Format(1, 6, 8000, 16)) + Chunk("data", "abcd")),
         "only 8- or 16-bit mono or stereo"},
        {Riff(Chunk("data", "abcd") + fmt), "the samples come before their format"},
        {Riff(fmt), "the file has no samples"},
        {Riff(fmt + "data" + Le(1000, 4) + "ab"), "a chunk runs past the end of the file"},
    };
    for (const auto& c : cases) {
        engine::WavClip clip;
        std::string error;
        EXPECT_FALSE(engine::ParseWav(c.bytes, clip, &error)) << c.cause;
        EXPECT_NE(error.find(c.cause), std::string::npos) << error;
    }
}

} // namespace
