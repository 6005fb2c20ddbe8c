#pragma once
// The music's instruments and drum kit (docs/sound.md). Each instrument renders one note into the
// dry mix and the room's send; the levels are balanced against each other here, and the finished
// loop is normalised as a whole.

#include <cstddef>
#include <map>
#include <string>

#include "Synth.h"

namespace sound {

struct Note {
    double start = 0.0; // seconds
    double length = 0.0;
    double midi = 60.0;
    double velocity = 0.9;
    double pan = 0.0;
};

struct Buses {
    Stereo& dry;
    Stereo& send;
};

// Renders `n` on the named instrument (lead, flute, bell, pluck, keys, pad, bass); false for a name
// no instrument has.
bool PlayNote(const std::string& instrument, const Note& n, Buses& b);

// A drum's hit, rendered once and mixed in wherever it plays, with its share for the room.
struct Drum {
    Stereo hit;
    double send = 0.0;
};

// kick, snare, clap, hat, openhat, crash, shaker.
std::map<std::string, Drum> MakeDrums();

// Seconds as a frame count at the sample rate.
size_t Frame(double seconds);

} // namespace sound
