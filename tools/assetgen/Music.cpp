#include "Music.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <functional>
#include <tuple>
#include <cmath>
#include <map>
#include <numbers>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace sound {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;
constexpr double kTailSeconds = 4.0; // what rings past the loop's end, folded onto its start
constexpr double kDrumBus = 0.6;     // the kit under the melody

using Json = nlohmann::json;

struct Fail : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Note {
    double start = 0.0; // seconds
    double length = 0.0;
    double midi = 60.0;
    double velocity = 0.9;
    double pan = 0.0;
};

struct Chord {
    int root = 0; // pitch class
    int bass = 0;
    std::vector<int> intervals;
};

// "C", "F#m7", "Bbmaj7", "G/B", "Dsus4", "A7", "Cadd9", "Bdim".
Chord ParseChord(const std::string& text) {
    static const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    auto pitch = [&](const std::string& s, size_t& at) {
        if (at >= s.size() || !kLetters.contains(s[at])) {
            throw Fail("not a chord: " + text);
        }
        int pc = kLetters.at(s[at++]);
        if (at < s.size() && (s[at] == '#' || s[at] == 'b')) {
            pc += s[at++] == '#' ? 1 : -1;
        }
        return (pc + 12) % 12;
    };
    Chord chord;
    size_t at = 0;
    chord.root = pitch(text, at);
    chord.bass = chord.root;
    std::string quality;
    while (at < text.size() && text[at] != '/') {
        quality += text[at++];
    }
    if (at < text.size()) {
        ++at;
        chord.bass = pitch(text, at);
    }
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},       {"7", {0, 4, 7, 10}},    {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},   {"sus2", {0, 2, 7}},    {"sus4", {0, 5, 7}},     {"add9", {0, 4, 7, 14}},
        {"dim", {0, 3, 6}},      {"6", {0, 4, 7, 9}},    {"m6", {0, 3, 7, 9}},
    };
    const auto it = kQualities.find(quality);
    if (it == kQualities.end()) {
        throw Fail("unknown chord quality in " + text);
    }
    chord.intervals = it->second;
    return chord;
}

// The chord's tones between G3 and F#4, low to high.
std::vector<int> Voicing(const Chord& c) {
    std::vector<int> notes;
    for (int i : c.intervals) {
        int n = 48 + (c.root + i) % 12;
        while (n < 55) {
            n += 12;
        }
        notes.push_back(n);
    }
    std::sort(notes.begin(), notes.end());
    return notes;
}

// "C5", "F#4", "Bb5" as a MIDI note number.
int ParseNote(const std::string& text) {
    static const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (text.empty() || !kLetters.contains(text[0])) {
        throw Fail("not a note: " + text);
    }
    int pc = kLetters.at(text[0]);
    size_t at = 1;
    if (at < text.size() && (text[at] == '#' || text[at] == 'b')) {
        pc += text[at++] == '#' ? 1 : -1;
    }
    if (at >= text.size() || !std::isdigit(static_cast<unsigned char>(text[at]))) {
        throw Fail("a note without its octave: " + text);
    }
    return 12 * (std::stoi(text.substr(at)) + 1) + pc;
}

std::vector<std::string> Words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    std::string w;
    while (in >> w) {
        if (w != "|") {
            out.push_back(w);
        }
    }
    return out;
}

// ---- The instruments ----
//
// Each renders one note into the dry mix and the reverb's send. The levels are balanced against
// each other here; the finished loop is normalised as a whole.

struct Buses {
    Stereo& dry;
    Stereo& send;
};

size_t Frame(double seconds) {
    return static_cast<size_t>(std::max(0.0, std::round(seconds * kRate)));
}

// Runs `voice(t)` (a mono sample at t seconds into the note) for `seconds`, into both buses.
template <typename Voice>
void Render(const Note& n, double seconds, double gain, double sendLevel, Buses& b, Voice&& voice) {
    const size_t first = Frame(n.start);
    const size_t count = Frame(seconds);
    const double fade = static_cast<double>(std::min(count, Frame(0.01))); // no click where it stops
    for (size_t i = 0; i < count; ++i) {
        const double v = voice(static_cast<double>(i) / kRate) * gain * n.velocity *
                         std::min(1.0, static_cast<double>(count - i) / fade);
        b.dry.Add(first + i, v, n.pan);
        if (sendLevel > 0.0) {
            b.send.Add(first + i, v * sendLevel, n.pan);
        }
    }
}

