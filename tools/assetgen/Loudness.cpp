#include "Loudness.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

namespace {

// A biquad in direct form I, coefficients normalised so that a0 = 1.
struct Biquad {
    double b0, b1, b2, a1, a2;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    double Run(double x) {
        const double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

// The two stages of the K-weighting (a high shelf for the head, then the RLB high pass), derived
// for any sample rate from the analogue prototypes of the 48 kHz filters in BS.1770.
Biquad Shelf(int rate) {
    const double f0 = 1681.974450955533;
    const double gainDb = 3.999843853973347;
    const double q = 0.7071752369554196;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double vh = std::pow(10.0, gainDb / 20.0);
    const double vb = std::pow(vh, 0.4996667741545416);
    const double a0 = 1.0 + k / q + k * k;
    return {(vh + vb * k / q + k * k) / a0, 2.0 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
            2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

Biquad HighPass(int rate) {
    const double f0 = 38.13547087602444;
    const double q = 0.5003270373238773;
    const double k = std::tan(std::numbers::pi * f0 / rate);
    const double a0 = 1.0 + k / q + k * k;
    return {1.0, -2.0, 1.0, 2.0 * (k * k - 1.0) / a0, (1.0 - k / q + k * k) / a0};
}

double Lufs(double meanSquare) {
    return meanSquare <= 0.0 ? -200.0 : -0.691 + 10.0 * std::log10(meanSquare);
}

double Db(double magnitude) {
    return magnitude <= 0.0 ? -200.0 : 20.0 * std::log10(magnitude);
}

} // namespace

double TruePeak(const std::vector<float>& samples, int channels) {
    // 4x: three interpolated points between each pair of samples, from a Hann-windowed sinc of
    // 16 taps each side.
    constexpr int kSide = 16;
    constexpr int kPhases = 4;
    double taps[kPhases][2 * kSide];
    for (int p = 1; p < kPhases; ++p) {
        const double frac = static_cast<double>(p) / kPhases;
        for (int j = 0; j < 2 * kSide; ++j) {
            const double x = static_cast<double>(j - kSide + 1) - frac; // distance from the point
            const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
            const double w = 0.5 + 0.5 * std::cos(std::numbers::pi * x / (kSide + 1));
            taps[p][j] = sinc * w;
        }
    }
    const auto frames = static_cast<long>(samples.size() / static_cast<size_t>(channels));
    double peak = 0.0;
    for (int c = 0; c < channels; ++c) {
        auto at = [&](long i) {
            return i < 0 || i >= frames ? 0.0
                                        : static_cast<double>(samples[static_cast<size_t>(i * channels + c)]);
        };
        for (long i = 0; i < frames; ++i) {
            peak = std::max(peak, std::abs(at(i)));
            // Between quiet samples the curve stays well under a peak already found.
            double near = 0.0;
            for (long j = i - 2; j <= i + 3; ++j) {
                near = std::max(near, std::abs(at(j)));
            }
            if (near < 0.5 * peak) {
                continue;
            }
            for (int p = 1; p < kPhases; ++p) {
                double v = 0.0;
                for (int j = 0; j < 2 * kSide; ++j) {
                    v += taps[p][j] * at(i + j - kSide + 1);
                }
                peak = std::max(peak, std::abs(v));
            }
        }
    }
    return peak;
}

LoudnessReport MeasureLoudness(const std::vector<float>& samples, int channels, int rate) {
    LoudnessReport report;
    const size_t frames = samples.size() / static_cast<size_t>(channels);
    const size_t block = static_cast<size_t>(rate) * 4 / 10;
    const size_t step = static_cast<size_t>(rate) / 10;
    // Squares of the K-weighted signal, summed over the channels (both weigh 1), padded with
    // silence to at least one block.
    std::vector<double> power(std::max(frames, block), 0.0);
    double samplePeak = 0.0;
    for (int c = 0; c < channels; ++c) {
        Biquad shelf = Shelf(rate);
        Biquad high = HighPass(rate);
        for (size_t i = 0; i < frames; ++i) {
            const double x = samples[i * static_cast<size_t>(channels) + static_cast<size_t>(c)];
            samplePeak = std::max(samplePeak, std::abs(x));
            const double y = high.Run(shelf.Run(x));
            power[i] += y * y;
        }
    }
    // Block means from a running sum.
    std::vector<double> prefix(power.size() + 1, 0.0);
    for (size_t i = 0; i < power.size(); ++i) {
        prefix[i + 1] = prefix[i] + power[i];
    }
    std::vector<double> blocks;
    for (size_t start = 0; start + block <= power.size(); start += step) {
        blocks.push_back((prefix[start + block] - prefix[start]) / static_cast<double>(block));
    }
    double loudest = 0.0;
    double sum = 0.0;
    size_t count = 0;
    for (double z : blocks) {
        loudest = std::max(loudest, z);
        if (Lufs(z) > -70.0) {
            sum += z;
            ++count;
        }
    }
    report.maxMomentary = Lufs(loudest);
    if (count > 0) {
        const double relativeGate = Lufs(sum / static_cast<double>(count)) - 10.0;
        double gated = 0.0;
        size_t kept = 0;
        for (double z : blocks) {
            if (Lufs(z) > -70.0 && Lufs(z) > relativeGate) {
                gated += z;
                ++kept;
            }
        }
        report.integrated = kept > 0 ? Lufs(gated / static_cast<double>(kept)) : -200.0;
    }
    report.samplePeakDb = Db(samplePeak);
    report.truePeakDb = Db(TruePeak(samples, channels));
    return report;
}

} // namespace sound
