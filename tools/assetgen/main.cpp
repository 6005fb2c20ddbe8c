// The game's sounds, synthesised at build time (docs/sound.md):
//   rollway-assetgen effects OUT_DIR
//       every effect as OUT_DIR/Audio/<Name>.ogg (OGG Vorbis, 44.1 kHz, mono or stereo)
//   rollway-assetgen music SONG.json OUT.ogg [--hash-with FILE...]
//       one music loop, rendered from its song file, as OGG Vorbis (stereo, 44.1 kHz); it is
//       rendered again only when the song or one of the --hash-with files (the instruments' code)
//       changed since the last run, by a hash kept beside the output.
//   rollway-assetgen measure FILE...
//       the loudness and peaks of existing WAV or OGG files, as a table
// Each writes a report of what it made (duration, loudness, peaks), a hidden file beside the
// output. Everything is normalised to its loudness target; noise comes from fixed-seed
// generators, so every build writes the same bytes.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Effects.h"
#include "Master.h"
#include "Music.h"

#include <vorbis/vorbisfile.h>

namespace {

namespace fs = std::filesystem;

// Raised when a change to the generator must render everything again.
constexpr const char* kVersion = "rollway-assetgen 2";
constexpr double kMusicLufs = -16.0;
constexpr double kTruePeakCeilingDb = -1.5;
constexpr double kMusicOggQuality = 0.2;
constexpr double kEffectsOggQuality = 0.4;

bool ReadAll(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

std::string Fnv(const std::string& bytes, std::uint64_t h = 1469598103934665603ull) {
    for (unsigned char c : bytes) {
        h = (h ^ c) * 1099511628211ull;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(h));
    return text;
}

std::string ReportLine(const std::string& name, const char* kind, double target, double seconds, int channels,
                       const sound::LoudnessReport& r) {
    char line[256];
    std::snprintf(line, sizeof line, "%s\t%s\t%.1f\t%.2f\t%d\t%.1f\t%.1f\t%.1f\t%.1f\n", name.c_str(), kind,
                  target, seconds, channels, r.integrated, r.maxMomentary, r.truePeakDb, r.samplePeakDb);
    return line;
}
constexpr const char* kReportHeader = "name\trole\ttarget LUFS\tseconds\tchannels\tintegrated LUFS\tmax "
                                      "momentary LUFS\ttrue peak dBTP\tsample peak dBFS\n";

int Effects(const fs::path& out) {
    const fs::path audio = out / "Audio";
    std::string report = kReportHeader;
    for (sound::Effect& e : sound::MakeEffects()) {
        const sound::LoudnessTarget target{sound::RoleTarget(e.role), false, kTruePeakCeilingDb};
        auto measured = sound::Normalise(e.sound, e.mono, target, false);
        sound::TrimTail(e.sound);
        std::string error;
        if (!sound::WriteOgg(audio / (e.name + ".ogg"), e.sound, e.mono, kEffectsOggQuality, &error)) {
            std::fprintf(stderr, "rollway-assetgen: %s\n", error.c_str());
            return 1;
        }
        // A WAV of an older build would be found first.
        fs::remove(audio / (e.name + ".wav"));
        report += ReportLine(e.name, sound::RoleName(e.role), target.lufs,
                             static_cast<double>(e.sound.size()) / sound::kRate, e.mono ? 1 : 2, measured);
    }
    std::ofstream(audio / ".report-effects.tsv") << report;
    return 0;
}

int Music(const fs::path& songFile, const fs::path& outFile, const std::vector<fs::path>& hashWith) {
    std::string song;
    if (!ReadAll(songFile, song)) {
        std::fprintf(stderr, "rollway-assetgen: cannot read %s\n", songFile.string().c_str());
        return 1;
    }
    std::string inputs = std::string(kVersion) + '\n' + song;
    for (const fs::path& f : hashWith) {
        std::string code;
        if (!ReadAll(f, code)) {
            std::fprintf(stderr, "rollway-assetgen: cannot read %s\n", f.string().c_str());
            return 1;
        }
        inputs += '\n' + code;
    }
    const std::string hash = Fnv(inputs);
    const fs::path hashFile = outFile.parent_path() / ("." + outFile.stem().string() + ".hash");
    std::string old;
    if (fs::exists(outFile) && ReadAll(hashFile, old) && old == hash) {
        // Nothing it is made from changed: the file stands, marked up to date for the build.
        fs::last_write_time(outFile, fs::file_time_type::clock::now());
        std::printf("rollway-assetgen: %s is up to date\n", outFile.filename().string().c_str());
        return 0;
    }
    sound::Stereo loop;
    std::string error;
    if (!sound::RenderSong(song, loop, &error)) {
        std::fprintf(stderr, "rollway-assetgen: %s: %s\n", songFile.string().c_str(), error.c_str());
        return 1;
    }
    const sound::LoudnessTarget target{kMusicLufs, true, kTruePeakCeilingDb};
    const auto measured = sound::Normalise(loop, false, target, true);
    if (!sound::WriteOgg(outFile, loop, false, kMusicOggQuality, &error)) {
        std::fprintf(stderr, "rollway-assetgen: %s\n", error.c_str());
        return 1;
    }
    fs::remove(fs::path(outFile).replace_extension(".wav"));
    std::ofstream(outFile.parent_path() / (".report-" + outFile.stem().string() + ".tsv"))
        << kReportHeader
        << ReportLine(outFile.stem().string(), "music", kMusicLufs,
                      static_cast<double>(loop.size()) / sound::kRate, 2, measured);
    std::ofstream(hashFile) << hash;
    return 0;
}

// Reads a 16-bit PCM WAV or an OGG Vorbis file as floats.
bool ReadSound(const fs::path& file, std::vector<float>& samples, int& channels, int& rate) {
    if (file.extension() == ".ogg") {
        OggVorbis_File vf;
        if (ov_fopen(file.string().c_str(), &vf) != 0) {
            return false;
        }
        const vorbis_info* info = ov_info(&vf, -1);
        channels = info->channels;
        rate = static_cast<int>(info->rate);
        for (;;) {
            float** pcm = nullptr;
            int section = 0;
            const long n = ov_read_float(&vf, &pcm, 4096, &section);
            if (n <= 0) {
                break;
            }
            for (long i = 0; i < n; ++i) {
                for (int c = 0; c < channels; ++c) {
                    samples.push_back(pcm[c][i]);
                }
            }
        }
        ov_clear(&vf);
        return true;
    }
    std::string bytes;
    if (!ReadAll(file, bytes) || bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0) {
        return false;
    }
    auto le = [&](size_t at, int n) {
        std::uint32_t v = 0;
        for (int k = n - 1; k >= 0; --k) {
            v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(k)]);
        }
        return v;
    };
    for (size_t at = 12; at + 8 <= bytes.size();) {
        const std::string id = bytes.substr(at, 4);
        const std::uint32_t size = le(at + 4, 4);
        if (id == "fmt ") {
            channels = static_cast<int>(le(at + 10, 2));
            rate = static_cast<int>(le(at + 12, 4));
            if (le(at + 22, 2) != 16) {
                return false;
            }
        } else if (id == "data") {
            const size_t end = std::min(bytes.size(), at + 8 + size);
            for (size_t i = at + 8; i + 1 < end; i += 2) {
                samples.push_back(static_cast<float>(static_cast<std::int16_t>(le(i, 2))) / 32768.0f);
            }
            return channels > 0;
        }
        at += 8 + size + (size & 1);
    }
    return false;
}

