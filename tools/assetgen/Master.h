#pragma once
// The last steps before a sound is written: a peak limiter and the loudness normalisation, and the
// files themselves (OGG Vorbis).

#include <filesystem>
#include <string>
#include <vector>

#include "Loudness.h"
#include "Synth.h"

namespace sound {

// What the normalisation aims at: integrated loudness (a music loop) or the loudest 400 ms
// (an effect), and the true-peak ceiling it must stay under.
struct LoudnessTarget {
    double lufs = -16.0;
    bool integrated = true;
    double truePeakCeilingDb = -1.5;
};

// Scales `sound` to the target and limits its peaks to the ceiling, measuring again until both
// hold; `loop` makes the limiter wrap around the end (a music loop). Returns the last measure.
LoudnessReport Normalise(Stereo& sound, bool mono, const LoudnessTarget& target, bool loop);

// VBR at `quality` (libvorbis's scale, -0.1 to 1.0); `mono` keeps the left channel alone.
bool WriteOgg(const std::filesystem::path& file, const Stereo& sound, bool mono, double quality,
              std::string* error);
// Cuts what is left at the end under -66 dBFS (a room's last whisper), fading the last 5 ms.
void TrimTail(Stereo& sound);

} // namespace sound
