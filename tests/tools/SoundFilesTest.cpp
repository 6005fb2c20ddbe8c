// The built sounds as the game loads them: every effect and music loop is OGG Vorbis at 44.1 kHz,
// decoded here as the browser decodes it, no sample reaches full scale, the true peak stays under
// -1 dBTP, the loudness is within 1 LU of its target (music integrated, effects their loudest
// 400 ms, docs/sound.md), and a music loop runs from its end into its start without a step or a
// gap. Also the meter itself against signals whose loudness is known, and rollway-assetgen on
// small songs: a malformed song fails naming its section, an unchanged one is not rendered again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "Loudness.h"
#include "engine/audio/OggFile.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr int kRate = 44100;

// A decoded file: interleaved floats, a mono file doubled onto both speakers as it is heard.
struct Heard {
    int channels = 0;
    int rate = 0;
    std::vector<float> stereo;
    size_t frames() const { return stereo.size() / 2; }
    float Left(size_t i) const { return stereo[2 * i]; }
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Fails the test when the file cannot be decoded. `fullScale` counts samples at +-32767 or beyond.
Heard Decode(const fs::path& file, int* fullScale) {
    Heard h;
    engine::WavClip clip;
    std::string error;
    EXPECT_TRUE(engine::DecodeOgg(ReadAll(file), clip, &error)) << file << ": " << error;
    h.channels = clip.channels;
    h.rate = clip.sampleRate;
    *fullScale = 0;
    for (size_t i = 0; i + 1 < clip.samples.size(); i += 2) {
        const auto v = static_cast<std::int16_t>(clip.samples[i] | (clip.samples[i + 1] << 8));
        if (v >= 32767 || v <= -32767) {
            ++*fullScale;
        }
        const float f = static_cast<float>(v) / 32768.0f;
        h.stereo.push_back(f);
        if (clip.channels == 1) {
            h.stereo.push_back(f);
        }
    }
    return h;
}

std::vector<float> Sine(double hz, double amplitude, double seconds, double phase = 0.0) {
    std::vector<float> s;
    for (size_t i = 0; i < static_cast<size_t>(seconds * kRate); ++i) {
        const auto v =
            static_cast<float>(amplitude * std::sin(2.0 * std::numbers::pi * hz * i / kRate + phase));
        s.push_back(v);
        s.push_back(v);
    }
    return s;
}

TEST(LoudnessMeter, MeasuresKnownSignalsAsTheStandardDoes) {
    // A 997 Hz tone at -20 dBFS in both channels reads -20 LUFS; silence around it is gated out;
    // a quiet stretch 20 LU under the rest falls under the relative gate.
    auto tone = Sine(997.0, 0.1, 5.0);
    EXPECT_NEAR(sound::MeasureLoudness(tone, 2, kRate).integrated, -20.0, 0.1);

    auto withSilence = tone;
    withSilence.resize(tone.size() * 3, 0.0f);
    EXPECT_NEAR(sound::MeasureLoudness(withSilence, 2, kRate).integrated, -20.0,
                0.2); // the blocks at its edge

    auto withQuiet = tone;
    const auto quiet = Sine(997.0, 0.01, 5.0);
    withQuiet.insert(withQuiet.end(), quiet.begin(), quiet.end());
    EXPECT_NEAR(sound::MeasureLoudness(withQuiet, 2, kRate).integrated, -20.0, 0.3);

    EXPECT_EQ(sound::MeasureLoudness(std::vector<float>(2 * kRate, 0.0f), 2, kRate).integrated, -200.0);
}

TEST(LoudnessMeter, FindsThePeakBetweenTheSamples) {
    // A quarter of the sample rate at 45 degrees: every sample at 0.707 of the crest, the curve at 1.
    const auto s = Sine(kRate / 4.0, 0.5, 1.0, std::numbers::pi / 4.0);
    const auto r = sound::MeasureLoudness(s, 2, kRate);
    EXPECT_NEAR(r.samplePeakDb, 20.0 * std::log10(0.5 * std::sqrt(0.5)), 0.05);
    EXPECT_NEAR(r.truePeakDb, 20.0 * std::log10(0.5), 0.2);
}

// The loop's seam: the step from the last frame to the first is no larger than the largest step in
// the 5 ms on either side (a downbeat may well be louder than the bar before it).
::testing::AssertionResult SeamIsContinuous(const std::vector<float>& stereo) {
    const size_t frames = stereo.size() / 2;
    const size_t near = kRate / 200;
    for (size_t c = 0; c < 2; ++c) {
        auto at = [&](size_t i) { return stereo[2 * (i % frames) + c]; };
        float largest = 0.0f;
        for (size_t k = 1; k < near; ++k) {
            largest = std::max(largest, std::abs(at(frames - k) - at(frames - k - 1)));
            largest = std::max(largest, std::abs(at(k) - at(k - 1)));
        }
        const float seam = std::abs(at(0) - at(frames - 1));
        if (seam > 1.5f * largest + 1e-3f) {
            return ::testing::AssertionFailure()
                   << "a step of " << seam << " at the seam, against " << largest << " around it";
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(LoudnessMeter, SeamCheckTellsAWholeLoopFromACutOne) {
    EXPECT_TRUE(SeamIsContinuous(Sine(441.0, 0.5, 1.0)));     // 441 whole cycles
    EXPECT_FALSE(SeamIsContinuous(Sine(441.0, 0.5, 0.9987))); // cut near a crest
    auto cutOff = Sine(441.0, 0.5, 1.0, std::numbers::pi / 2.0);
    std::fill(cutOff.begin(), cutOff.begin() + kRate / 50, 0.0f); // a loop that starts late
    EXPECT_FALSE(SeamIsContinuous(cutOff));
}

TEST(OggFile, RefusesWhatIsNotAWholeVorbisStream) {
    engine::WavClip clip;
    std::string error;
    EXPECT_FALSE(engine::DecodeOgg("RIFF....WAVEfmt ", clip, &error));
    EXPECT_EQ(error, "not an OGG file");
    const std::string coin = ReadAll(fs::path(ROLLWAY_GENERATED_ASSETS_DIR) / "Audio" / "Coin.ogg");
    ASSERT_GT(coin.size(), 200u);
    EXPECT_FALSE(engine::DecodeOgg(coin.substr(0, 100), clip, &error));
}

const fs::path kAudio = fs::path(ROLLWAY_GENERATED_ASSETS_DIR) / "Audio";

TEST(SoundFiles, MusicLoopsAreLongLoudAsTheTargetAndSeamless) {
    for (const char* track : {"Track1", "Track2", "Track3"}) {
        SCOPED_TRACE(track);
        const fs::path file = kAudio / "Music" / (std::string(track) + ".ogg");
        ASSERT_TRUE(fs::exists(file));
        EXPECT_FALSE(fs::exists(fs::path(file).replace_extension(".wav")))
            << "an old WAV would be played instead";
        int fullScale = 0;
        const Heard h = Decode(file, &fullScale);
        EXPECT_EQ(h.channels, 2);
        EXPECT_EQ(h.rate, kRate);
        const double seconds = static_cast<double>(h.frames()) / kRate;
        EXPECT_GE(seconds, 60.0);
        EXPECT_LE(seconds, 120.0);
        EXPECT_EQ(fullScale, 0);
        const auto r = sound::MeasureLoudness(h.stereo, 2, kRate);
        EXPECT_NEAR(r.integrated, -16.0, 1.0);
        EXPECT_LT(r.truePeakDb, -1.0);
        EXPECT_TRUE(SeamIsContinuous(h.stereo));
        // No gap in the loop: every second holds sound (the old loops fell silent inside).
        for (size_t at = 0; at + kRate <= h.frames(); at += kRate / 2) {
            double power = 0.0;
            for (size_t i = 2 * at; i < 2 * (at + kRate); ++i) {
                power += h.stereo[i] * h.stereo[i];
            }
            EXPECT_GT(10.0 * std::log10(power / (2.0 * kRate) + 1e-12), -40.0) << "at " << at / kRate << " s";
        }
    }
}

TEST(SoundFiles, EffectsAreLoudAsTheirRoleWithoutClipping) {
    const struct {
        const char* name;
        double lufs; // the loudest 400 ms: interface -22, pickup -19, action -18, impact and celebration -16
    } kEffects[] = {
        {"Click", -22},  {"Pop", -22},       {"Whoosh", -22},    {"Coin", -19},      {"GetItem", -19},
        {"Reward", -19}, {"Shield", -19},    {"GoldRain", -19},  {"SpeedUp", -18},   {"Jump", -18},
        {"Shoot", -18},  {"WheelRoll", -18}, {"WheelStop", -18}, {"Countdown", -18}, {"CountdownGo", -18},
        {"Crash", -16},  {"Fanfare", -16},   {"Fireworks", -16},
    };
    for (const auto& e : kEffects) {
        SCOPED_TRACE(e.name);
        const fs::path file = kAudio / (std::string(e.name) + ".ogg");
        ASSERT_TRUE(fs::exists(file));
        EXPECT_FALSE(fs::exists(kAudio / (std::string(e.name) + ".wav")))
            << "an old WAV would be played instead";
        int fullScale = 0;
        const Heard h = Decode(file, &fullScale);
        EXPECT_EQ(h.rate, kRate);
        EXPECT_EQ(fullScale, 0);
        const auto r = sound::MeasureLoudness(h.stereo, 2, kRate);
        EXPECT_NEAR(r.maxMomentary, e.lufs, 1.0);
        EXPECT_LT(r.truePeakDb, -1.0);
        // A clip ends in silence, not on a step.
        EXPECT_LT(std::abs(h.Left(h.frames() - 1)), 0.01f);
    }
}

// rollway-assetgen on a song: its exit code, and what it said.
int RunMusic(const fs::path& song, const fs::path& out, std::string* said) {
    const fs::path tool = fs::path(ROLLWAY_GENERATED_ASSETS_DIR).parent_path() / "tools" / "rollway-assetgen";
    const fs::path log = song.parent_path() / "assetgen.log";
    const std::string cmd =
        tool.string() + " music '" + song.string() + "' '" + out.string() + "' >'" + log.string() + "' 2>&1";
    const int status = std::system(cmd.c_str());
    *said = ReadAll(log);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string Song(const std::string& lead) {
    return R"({"tempo": 120, "sections": {"A": {"bars": 1, "chords": "C", "parts": {"lead": ")" + lead +
           R"(", "bass": "R...", "drums": {"kick": "x...x..."}}}}, "form": ["A"]})";
}

