/*
 * Notes are built one sample at a time: an oscillator reads a precomputed table, a filter and an
 * envelope shape the value, and the result is added into a stereo buffer that the reverb can then
 * process. Oscillator and envelope calls take their phase or time as an argument, so they can be
 * made in any order. The noise, filter and reverb objects carry state from one sample to the next
 * and depend on being run in sequence. The waveform tables are shared by all notes and built on
 * first use.
 */
#include "Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>

namespace sound {

constexpr double kTau = 2.0 * std::numbers::pi;

void Stereo::Add(size_t i, double v, double pan) {
    if (i >= l.size()) {
        return;
    }
    // Maps pan to an angle from 0 to a quarter turn. With the factor of root two, a centred sample
    // enters both channels at its own level, while a hard-panned one enters a single channel at
    // about 1.41 times.
    const double angle = (std::clamp(pan, -1.0, 1.0) + 1.0) * std::numbers::pi / 4.0;
    l[i] += static_cast<float>(v * std::cos(angle) * std::numbers::sqrt2);
    r[i] += static_cast<float>(v * std::sin(angle) * std::numbers::sqrt2);
}

void Stereo::Mix(const Stereo& other, size_t at, double gain) {
    for (size_t i = 0; i < other.size() && at + i < size(); ++i) {
        l[at + i] += static_cast<float>(other.l[i] * gain);
        r[at + i] += static_cast<float>(other.r[i] * gain);
    }
}

void Stereo::Scale(double gain) {
    for (size_t i = 0; i < size(); ++i) {
        l[i] = static_cast<float>(l[i] * gain);
        r[i] = static_cast<float>(r[i] * gain);
    }
}

std::vector<float> Stereo::Interleaved() const {
    std::vector<float> out(2 * size());
    for (size_t i = 0; i < size(); ++i) {
        out[2 * i] = l[i];
        out[2 * i + 1] = r[i];
    }
    return out;
}

double Noise::Next() {
    return 2.0 * Unit() - 1.0;
}

double Noise::Unit() {
    // The state is never zero: the constructor replaces a zero seed, and these shifts turn a
    // nonzero state into another nonzero one. A zero state would stay zero forever.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 4294967296.0;
}

namespace {

constexpr size_t kTableSize = 2048;
// The harmonic counts the tables are built for; a note takes the largest that stays under the limit.
constexpr std::array<int, 19> kHarmonics = {1,  2,  3,  4,   6,   8,   12,  16,  24, 32,
                                            48, 64, 96, 128, 192, 256, 384, 512, 768};

struct Tables {
    std::array<std::vector<float>, kHarmonics.size()> byCount;
};

std::vector<float> Build(Wave wave, int harmonics) {
    std::vector<double> table(kTableSize, 0.0);
    for (int n = 1; n <= harmonics; ++n) {
        double amp = 0.0;
        switch (wave) {
        case Wave::Saw:
            amp = 1.0 / n;
            break;
        case Wave::Square:
            amp = n % 2 == 1 ? 1.0 / n : 0.0;
            break;
        case Wave::Triangle:
            // Odd harmonics alternate in sign and fall with the square of n: 1, -1/9, 1/25.
            amp = n % 2 == 1 ? ((n / 2) % 2 == 0 ? 1.0 : -1.0) / (static_cast<double>(n) * n) : 0.0;
            break;
        }
        if (amp == 0.0) {
            continue;
        }
        for (size_t i = 0; i < kTableSize; ++i) {
            table[i] += amp * std::sin(kTau * n * static_cast<double>(i) / kTableSize);
        }
    }
    // Each table is scaled to its own peak, so every harmonic count reaches full scale.
    double peak = 1e-9;
    for (double v : table) {
        peak = std::max(peak, std::abs(v));
    }
    std::vector<float> out(kTableSize + 1);
    for (size_t i = 0; i < kTableSize; ++i) {
        out[i] = static_cast<float>(table[i] / peak);
    }
    // Repeats the first sample so that interpolation from the last entry can read one past it
    // without wrapping.
    out[kTableSize] = out[0];
    return out;
}

const Tables& TablesOf(Wave wave) {
    static std::array<std::unique_ptr<Tables>, 3> all;
    auto& slot = all[static_cast<size_t>(wave)];
    if (!slot) {
        slot = std::make_unique<Tables>();
        for (size_t k = 0; k < kHarmonics.size(); ++k) {
            slot->byCount[k] = Build(wave, kHarmonics[k]);
        }
    }
    return *slot;
}

} // namespace

double Osc(Wave wave, double phase, double hz) {
    const Tables& tables = TablesOf(wave);
    // At 440 Hz the limit is about 45.1, so the 32-harmonic table is used and its top partial lies
    // at 14080 Hz. Above 19845 Hz the limit drops below 1 and the pure sine table still plays.
    const double limit = 0.45 * kRate / std::max(hz, 1.0);
    size_t k = 0;
    while (k + 1 < kHarmonics.size() && kHarmonics[k + 1] <= limit) {
        ++k;
    }
    const std::vector<float>& t = tables.byCount[k];
    const double p = (phase - std::floor(phase)) * kTableSize;
    // A tiny negative phase can round to a fraction of exactly 1.0, giving p = 2048; the clamp
    // then lands on the repeated sample.
    const auto i = std::min(static_cast<size_t>(p), kTableSize - 1);
    const double f = p - static_cast<double>(i);
    return t[i] + (t[i + 1] - t[i]) * f;
}

Svf::Out Svf::Run(double x, double cutoffHz, double q) {
    // Keeps the tangent below its pole at half the sample rate.
    const double fc = std::clamp(cutoffHz, 10.0, 0.45 * kRate);
    const double g = std::tan(std::numbers::pi * fc / kRate);
    const double k = 1.0 / std::max(q, 0.1);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = x - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    // Advances both integrators by one sample, so each signal needs its own filter, run once per
    // sample.
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    return {v2, v1, x - k * v1 - v2};
}

double Adsr(double t, double held, double attack, double decay, double sustain, double release) {
    auto level = [&](double u) {
        if (u < 0.0) {
            return 0.0;
        }
        if (u < attack) {
            return u / attack;
        }
        return sustain + (1.0 - sustain) * std::exp(-(u - attack) / std::max(decay, 1e-4));
    };
    if (t <= held) {
        return level(t);
    }
    // Release starts from the level reached at note-off, which avoids a jump: with a 0.1 s attack
    // held for 0.05 s, it fades from 0.5.
    return level(held) * std::exp(-(t - held) / std::max(release, 1e-4));
}

// The room size is the gain around each comb's loop, so it must stay below 1 for the tail to die
// away.
Reverb::Reverb(double roomSize, double damping) : feedback_(roomSize), damping_(damping) {
    static constexpr int kCombs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static constexpr int kAllPasses[] = {556, 441, 341, 225};
    for (int side = 0; side < 2; ++side) {
        const int spread = side == 0 ? 0 : 23;
        for (int n : kCombs) {
            combs_[side].push_back({std::vector<float>(static_cast<size_t>(n + spread), 0.0f)});
        }
        for (int n : kAllPasses) {
            allPasses_[side].push_back({std::vector<float>(static_cast<size_t>(n + spread), 0.0f)});
        }
    }
}

// The delay lines keep their contents between calls, so a following block continues the tail.
// Output stops with the shorter buffer; a tail is heard in full only if the send has enough
// silence at its end.
void Reverb::Process(const Stereo& send, Stereo& out, double wet) {
    for (int side = 0; side < 2; ++side) {
        const std::vector<float>& in = side == 0 ? send.l : send.r;
        std::vector<float>& dst = side == 0 ? out.l : out.r;
        for (size_t i = 0; i < in.size() && i < dst.size(); ++i) {
            const float x = in[i] * 0.015f;
            float sum = 0.0f;
            for (Comb& c : combs_[side]) {
                // Read before the slot is overwritten, so the delay is the whole line: 1116
                // samples, about 25 ms.
                const float y = c.line[c.at];
                // A one-pole low-pass inside the loop: each repeat loses more treble than the
                // last, and faster with higher damping.
                c.store = static_cast<float>(y * (1.0 - damping_) + c.store * damping_);
                c.line[c.at] = static_cast<float>(x + c.store * feedback_);
                c.at = (c.at + 1) % c.line.size();
                sum += y;
            }
            for (AllPass& a : allPasses_[side]) {
                const float b = a.line[a.at];
                // Stores the stage's input before sum becomes its output, which feeds the next
                // stage in series.
                a.line[a.at] = sum + b * 0.5f;
                a.at = (a.at + 1) % a.line.size();
                sum = b - sum;
            }
            dst[i] += static_cast<float>(sum * wet);
        }
    }
}

double MidiHz(double note) {
    // Note 69 is 440 Hz and 81 is 880 Hz; fractional notes give pitches between semitones.
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

} // namespace sound