// A bright square-and-saw lead, its filter opening on each note, with a vibrato that comes in late.
void Lead(const Note& n, Buses& b) {
    const double hz = MidiHz(n.midi);
    double p1 = 0.0;
    double p2 = 0.0;
    Svf filter;
    Render(n, n.length + 0.5, 0.28, 0.28, b, [&](double t) {
        const double vib = t > 0.2 ? 0.18 * std::sin(kTau * 5.5 * t) * std::min(1.0, (t - 0.2) * 3.0) : 0.0;
        const double f = hz * std::pow(2.0, vib / 12.0);
        p1 += f / kRate;
        p2 += f * 1.0035 / kRate;
        const double x = 0.55 * Osc(Wave::Square, p1, f) + 0.45 * Osc(Wave::Saw, p2, f);
        const double cutoff = 900.0 + 2.5 * f + 3500.0 * std::exp(-t / 0.12);
        return filter.Run(x, cutoff, 0.9).low * Adsr(t, n.length, 0.006, 0.15, 0.65, 0.07);
    });
}

// A soft flute: triangle with a little octave and a breath of band-passed noise.
void Flute(const Note& n, Buses& b) {
    const double hz = MidiHz(n.midi);
    double p = 0.0;
    Svf breath;
    Noise noise(static_cast<std::uint32_t>(n.start * 1000.0) + 7u);
    Render(n, n.length + 0.6, 0.24, 0.40, b, [&](double t) {
        const double vib = t > 0.15 ? 0.15 * std::sin(kTau * 5.0 * t) * std::min(1.0, (t - 0.15) * 3.0) : 0.0;
        const double f = hz * std::pow(2.0, vib / 12.0);
        p += f / kRate;
        const double tone = 0.8 * Osc(Wave::Triangle, p, f) + 0.25 * std::sin(kTau * 2.0 * p);
        const double air = breath.Run(noise.Next(), 2.0 * f, 2.0).band * 0.25;
        return (tone + air) * Adsr(t, n.length, 0.035, 0.25, 0.85, 0.1);
    });
}

// A bell: a few inharmonic sine partials, the high ones dying first; it rings past its note.
void Bell(const Note& n, Buses& b) {
    static constexpr double kRatio[] = {1.0, 2.0, 3.0, 4.17, 5.43};
    static constexpr double kAmp[] = {1.0, 0.45, 0.22, 0.12, 0.07};
    static constexpr double kDecay[] = {1.1, 0.55, 0.35, 0.22, 0.15};
    const double hz = MidiHz(n.midi);
    Render(n, n.length + 1.6, 0.16, 0.45, b, [&](double t) {
        double v = 0.0;
        for (size_t k = 0; k < 5; ++k) {
            if (hz * kRatio[k] < 0.45 * kRate) {
                v += kAmp[k] * std::sin(kTau * hz * kRatio[k] * t) * std::exp(-t / kDecay[k]);
            }
        }
        const double release = t > n.length ? std::exp(-(t - n.length) / 0.35) : 1.0;
        return v * std::min(1.0, t / 0.002) * release;
    });
}

// A plucked saw, the filter snapping shut: the arpeggios.
void Pluck(const Note& n, Buses& b) {
    const double hz = MidiHz(n.midi);
    double p = 0.0;
    Svf filter;
    Render(n, n.length + 0.35, 0.16, 0.35, b, [&](double t) {
        p += hz / kRate;
        const double cutoff = 700.0 + 1.5 * hz + 5000.0 * std::exp(-t / 0.05);
        const double x = filter.Run(Osc(Wave::Saw, p, hz), cutoff, 1.1).low;
        return x * Adsr(t, n.length, 0.002, 0.16, 0.0, 0.08);
    });
}

// A chord stab tone: triangle with some saw, a short decay.
void Keys(const Note& n, Buses& b) {
    const double hz = MidiHz(n.midi);
    double p = 0.0;
    Svf filter;
    Render(n, n.length + 0.3, 0.12, 0.22, b, [&](double t) {
        p += hz / kRate;
        const double x = 0.7 * Osc(Wave::Triangle, p, hz) + 0.3 * Osc(Wave::Saw, p, hz);
        return filter.Run(x, 3200.0, 0.7).low * Adsr(t, n.length, 0.003, 0.22, 0.3, 0.08);
    });
}