TEST(Assetgen, RendersASongOnceAndRefusesAMalformedOne) {
    testsupport::TempDir dir;
    const fs::path song = dir.Path() / "Song.json";
    const fs::path out = dir.Path() / "Music" / "Song.ogg";
    std::string said;

    std::ofstream(song) << Song("C5 - E5 - G5 - C6 -");
    ASSERT_EQ(RunMusic(song, out, &said), 0) << said;
    int fullScale = 0;
    const Heard h = Decode(out, &fullScale);
    EXPECT_NEAR(static_cast<double>(h.frames()) / kRate, 2.0, 0.01); // one bar at 120 beats a minute
    EXPECT_TRUE(SeamIsContinuous(h.stereo));

    ASSERT_EQ(RunMusic(song, out, &said), 0) << said;
    EXPECT_NE(said.find("up to date"), std::string::npos) << said;

    std::ofstream(song) << Song("C5 - E5 - G5 -");
    EXPECT_EQ(RunMusic(song, out, &said), 1);
    EXPECT_NE(said.find("A: lead has 6 eighths for 1 bars"), std::string::npos) << said;

    std::ofstream(song) << Song("C5 - E5 - G5 - H5 -");
    EXPECT_EQ(RunMusic(song, out, &said), 1);
    EXPECT_NE(said.find("not a note: H5"), std::string::npos) << said;
}

} // namespace
