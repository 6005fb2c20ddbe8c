/*
 * Turns a JSON song into one seamless stereo loop. RenderSong walks the form section by section,
 * turning chord symbols into timed chords and the pitched parts into a single list of notes, while
 * drum hits are mixed into the buffers at once. After the last section the notes are played into
 * the same dry and send buffers, the reverb is run over the send, and what lies past the loop's
 * end is folded onto its start. The parsing helpers throw on bad input, and RenderSong turns that
 * into its false result.
 */
#include "Music.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>
#include <vector>

#include "Instruments.h"

namespace sound {

namespace {

constexpr double kTailSeconds = 4.0; // what rings past the loop's end, folded onto its start
constexpr double kDrumBus = 0.6;     // the kit under the melody

using Json = nlohmann::json;

// Thrown for mistakes in the song's own notation. RenderSong catches it as std::exception,
// together with the errors of the JSON library.
struct Fail : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Intervals are semitones above the root, not above the bass, and there are at least three of
// them: the bass part reads the entries 1 and 2 without checking. In "G/B" the root is 7 and the
// bass 11.
struct Chord {
    int root = 0; // pitch class
    int bass = 0;
    std::vector<int> intervals;
};

// "C", "F#m7", "Bbmaj7", "G/B", "Dsus4", "A7", "Cadd9", "Bdim".
Chord ParseChord(const std::string& text) {
    static const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                 {'G', 7}, {'A', 9}, {'B', 11}};
    // Reads one letter and at most one sharp or flat, and moves `at` past them, so the caller goes
    // on with the quality or the end of the text.
    auto pitch = [&](const std::string& s, size_t& at) {
        if (at >= s.size() || !kLetters.contains(s[at])) {
            throw Fail("not a chord: " + text);
        }
        int pc = kLetters.at(s[at++]);
        if (at < s.size() && (s[at] == '#' || s[at] == 'b')) {
            pc += s[at++] == '#' ? 1 : -1;
        }
        // Keeps the pitch class in 0 to 11 at both ends of the octave: Cb gives -1 and becomes 11,
        // B# gives 12 and becomes 0.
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
    // The text between the root and the slash must match a key exactly. The order of the intervals
    // matters: entry 1 is what the bass plays for '3', which in a sus chord is the second or the
    // fourth, and entry 2 is what it plays for '5'.
    static const std::map<std::string, std::vector<int>> kQualities = {
        {"", {0, 4, 7}},       {"m", {0, 3, 7}},    {"7", {0, 4, 7, 10}}, {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}}, {"sus2", {0, 2, 7}}, {"sus4", {0, 5, 7}},  {"add9", {0, 4, 7, 14}},
        {"dim", {0, 3, 6}},    {"6", {0, 4, 7, 9}}, {"m6", {0, 3, 7, 9}},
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
        // Folds each tone into 48 to 59 and lifts those under 55 by an octave, so the results lie
        // in 55 to 66 whatever the root. C major gives 60, 64 and 55, sorted to 55, 60, 64: the
        // root need not be the lowest. The ninth of "Cadd9" (14) folds to 50 and ends at 62.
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
    static const std::map<char, int> kLetters = {{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5},
                                                 {'G', 7}, {'A', 9}, {'B', 11}};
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
    // C4 is 60, so "F#4" is 12 * 5 + 6 = 66. The accidental is not wrapped: "Cb5" is 71, the B
    // below C5.
    return 12 * (std::stoi(text.substr(at)) + 1) + pc;
}

// Bar lines standing alone between spaces are dropped; they help whoever reads a melody but have
// no effect on its timing.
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

// ---- The song ----

struct Song {
    double tempo = 120.0;
    double step = 0.125; // a sixteenth, seconds
    // The length of the loop itself, without the tail.
    size_t frames = 0;
};

// Reads a melody as a grid of eighths, eight words a bar, and appends its notes to the song's
// list. The strict word count catches a missing or extra word, which would otherwise shift
// everything after it.
void PlayMelody(const std::string& instrument, const std::string& text, int bars, double start, double step,
                Noise& humanise, std::vector<std::pair<std::string, Note>>& notes, const std::string& where) {
    const auto words = Words(text);
    if (words.size() != static_cast<size_t>(bars) * 8) {
        throw Fail(where + ": " + instrument + " has " + std::to_string(words.size()) + " eighths for " +
                   std::to_string(bars) + " bars");
    }
    const double eighth = 2.0 * step;
    // The note that "-" lengthens. It is set again after each push_back, so it points at the
    // newest element even if the vector has grown.
    Note* last = nullptr;
    std::vector<Note> made;
    made.reserve(words.size() * 2);
    for (size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const double at = start + static_cast<double>(i) * eighth;
        // A hold after a rest, or at the start of the section, has no note to lengthen and stays
        // silent. After a pair it lengthens the second note only: at 120 bpm "C5/D5 -" gives C5
        // 0.125 s and D5 0.375 s.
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
        // The parts of a word share its eighth equally, so three of them would make a triplet.
        const double each = eighth / static_cast<double>(parts.size());
        for (size_t k = 0; k < parts.size(); ++k) {
            std::string name = parts[k];
            // The random value is drawn before the accent is looked at, so an accented note uses
            // one up just like a plain note.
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
    // Shortening waits until all holds are added, so the gap grows with the note: one of 0.5 s
    // sounds for 0.46 s.
    for (Note& n : made) {
        n.length *= 0.92; // a breath between notes
        n.pan = instrument == "bell" ? -0.3 : instrument == "flute" ? 0.15 : 0.05;
        notes.emplace_back(instrument, n);
    }
}

} // namespace

// On failure `out` keeps what it held, because it is assigned only after all parsing and playing
// is done.
bool RenderSong(const std::string& text, Stereo& out, std::string* error) {
    try {
        const Json song = Json::parse(text);
        Song s;
        s.tempo = song.at("tempo").get<double>();
        // The tempo counts quarter notes and a bar has four of them: at 120 a sixteenth lasts
        // 0.125 s and a bar 2 s.
        s.step = 60.0 / s.tempo / 4.0;
        const double bar = 16.0 * s.step;
        const Json& sections = song.at("sections");
        // The bars are added up before anything is placed, since the buffers are made at their
        // full size. A section named twice in the form counts twice.
        int totalBars = 0;
        for (const auto& name : song.at("form")) {
            totalBars += sections.at(name.get<std::string>()).at("bars").get<int>();
        }
        s.frames = Frame(totalBars * bar);
        // Eight bars at 120 bpm make a 16 s loop and a 20 s buffer, which leaves room for what the
        // last notes let ring.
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
                // The added bar line closes the last bar. "C | G | Am F" is three bars, but a bar
                // line at the very end of the song's text would make an extra empty one and fail
                // the count below.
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
                    // The symbols of a bar share it equally: with a 2 s bar, "Am F" gives 1 s
                    // each.
                    const double each = bar / static_cast<double>(symbols.size());
                    for (size_t j = 0; j < symbols.size(); ++j) {
                        chords.emplace_back(
                            ParseChord(symbols[j]),
                            start + static_cast<double>(k) * bar + static_cast<double>(j) * each, each);
                    }
                }
            }
            // The chords follow each other without gaps, so testing the end of each is enough.
            // Callers add 1e-6 to the time, so a note on a chord change takes the new chord even
            // if rounding put it slightly early. The checks above leave at least one chord, so
            // back() is valid.
            auto chordAt = [&](double t) -> const Chord& {
                for (const auto& [c, from, len] : chords) {
                    if (t < from + len - 1e-9) {
                        return c;
                    }
                }
                return std::get<0>(chords.back());
            };
            const Json& parts = sec.at("parts");
            // The JSON library keeps object keys sorted, so the parts are handled in alphabetical
            // order, not in the file's order. That order also decides which part draws which
            // values from `humanise`.
            for (const auto& [part, value] : parts.items()) {
                if (part == "lead" || part == "flute" || part == "bell" || part == "pluck") {
                    PlayMelody(part, value.get<std::string>(), bars, start, s.step, humanise, notes, name);
                } else if (part == "pad") {
                    // Each tone lasts as long as its chord, so the pad has no rhythm of its own.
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
                    // Four is the most tones a chord has, so this is the most the loop can add.
                    made.reserve(static_cast<size_t>(bars) * 16 * 4);
                    for (int k = 0; k < bars * 16; ++k) {
                        // Counts from the start of the section, so an 8-character rhythm plays
                        // twice a bar and a 12-character one runs across the bar lines.
                        const char c = rhythm[static_cast<size_t>(k) % rhythm.size()];
                        const double at = start + k * s.step;
                        if (c == '-') {
                            if (last != nullptr) {
                                // A keys hit is several notes, and all of them have to be held.
                                // They were stored with the same `at`, so comparing the start
                                // exactly finds the whole chord and stops at the hit before it.
                                for (auto it = made.rbegin();
                                     it != made.rend() && it->second.start == last->start; ++it) {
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
                        // Hits on the four beats of the bar are a little louder than those between
                        // them.
                        const double velocity = (k % 4 == 0 ? 0.95 : 0.8) + 0.04 * humanise.Next();
                        if (part == "bass") {
                            // Any character other than 3, 5 and 8 plays the chord's bass tone, and
                            // 8 the octave above it. The third and fifth are counted from the root
                            // instead: for "G/B", R gives 47 and 8 gives 59, while 5 gives 43 + 7
                            // = 50.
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
                            // Keeps the base tone in 38 to 49: C and C# move up an octave, to 48
                            // and 49. The degree is added afterwards, so the third, fifth or
                            // octave always lies above its base.
                            if (m < 38) {
                                m += 12;
                            }
                            made.emplace_back("bass", Note{at, s.step * 0.9, static_cast<double>(m + degree),
                                                           velocity, 0.0});
                        } else {
                            const auto voicing = Voicing(chord);
                            for (size_t v = 0; v < voicing.size(); ++v) {
                                // Spreads the tones from left to right, low to high: three of them
                                // sit at -0.35, 0 and 0.35. A single tone would divide by zero and
                                // goes to the middle.
                                const double pan = voicing.size() > 1
                                                       ? -0.35 + 0.7 * static_cast<double>(v) /
                                                                     static_cast<double>(voicing.size() - 1)
                                                       : 0.0;
                                made.emplace_back("keys",
                                                  Note{at, s.step * 0.9, static_cast<double>(voicing[v] + 12),
                                                       velocity, pan});
                            }
                        }
                        // For the keys this is the chord's highest tone, but the hold finds the
                        // others by their shared start.
                        last = &made.back().second;
                    }
                    notes.insert(notes.end(), made.begin(), made.end());
                } else if (part == "arp") {
                    // "up16", "updown16", "up8": the chord's tones over two octaves, climbing.
                    const std::string style = value.get<std::string>();
                    // Only a style ending in 8 moves in eighths; any other moves in sixteenths.
                    const double every = style.ends_with("8") ? 2.0 * s.step : s.step;
                    // Rounding matters because a quotient such as 15.9999 would lose the last note
                    // if it were cut off.
                    const int count = static_cast<int>(std::round(bars * bar / every));
                    for (int k = 0; k < count; ++k) {
                        const double at = start + k * every;
                        const Chord& chord = chordAt(at + 1e-6);
                        std::vector<int> tones = Voicing(chord);
                        const size_t size = tones.size();
                        // Adds the same tones an octave higher. The size is taken before the loop
                        // because the vector grows inside it.
                        for (size_t v = 0; v < size; ++v) {
                            tones.push_back(tones[v] + 12);
                        }
                        // The count runs on through chord changes instead of starting over: with
                        // three-tone chords in sixteenths, the second bar starts at 16 % 6 = 4.
                        size_t index = static_cast<size_t>(k) % tones.size();
                        if (style.starts_with("updown")) {
                            // The top and bottom tones sound once per turn. Six tones give a
                            // period of 10: 0 to 5 going up, then 4, 3, 2, 1 going down.
                            const size_t period = 2 * tones.size() - 2;
                            const size_t u = static_cast<size_t>(k) % period;
                            index = u < tones.size() ? u : period - u;
                        }
                        Note n{at, every * 0.8, static_cast<double>(tones[index] + 12),
                               0.75 + 0.05 * humanise.Next(), k % 2 == 0 ? -0.4 : 0.4};
                        notes.emplace_back("pluck", n);
                    }
                } else if (part == "drums") {
                    // Patterns of sixteenths, cycled over the section ("x" a hit, "X" an accent, "o" a
                    // ghost); "first" and "last" hold patterns for the section's first and last bar alone.
                    auto play = [&](const Json& patterns, int fromBar, int toBar) {
                        for (const auto& [drum, pattern] : patterns.items()) {
                            // These two keys hold nested patterns, not drums, and are still
                            // present in the objects passed in.
                            if (drum == "first" || drum == "last") {
                                continue;
                            }
                            const auto hit = kit.find(drum);
                            if (hit == kit.end()) {
                                throw Fail(name + ": no drum called " + drum);
                            }
                            const std::string p = pattern.get<std::string>();
                            // k counts from the start of the section even when the range begins
                            // later, so a two-bar pattern keeps its place when the first bar is
                            // replaced.
                            for (int k = fromBar * 16; k < toBar * 16; ++k) {
                                const char c = p[static_cast<size_t>(k) % p.size()];
                                const double level = kDrumBus * (c == 'X'   ? 1.0
                                                                 : c == 'x' ? 0.78
                                                                 : c == 'o' ? 0.45
                                                                            : 0.0);
                                // Any character other than X, x and o is a rest.
                                if (level == 0.0) {
                                    continue;
                                }
                                const size_t at = Frame(start + k * s.step);
                                // Drum hits go straight into the buffers and not into the note
                                // list; the drum's own send decides how much of it reaches the
                                // reverb.
                                dry.Mix(hit->second.hit, at, level);
                                if (hit->second.send > 0.0) {
                                    send.Mix(hit->second.hit, at, level * hit->second.send);
                                }
                            }
                        }
                    };
                    const bool hasFirst = value.contains("first");
                    // In a one-bar section "first" wins over "last"; the regular range is then
                    // empty, so the bar is not played twice.
                    const bool hasLast = value.contains("last") && bars > (hasFirst ? 1 : 0);
                    const int from = hasFirst ? 1 : 0;
                    const int to = hasLast ? bars - 1 : bars;
                    if (hasFirst) {
                        // A drum named under "first" replaces its regular pattern for this bar,
                        // and a drum that is not named keeps playing as usual.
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
                        // The last of four bars starts at step 48: a 16-step fill begins at its
                        // own start, a 32-step one at its middle.
                        play(merged, bars - 1, bars);
                    }
                } else {
                    // A misspelt part name fails the whole song instead of leaving the part
                    // silent.
                    throw Fail(name + ": no part called " + part);
                }
            }
            barAt += bars;
        }

        for (const auto& [instrument, n] : notes) {
            PlayNote(instrument, n, buses);
        }
        Reverb room;
        // Runs once over the complete send, after every drum and note is in it.
        room.Process(send, dry, 1.0);
        // The loop: what rang past the end sounds again over the start.
        out = Stereo(s.frames);
        // In a 16 s loop, what sounds at 17.5 s is added at 1.5 s. The modulo also covers a loop
        // shorter than the tail, which wraps more than once.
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
