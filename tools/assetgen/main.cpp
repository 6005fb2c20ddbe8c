// Writes the game's sounds as WAV files (22050 Hz, 16-bit mono), all synthesised here:
//   <out>/Audio/Coin.wav Crash.wav Whoosh.wav Click.wav Fireworks.wav Countdown.wav CountdownGo.wav
//   GetItem.wav WheelRoll.wav WheelStop.wav
//   SpeedUp.wav Shield.wav Jump.wav Fanfare.wav GoldRain.wav Pop.wav Shoot.wav Reward.wav (the race's)
//   <out>/Audio/Music/Track1.wav Track2.wav Track3.wav  (loops: whole bars, ending where they start)
// Usage: rollway-assetgen OUT_DIR. Noise comes from a fixed-seed generator, so every build writes
// the same bytes.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kTau = 2.0 * std::numbers::pi;

using Samples = std::vector<float>;

// A small xorshift generator: the same noise on every machine.
class Noise {
public:
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ % 20001u) / 10000.0f - 1.0f;
    }

private:
    std::uint32_t state_ = 2463534242u;
};

void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
    Put16(out, static_cast<std::uint16_t>(v & 0xffff));
    Put16(out, static_cast<std::uint16_t>(v >> 16));
}

bool WriteWav(const std::filesystem::path& file, const Samples& samples) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    if (!out) {
        return false;
    }
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1); // PCM
    Put16(out, 1); // mono
    Put32(out, kRate);
    Put32(out, kRate * 2);
    Put16(out, 2);
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, bytes);
    for (float s : samples) {
        const float c = std::clamp(s, -1.0f, 1.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32000.0f))));
    }
    return static_cast<bool>(out);
}

// seconds of sound from f(t, u) where t is seconds and u in [0, 1] the share of the length done.
Samples Make(double seconds, const std::function<double(double, double)>& f) {
    const auto n = static_cast<size_t>(seconds * kRate);
    Samples s(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / kRate;
        s[i] = static_cast<float>(f(t, t / seconds));
    }
    return s;
}

double Square(double phase) {
    return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0;
}

double Tri(double phase) {
    const double p = std::fmod(phase, 1.0);
    return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
}

double NoteHz(int semitonesFromA4) {
    return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0);
}

Samples Coin() {
    // Two quick rising square notes.
    return Make(0.18, [](double t, double) {
        const double f = t < 0.06 ? NoteHz(14) : NoteHz(19);
        return 0.35 * Square(f * t) * std::exp(-8.0 * t);
    });
}

Samples Crash() {
    Noise noise;
    double low = 0.0;
    return Make(0.5, [&](double t, double) {
        low += 0.08 * (noise.Next() - low); // low-passed noise: a thud, not a hiss
        const double body = std::sin(kTau * (90.0 - 60.0 * t) * t);
        return (1.6 * low + 0.6 * body) * std::exp(-7.0 * t);
    });
}

Samples Whoosh() {
    Noise noise;
    double band = 0.0;
    return Make(0.6, [&](double, double u) {
        const double k = 0.02 + 0.25 * u; // the filter opens: the rush gets brighter
        band += k * (noise.Next() - band);
        return 1.2 * band * std::sin(std::numbers::pi * u);
    });
}

Samples Click() {
    return Make(0.05, [](double t, double) { return 0.5 * Square(1800.0 * t) * std::exp(-90.0 * t); });
}

Samples Fireworks() {
    Noise noise;
    Noise pops;
    double level = 0.0;
    return Make(1.2, [&](double, double u) {
        if (pops.Next() > 0.9985) {
            level = 0.9; // a new crackle
        }
        level *= 0.9975;
        return level * noise.Next() * (1.0 - 0.5 * u);
    });
}

Samples Beep(double hz, double seconds) {
    return Make(seconds, [=](double t, double u) {
        const double edge = std::min(1.0, std::min(u, 1.0 - u) * 40.0);
        return 0.35 * Square(hz * t) * edge;
    });
}

