#pragma once
// Loudness after EBU R128 / ITU-R BS.1770: K-weighted mean square over 400 ms blocks every 100 ms,
// gated (absolute at -70 LUFS, then relative at 10 LU under the mean of the blocks that pass), and
// the true peak from a 4x oversampled signal. The sound generator normalises with it and the
// sound files' test measures the built files with it.

#include <cstddef>
#include <vector>

namespace sound {

struct LoudnessReport {
    double integrated = -200.0;   // LUFS, gated; -200 for silence
    double maxMomentary = -200.0; // LUFS, the loudest 400 ms block (a short clip is padded with silence)
    double truePeakDb = -200.0;   // dBTP, the largest magnitude of the 4x oversampled signal
    double samplePeakDb = -200.0; // dBFS, the largest sample magnitude
};

// `samples` holds `channels` interleaved channels (1 or 2) at `rate` Hz, full scale at 1.0.
LoudnessReport MeasureLoudness(const std::vector<float>& samples, int channels, int rate);

// The largest magnitude between and on the samples, from a 4x windowed-sinc interpolation.
double TruePeak(const std::vector<float>& samples, int channels);

} // namespace sound