// The measures of existing files, as the reports have them (a mono file heard on both speakers).
int Measure(const std::vector<std::string>& files) {
    std::printf("%s", kReportHeader);
    for (const std::string& f : files) {
        std::vector<float> samples;
        int channels = 0;
        int rate = 0;
        if (!ReadSound(f, samples, channels, rate) || channels < 1 || channels > 2) {
            std::fprintf(stderr, "rollway-assetgen: cannot read %s\n", f.c_str());
            return 1;
        }
        std::vector<float> heard = samples;
        if (channels == 1) {
            heard.clear();
            for (float v : samples) {
                heard.push_back(v);
                heard.push_back(v);
            }
        }
        const auto r = sound::MeasureLoudness(heard, 2, rate);
        const double seconds = static_cast<double>(samples.size() / static_cast<size_t>(channels)) / rate;
        std::printf("%s", ReportLine(fs::path(f).stem().string(), "-", 0.0, seconds, channels, r).c_str());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "effects") {
        return Effects(args[1]);
    }
    if (args.size() >= 3 && args[0] == "music") {
        std::vector<fs::path> hashWith;
        for (size_t i = 3; i < args.size(); ++i) {
            if (args[i] != "--hash-with") {
                hashWith.emplace_back(args[i]);
            }
        }
        return Music(args[1], args[2], hashWith);
    }
    if (args.size() >= 2 && args[0] == "measure") {
        return Measure({args.begin() + 1, args.end()});
    }
    std::fprintf(stderr,
                 "usage: rollway-assetgen effects OUT_DIR | music SONG.json OUT.ogg [--hash-with FILE...] | "
                 "measure FILE...\n");
    return 2;
}