// A reward: a rising major arpeggio with a bright tail.
Samples GetItem() {
    return Make(0.5, [](double t, double) {
        const int step = std::min(static_cast<int>(t / 0.08), 3);
        const int notes[] = {12, 16, 19, 24};
        const double inNote = t - step * 0.08;
        return 0.3 * Square(NoteHz(notes[step]) * t) * std::exp(-(step == 3 ? 5.0 : 14.0) * inNote);
    });
}

// The wheel's ratchet: ticks that come slower as it runs down.
Samples WheelRoll() {
    return Make(1.6, [](double t, double) {
        // Tick times follow t = 0.05 k + 0.02 k^2: the gap widens.
        const double k = (-0.05 + std::sqrt(0.0025 + 0.08 * t)) / 0.04;
        const double since = t - (0.05 * std::floor(k) + 0.02 * std::floor(k) * std::floor(k));
        return 0.45 * Square(2400.0 * t) * std::exp(-160.0 * since);
    });
}

// The wheel's stop: a ding on a fifth, ringing out.
Samples WheelStop() {
    return Make(0.8, [](double t, double) {
        return (0.25 * Tri(NoteHz(19) * t) + 0.18 * Tri(NoteHz(26) * t)) * std::exp(-4.0 * t);
    });
}

// ---- The race's own effects ----

// A rising sweep with a breath of rush: a speed pad.
Samples SpeedUp() {
    Noise noise;
    double band = 0.0;
    double phase = 0.0;
    return Make(0.45, [&](double, double u) {
        phase += (300.0 + 900.0 * u * u) / kRate;
        band += 0.2 * (noise.Next() - band);
        return (0.28 * Square(phase) + 0.5 * band) * std::sin(std::numbers::pi * u);
    });
}

// A shimmering rising arpeggio: an item opened, a shield taken.
Samples Shield() {
    return Make(0.42, [](double t, double) {
        static constexpr int kNotes[] = {12, 16, 19, 24, 28};
        const auto i = std::min<size_t>(static_cast<size_t>(t / 0.07), 4);
        const double f = NoteHz(kNotes[i]);
        return 0.25 * (Tri(f * t) + 0.4 * Square(2.0 * f * t)) * std::exp(-2.5 * t);
    });
}

// A springy boing: a ramp.
Samples Jump() {
    double phase = 0.0;
    return Make(0.35, [&](double t, double u) {
        phase += (180.0 + 260.0 * std::sin(std::numbers::pi * u) + 40.0 * std::sin(60.0 * t)) / kRate;
        return 0.45 * Tri(phase) * std::exp(-4.0 * t);
    });
}

// A short major fanfare: the level won.
Samples Fanfare() {
    return Make(1.1, [](double t, double) {
        static constexpr int kNotes[] = {3, 7, 10, 15};
        const double step = 0.13;
        const auto i = std::min<size_t>(static_cast<size_t>(t / step), 3);
        const double inNote = t - static_cast<double>(i) * step;
        const double hold = i == 3 ? std::exp(-2.0 * inNote) : std::exp(-6.0 * inNote);
        const double f = NoteHz(kNotes[i]);
        return 0.3 * (Square(f * t) * 0.6 + Tri(0.5 * f * t)) * hold * std::min(1.0, inNote * 300.0);
    });
}

// Coins pouring: the race's gold multiplied.
Samples GoldRain() {
    return Make(0.9, [](double t, double u) {
        const double step = 0.06;
        const double inNote = std::fmod(t, step);
        const int k = static_cast<int>(t / step);
        const double f = NoteHz(19 + (k * 5) % 12);
        return 0.3 * Square(f * t) * std::exp(-30.0 * inNote) * (1.0 - 0.6 * u);
    });
}

// A soft round pop: a box opening.
Samples Pop() {
    double phase = 0.0;
    return Make(0.16, [&](double t, double) {
        phase += (520.0 - 1800.0 * t) / kRate;
        return 0.55 * std::sin(kTau * phase) * std::exp(-22.0 * t);
    });
}

// A deep swoosh ending in a thump: the finishing shot.
Samples Shoot() {
    Noise noise;
    double low = 0.0;
    return Make(0.55, [&](double t, double u) {
        low += (0.03 + 0.2 * u) * (noise.Next() - low);
        const double thump = t > 0.4 ? std::sin(kTau * 70.0 * t) * std::exp(-20.0 * (t - 0.4)) : 0.0;
        return 1.3 * low * std::sin(std::numbers::pi * std::min(1.0, u / 0.75)) + 0.6 * thump;
    });
}

