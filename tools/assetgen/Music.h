#pragma once
// The music sequencer: a song file (JSON under assets/Sound/Music) names its tempo, its sections
// (bars, one chord symbol or two per bar, and the parts that play: melodies as note names, bass and
// chord rhythms, arpeggios, drum patterns) and its form, the order the sections play in. The
// instruments are code (Instruments.h). docs/sound.md describes the format.

#include <string>

#include "Synth.h"

namespace sound {

// The whole loop, its last frame running into its first: what rings past the end (releases, the
// room) is folded back onto the start. False, with the cause in *error, for a malformed song.
bool RenderSong(const std::string& json, Stereo& out, std::string* error);

} // namespace sound