// A pad tone: two detuned saws, one a side, through a slowly moving low pass.
void Pad(const Note& n, Buses& b) {
    const double hz = MidiHz(n.midi);
    double p1 = 0.0;
    double p2 = 0.37;
    Svf f1;
    Svf f2;
    const size_t first = Frame(n.start);
    const size_t count = Frame(n.length + 2.5);
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        p1 += hz * 0.9954 / kRate;
        p2 += hz * 1.0046 / kRate;
        const double cutoff = 1300.0 + 400.0 * std::sin(kTau * 0.15 * (n.start + t));
        const double env = Adsr(t, n.length, 0.3, 1.2, 0.75, 0.45) * 0.06 * n.velocity *
                           std::min(1.0, static_cast<double>(count - i) / (0.01 * kRate));
        const double a = f1.Run(Osc(Wave::Saw, p1, hz), cutoff, 0.7).low * env;
        const double c = f2.Run(Osc(Wave::Saw, p2, hz), cutoff, 0.7).low * env;
        b.dry.Add(first + i, a, -0.7);
        b.dry.Add(first + i, c, 0.7);
        b.send.Add(first + i, 0.5 * a, -0.7);
        b.send.Add(first + i, 0.5 * c, 0.7);
    }
}

// A round bass: saw with a sine under it, the filter closing after each attack.
void Bass(const Note& n, Buses& b) {
    const double hz = MidiHz(n.midi);
    double p = 0.0;
    Svf filter;
    Render(n, n.length + 0.25, 0.27, 0.04, b, [&](double t) {
        p += hz / kRate;
        const double cutoff = 250.0 + 2.0 * hz + 1400.0 * std::exp(-t / 0.07);
        const double x = 0.6 * filter.Run(Osc(Wave::Saw, p, hz), cutoff, 1.0).low + 0.5 * std::sin(kTau * p);
        return x * Adsr(t, n.length, 0.004, 0.25, 0.75, 0.03);
    });
}

// ---- The drums: each hit rendered once, mixed in where it plays ----

struct Drum {
    Stereo hit;
    double send = 0.0;
};

Stereo Mono(double seconds, double pan, const std::function<double(double)>& f) {
    Stereo s(Frame(seconds));
    const double fade = static_cast<double>(Frame(0.01));
    for (size_t i = 0; i < s.size(); ++i) {
        s.Add(i, f(static_cast<double>(i) / kRate) * std::min(1.0, static_cast<double>(s.size() - i) / fade), pan);
    }
    return s;
}

std::map<std::string, Drum> MakeDrums() {
    std::map<std::string, Drum> kit;
    {
        Noise noise(11);
        Svf click;
        double phase = 0.0;
        kit["kick"].hit = Mono(1.0, 0.0, [&](double t) {
            phase += (48.0 + 120.0 * std::exp(-t / 0.03)) / kRate;
            const double body = std::sin(kTau * phase) * std::exp(-t / 0.2);
            const double tick = click.Run(noise.Next(), 3500.0, 0.7).low * std::exp(-t / 0.003);
            return 0.85 * body + 0.35 * tick;
        });
    }
    {
        Noise noise(23);
        Svf band;
        Svf high;
        kit["snare"].send = 0.25;
        kit["snare"].hit = Mono(0.8, 0.05, [&](double t) {
            const double tone = 0.45 * std::sin(kTau * 190.0 * t) * std::exp(-t / 0.05);
            const double n = noise.Next();
            const double rattle = 0.6 * band.Run(n, 3200.0, 0.6).band * std::exp(-t / 0.11);
            const double sizzle = 0.25 * high.Run(n, 6000.0, 0.7).high * std::exp(-t / 0.07);
            return 0.55 * (tone + rattle + sizzle);
        });
    }
    {
        Noise noise(37);
        Svf band;
        kit["clap"].send = 0.3;
        kit["clap"].hit = Mono(0.6, -0.05, [&](double t) {
            double env = std::exp(-t / 0.09) * 0.6;
            for (double burst : {0.0, 0.011, 0.022}) {
                if (t >= burst) {
                    env += std::exp(-(t - burst) / 0.004);
                }
            }
            return 0.35 * band.Run(noise.Next(), 1500.0, 0.9).band * env;
        });
    }
    auto hat = [](std::uint32_t seed, double decay, double pan) {
        Noise noise(seed);
        Svf high;
        return Mono(decay * 6.0, pan, [&, decay](double t) {
            return 0.22 * high.Run(noise.Next(), 7500.0, 0.8).high * std::exp(-t / decay) * std::min(1.0, t / 0.0008);
        });
    };
    kit["hat"].hit = hat(41, 0.022, 0.3);
    kit["openhat"].hit = hat(43, 0.09, 0.3);
    kit["openhat"].send = 0.1;
    {
        Noise left(53);
        Noise right(59);
        Svf fl;
        Svf fr;
        Stereo s(Frame(4.0));
        for (size_t i = 0; i < s.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double env = 0.22 * std::exp(-t / 0.7) * std::min(1.0, t / 0.001);
            s.l[i] = static_cast<float>(fl.Run(left.Next(), 4500.0, 0.6).high * env);
            s.r[i] = static_cast<float>(fr.Run(right.Next(), 4500.0, 0.6).high * env);
        }
        kit["crash"].hit = s;
        kit["crash"].send = 0.2;
    }
    {
        Noise noise(61);
        Svf high;
        kit["shaker"].hit = Mono(0.25, -0.35, [&](double t) {
            const double env = std::min(1.0, t / 0.012) * std::exp(-t / 0.03);
            return 0.22 * high.Run(noise.Next(), 6000.0, 0.7).high * env;
        });
    }
    return kit;
}