// Two bright chimes: a reward shown.
Samples Reward() {
    return Make(0.5, [](double t, double) {
        const double f = t < 0.12 ? NoteHz(19) : NoteHz(26);
        const double inNote = t < 0.12 ? t : t - 0.12;
        return 0.3 * (std::sin(kTau * f * t) + 0.3 * Tri(2.0 * f * t)) * std::exp(-6.0 * inNote);
    });
}

// A chiptune loop: a square lead over a triangle bass, one note per eighth, whole bars long.
Samples Track(const std::vector<int>& lead, const std::vector<int>& bass, double bpm) {
    const double eighth = 60.0 / bpm / 2.0;
    const double seconds = eighth * static_cast<double>(lead.size());
    return Make(seconds, [&](double t, double) {
        const auto step = std::min(static_cast<size_t>(t / eighth), lead.size() - 1);
        const double inNote = t - static_cast<double>(step) * eighth;
        const double env = std::exp(-3.0 * inNote) * std::min(1.0, inNote * 400.0) *
                           std::min(1.0, (eighth - inNote) * 400.0);
        double v = 0.0;
        if (lead[step] > -100) {
            v += 0.18 * Square(NoteHz(lead[step]) * t) * env;
        }
        const int b = bass[(step / 2) % bass.size()];
        v += 0.25 * Tri(NoteHz(b) * t);
        return v;
    });
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: rollway-assetgen OUT_DIR\n");
        return 2;
    }
    const std::filesystem::path audio = std::filesystem::path(argv[1]) / "Audio";
    constexpr int R = -1000; // a rest
    const struct {
        const char* name;
        Samples samples;
    } sounds[] = {
        {"Coin.wav", Coin()},
        {"Crash.wav", Crash()},
        {"Whoosh.wav", Whoosh()},
        {"Click.wav", Click()},
        {"Fireworks.wav", Fireworks()},
        {"Countdown.wav", Beep(NoteHz(3), 0.2)},
        {"CountdownGo.wav", Beep(NoteHz(15), 0.45)},
        {"GetItem.wav", GetItem()},
        {"WheelRoll.wav", WheelRoll()},
        {"WheelStop.wav", WheelStop()},
        {"SpeedUp.wav", SpeedUp()},
        {"Shield.wav", Shield()},
        {"Jump.wav", Jump()},
        {"Fanfare.wav", Fanfare()},
        {"GoldRain.wav", GoldRain()},
        {"Pop.wav", Pop()},
        {"Shoot.wav", Shoot()},
        {"Reward.wav", Reward()},
        {"Music/Track1.wav", Track({3, 7, 10, 15, 10, 7,  3,  R,  5, 8, 12, 17, 12, 8, 5, R,
                                    3, 7, 10, 15, 17, 15, 12, 10, 8, 7, 5,  3,  5,  7, R, R},
                                   {-21, -21, -19, -19, -21, -21, -16, -14}, 140.0)},
        {"Music/Track2.wav", Track({0, R, 0, 3, 5, R, 7, R,  10, 7,  5, 3, 0, R, -2, R,
                                    0, R, 0, 3, 5, R, 7, 10, 12, 10, 7, 5, 3, 0, R,  R},
                                   {-24, -24, -20, -20, -22, -22, -17, -19}, 160.0)},
        {"Music/Track3.wav", Track({12, 10, 7, 10, 12, 15, 12, 10, 7, 5, 7, 10, 7, 5, 3, 5,
                                    7,  5,  3, 5,  7,  10, 7,  5,  3, 0, 3, 5,  3, R, R, R},
                                   {-27, -27, -23, -23, -25, -25, -20, -20}, 120.0)},
    };
    for (const auto& s : sounds) {
        if (!WriteWav(audio / s.name, s.samples)) {
            std::fprintf(stderr, "rollway-assetgen: cannot write %s\n", (audio / s.name).string().c_str());
            return 1;
        }
    }
    return 0;
}