// ---- The song ----

struct Song {
    double tempo = 120.0;
    double step = 0.125; // a sixteenth, seconds
    size_t frames = 0;
};

void PlayMelody(const std::string& instrument, const std::string& text, int bars, double start, double step,
                Noise& humanise, std::vector<std::pair<std::string, Note>>& notes, const std::string& where) {
    const auto words = Words(text);
    if (words.size() != static_cast<size_t>(bars) * 8) {
        throw Fail(where + ": " + instrument + " has " + std::to_string(words.size()) + " eighths for " +
                   std::to_string(bars) + " bars");
    }
    const double eighth = 2.0 * step;
    Note* last = nullptr;
    std::vector<Note> made;
    made.reserve(words.size() * 2);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const double at = start + static_cast<double>(i) * eighth;
        if (w == "-") {
            if (last != nullptr) {
                last->length += eighth;
            }
            continue;
        }
        if (w == ".") {
            last = nullptr;
            continue;
        }
        // "C5/D5": two sixteenths; "E5!": an accent.
        std::vector<std::string> parts;
        for (size_t from = 0;;) {
            const size_t slash = w.find('/', from);
            parts.push_back(w.substr(from, slash == std::string::npos ? std::string::npos : slash - from));
            if (slash == std::string::npos) {
                break;
            }
            from = slash + 1;
        }
        const double each = eighth / static_cast<double>(parts.size());
        for (size_t k = 0; k < parts.size(); ++k) {
            std::string name = parts[k];
            double velocity = 0.85 + 0.06 * humanise.Next();
            if (!name.empty() && name.back() == '!') {
                name.pop_back();
                velocity = 1.0;
            }
            Note n;
            n.start = at + static_cast<double>(k) * each;
            n.length = each;
            n.midi = ParseNote(name);
            n.velocity = velocity;
            made.push_back(n);
            last = &made.back();
        }
    }
    for (Note& n : made) {
        n.length *= 0.92; // a breath between notes
        n.pan = instrument == "bell" ? -0.3 : instrument == "flute" ? 0.15 : 0.05;
        notes.emplace_back(instrument, n);
    }
}

} // namespace

bool RenderSong(const std::string& text, Stereo& out, std::string* error) {
    try {
        const Json song = Json::parse(text);
        Song s;
        s.tempo = song.at("tempo").get<double>();
        s.step = 60.0 / s.tempo / 4.0;
        const double bar = 16.0 * s.step;
        const Json& sections = song.at("sections");
        int totalBars = 0;
        for (const auto& name : song.at("form")) {
            totalBars += sections.at(name.get<std::string>()).at("bars").get<int>();
        }
        s.frames = Frame(totalBars * bar);
        Stereo dry(s.frames + Frame(kTailSeconds));
        Stereo send(dry.size());
        Buses buses{dry, send};
        const auto kit = MakeDrums();
        Noise humanise(97);
        std::vector<std::pair<std::string, Note>> notes;

        int barAt = 0;
        for (const auto& nameJson : song.at("form")) {
            const std::string name = nameJson.get<std::string>();
            const Json& sec = sections.at(name);
            const int bars = sec.at("bars").get<int>();
            const double start = barAt * bar;
            // The chords, one or two a bar: ("chord", start, length).
            std::vector<std::tuple<Chord, double, double>> chords;
            {
                std::string all = sec.at("chords").get<std::string>();
                std::vector<std::string> barTexts;
                std::string current;
                for (char c : all + "|") {
                    if (c == '|') {
                        barTexts.push_back(current);
                        current.clear();
                    } else {
                        current += c;
                    }
                }
                if (barTexts.size() != static_cast<size_t>(bars)) {
                    throw Fail(name + ": " + std::to_string(barTexts.size()) + " bars of chords for " +
                               std::to_string(bars) + " bars");
                }
                for (size_t k = 0; k < barTexts.size(); ++k) {
                    const auto symbols = Words(barTexts[k]);
                    if (symbols.empty()) {
                        throw Fail(name + ": bar " + std::to_string(k + 1) + " has no chord");
                    }
                    const double each = bar / static_cast<double>(symbols.size());
                    for (size_t j = 0; j < symbols.size(); ++j) {
                        chords.emplace_back(ParseChord(symbols[j]),
                                            start + static_cast<double>(k) * bar + static_cast<double>(j) * each, each);
                    }
                }
            }
            auto chordAt = [&](double t) -> const Chord& {
                for (const auto& [c, from, len] : chords) {
                    if (t < from + len - 1e-9) {
                        return c;
                    }
                }
                return std::get<0>(chords.back());
            };
            const Json& parts = sec.at("parts");
            for (const auto& [part, value] : parts.items()) {
                if (part == "lead" || part == "flute" || part == "bell" || part == "pluck") {
                    PlayMelody(part, value.get<std::string>(), bars, start, s.step, humanise, notes, name);
                } else if (part == "pad") {
                    for (const auto& [c, from, len] : chords) {
                        for (int m : Voicing(c)) {
                            Note n{from, len, static_cast<double>(m), 0.8, 0.0};
                            notes.emplace_back("pad", n);
                        }
                    }
                } else if (part == "bass" || part == "keys") {
                    // A rhythm of sixteenths, cycled: R, 3, 5, 8 (the octave) play, "-" holds, "." rests;
                    // for the keys any letter plays the chord.
                    const std::string rhythm = value.get<std::string>();
                    Note* last = nullptr;
                    std::vector<std::pair<std::string, Note>> made;
                    made.reserve(static_cast<size_t>(bars) * 16 * 4);
                    for (int k = 0; k < bars * 16; ++k) {
                        const char c = rhythm[static_cast<size_t>(k) % rhythm.size()];
                        const double at = start + k * s.step;
                        if (c == '-') {
                            if (last != nullptr) {
                                for (auto it = made.rbegin(); it != made.rend() && it->second.start == last->start; ++it) {
                                    it->second.length += s.step;
                                }
                            }
                            continue;
                        }
                        if (c == '.') {
                            last = nullptr;
                            continue;
                        }
                        const Chord& chord = chordAt(at + 1e-6);
                        const double velocity = (k % 4 == 0 ? 0.95 : 0.8) + 0.04 * humanise.Next();
                        if (part == "bass") {
                            int degree = 0;
                            int base = chord.bass;
                            if (c == '3') {
                                degree = chord.intervals[1];
                                base = chord.root;
                            } else if (c == '5') {
                                degree = chord.intervals[2];
                                base = chord.root;
                            } else if (c == '8') {
                                degree = 12;
                            }
                            int m = 36 + base;
                            if (m < 38) {
                                m += 12;
                            }
                            made.emplace_back("bass", Note{at, s.step * 0.9, static_cast<double>(m + degree), velocity, 0.0});
                        } else {
                            const auto voicing = Voicing(chord);
                            for (size_t v = 0; v < voicing.size(); ++v) {
                                const double pan = voicing.size() > 1 ? -0.35 + 0.7 * static_cast<double>(v) / static_cast<double>(voicing.size() - 1) : 0.0;
                                made.emplace_back("keys", Note{at, s.step * 0.9, static_cast<double>(voicing[v] + 12), velocity, pan});
                            }
                        }
                        last = &made.back().second;
                    }
                    notes.insert(notes.end(), made.begin(), made.end());
                } else if (part == "arp") {
                    // "up16", "updown16", "up8": the chord's tones over two octaves, climbing.
                    const std::string style = value.get<std::string>();
                    const double every = style.ends_with("8") ? 2.0 * s.step : s.step;
                    const int count = static_cast<int>(std::round(bars * bar / every));
                    for (int k = 0; k < count; ++k) {
                        const double at = start + k * every;
                        const Chord& chord = chordAt(at + 1e-6);
                        std::vector<int> tones = Voicing(chord);
                        const size_t size = tones.size();
                        for (size_t v = 0; v < size; ++v) {
                            tones.push_back(tones[v] + 12);
                        }
                        size_t index = static_cast<size_t>(k) % tones.size();
                        if (style.starts_with("updown")) {
                            const size_t period = 2 * tones.size() - 2;
                            const size_t u = static_cast<size_t>(k) % period;
                            index = u < tones.size() ? u : period - u;
                        }
                        Note n{at, every * 0.8, static_cast<double>(tones[index] + 12), 0.75 + 0.05 * humanise.Next(),
                               k % 2 == 0 ? -0.4 : 0.4};
                        notes.emplace_back("pluck", n);
                    }
                } else if (part == "drums") {
                    // Patterns of sixteenths, cycled over the section ("x" a hit, "X" an accent, "o" a ghost);
                    // "first" and "last" hold patterns for the section's first and last bar alone.
                    auto play = [&](const Json& patterns, int fromBar, int toBar) {
                        for (const auto& [drum, pattern] : patterns.items()) {
                            if (drum == "first" || drum == "last") {
                                continue;
                            }
                            const auto hit = kit.find(drum);
                            if (hit == kit.end()) {
                                throw Fail(name + ": no drum called " + drum);
                            }
                            const std::string p = pattern.get<std::string>();
                            for (int k = fromBar * 16; k < toBar * 16; ++k) {
                                const char c = p[static_cast<size_t>(k) % p.size()];
                                const double level = kDrumBus * (c == 'X' ? 1.0 : c == 'x' ? 0.78 : c == 'o' ? 0.45 : 0.0);
                                if (level == 0.0) {
                                    continue;
                                }
                                const size_t at = Frame(start + k * s.step);
                                dry.Mix(hit->second.hit, at, level);
                                if (hit->second.send > 0.0) {
                                    send.Mix(hit->second.hit, at, level * hit->second.send);
                                }
                            }
                        }
                    };
                    const bool hasFirst = value.contains("first");
                    const bool hasLast = value.contains("last") && bars > (hasFirst ? 1 : 0);
                    const int from = hasFirst ? 1 : 0;
                    const int to = hasLast ? bars - 1 : bars;
                    if (hasFirst) {
                        Json merged = value;
                        for (const auto& [d, p] : value.at("first").items()) {
                            merged[d] = p;
                        }
                        play(merged, 0, 1);
                    }
                    play(value, from, to);
                    if (hasLast) {
                        Json merged = value;
                        for (const auto& [d, p] : value.at("last").items()) {
                            merged[d] = p;
                        }
                        play(merged, bars - 1, bars);
                    }
                } else {
                    throw Fail(name + ": no part called " + part);
                }
            }
            barAt += bars;
        }

        for (const auto& [instrument, n] : notes) {
            if (instrument == "lead") {
                Lead(n, buses);
            } else if (instrument == "flute") {
                Flute(n, buses);
            } else if (instrument == "bell") {
                Bell(n, buses);
            } else if (instrument == "pluck") {
                Pluck(n, buses);
            } else if (instrument == "keys") {
                Keys(n, buses);
            } else if (instrument == "pad") {
                Pad(n, buses);
            } else if (instrument == "bass") {
                Bass(n, buses);
            }
        }
        Reverb room;
        room.Process(send, dry, 1.0);
        // The loop: what rang past the end sounds again over the start.
        out = Stereo(s.frames);
        for (size_t i = 0; i < dry.size(); ++i) {
            out.l[i % s.frames] += dry.l[i];
            out.r[i % s.frames] += dry.r[i];
        }
        return true;
    } catch (const std::exception& e) {
        *error = e.what();
        return false;
    }
}

} // namespace sound
