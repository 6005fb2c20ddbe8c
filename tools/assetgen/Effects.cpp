#include "Effects.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace sound {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

size_t Frames(double seconds) {
    return static_cast<size_t>(std::round(seconds * kRate));
}

// `seconds` of a mono voice f(t), placed at `pan`, added into `s` from `at` seconds; its last 10 ms
// fade out, so that a layer cut before it died away leaves no click.
void Layer(Stereo& s, double at, double seconds, double pan, const std::function<double(double)>& f) {
    const size_t first = Frames(at);
    const size_t n = Frames(seconds);
    if (s.size() < first + n) {
        s.Resize(first + n);
    }
    const double fade = static_cast<double>(std::min(n, Frames(0.01)));
    for (size_t i = 0; i < n; ++i) {
        const double g = std::min(1.0, static_cast<double>(n - i) / fade);
        s.Add(first + i, g * f(static_cast<double>(i) / kRate), pan);
    }
}

// A bell partial set (struck metal): the body of chimes and pickups.
double Chime(double hz, double t, double decay) {
    static constexpr double kRatio[] = {1.0, 2.0, 3.0, 4.2};
    static constexpr double kAmp[] = {1.0, 0.35, 0.18, 0.1};
    double v = 0.0;
    for (size_t k = 0; k < 4; ++k) {
        if (hz * kRatio[k] < 0.45 * kRate) {
            v += kAmp[k] * std::sin(kTau * hz * kRatio[k] * t) * std::exp(-t * (1.0 + k) / decay);
        }
    }
    return v * std::min(1.0, t / 0.0015);
}

// A short band-limited click of noise: the transient of a hit.
void Tick(Stereo& s, double at, double pan, double cutoff, double level, std::uint32_t seed) {
    Noise noise(seed);
    Svf f;
    Layer(s, at, 0.012, pan,
          [&](double t) { return level * f.Run(noise.Next(), cutoff, 0.7).band * std::exp(-t / 0.0025); });
}

// The room on a finished dry sound: adds `wet` of the reverb and lengthens by the tail.
void Room(Stereo& s, double wet, double tail = 0.8) {
    s.Resize(s.size() + Frames(tail));
    Reverb room(0.7, 0.4);
    Stereo copy = s;
    room.Process(copy, s, wet);
}

// Fades the last few milliseconds out so that no file ends on a step.
void EndFade(Stereo& s) {
    const size_t n = std::min(s.size(), Frames(0.01));
    for (size_t i = 0; i < n; ++i) {
        const double g = static_cast<double>(i) / static_cast<double>(n);
        s.l[s.size() - 1 - i] = static_cast<float>(s.l[s.size() - 1 - i] * g);
        s.r[s.size() - 1 - i] = static_cast<float>(s.r[s.size() - 1 - i] * g);
    }
}

Stereo Coin() {
    // Two struck notes a fourth apart (B5, E6), a glint of noise on each, a short room.
    Stereo s;
    Tick(s, 0.0, 0.0, 6000.0, 0.5, 3);
    Layer(s, 0.0, 0.35, 0.0, [](double t) { return 0.6 * Chime(MidiHz(83), t, t < 0.07 ? 0.12 : 0.04); });
    Tick(s, 0.07, 0.0, 8000.0, 0.4, 5);
    Layer(s, 0.07, 1.2, 0.0, [](double t) { return 0.7 * Chime(MidiHz(88), t, 0.3); });
    Room(s, 0.25, 0.4);
    return s;
}

Stereo SpeedUp() {
    // A noise hit, a climbing filtered saw over an octave sub, a rush of air falling away.
    Stereo s;
    Tick(s, 0.0, 0.0, 3000.0, 0.8, 7);
    double phase = 0.0;
    double sub = 0.0;
    Svf filter;
    Layer(s, 0.0, 0.5, 0.0, [&](double t) {
        const double u = t / 0.5;
        const double hz = 180.0 * std::pow(2.0, 2.2 * u);
        phase += hz / kRate;
        sub += 0.5 * hz / kRate;
        const double x =
            filter
                .Run(0.5 * Osc(Wave::Saw, phase, hz) + 0.5 * Osc(Wave::Saw, phase * 1.007, hz * 1.007),
                     600.0 + 6000.0 * u, 1.4)
                .low;
        return (0.5 * x + 0.3 * std::sin(kTau * sub)) * std::sin(std::numbers::pi * std::min(1.0, u * 1.1));
    });
    Noise noise(9);
    Svf band;
    Layer(s, 0.1, 0.6, 0.0, [&](double t) {
        return 0.5 * band.Run(noise.Next(), 1500.0 + 4000.0 * std::exp(-t / 0.2), 1.2).band *
               std::exp(-t / 0.18) * std::min(1.0, t / 0.05);
    });
    Room(s, 0.2, 0.3);
    return s;
}

Stereo Shield() {
    // A bright major arpeggio of chimes over a swelling detuned chord: a bubble closing round the ball.
    Stereo s(Frames(0.9));
    static constexpr int kNotes[] = {72, 76, 79, 84, 88};
    for (int k = 0; k < 5; ++k) {
        const double pan = -0.5 + 0.25 * k;
        Layer(s, 0.05 * k, 1.4, pan, [&](double t) { return 0.35 * Chime(MidiHz(kNotes[k]), t, 0.35); });
    }
    for (int note : {60, 64, 67}) {
        double p1 = 0.0;
        double p2 = 0.0;
        Svf f1;
        Svf f2;
        const double hz = MidiHz(note);
        Layer(s, 0.0, 0.9, -0.6, [&](double t) {
            p1 += hz * 0.995 / kRate;
            return 0.12 * f1.Run(Osc(Wave::Saw, p1, hz), 800.0 + 3000.0 * t, 0.8).low *
                   std::sin(std::numbers::pi * t / 0.9);
        });
        Layer(s, 0.0, 0.9, 0.6, [&](double t) {
            p2 += hz * 1.005 / kRate;
            return 0.12 * f2.Run(Osc(Wave::Saw, p2, hz), 800.0 + 3000.0 * t, 0.8).low *
                   std::sin(std::numbers::pi * t / 0.9);
        });
    }
    Room(s, 0.35, 0.6);
    return s;
}

Stereo Crash() {
    // A thump with a falling pitch and a crack of noise, a crunch of band-passed noise, then
    // scattered debris rattling away and a room.
    Stereo s;
    Tick(s, 0.0, 0.0, 2500.0, 1.0, 13);
    double phase = 0.0;
    Layer(s, 0.0, 0.8, 0.0, [&](double t) {
        phase += (45.0 + 140.0 * std::exp(-t / 0.04)) / kRate;
        return 0.9 * std::sin(kTau * phase) * std::exp(-t / 0.15);
    });
    Noise noise(17);
    Svf crunch;
    Layer(s, 0.0, 0.45, 0.0, [&](double t) {
        return 0.8 * crunch.Run(noise.Next(), 900.0 + 1500.0 * std::exp(-t / 0.05), 0.8).band *
               std::exp(-t / 0.08);
    });
    Noise scatter(19);
    for (int k = 0; k < 9; ++k) {
        const double at = 0.06 + 0.5 * scatter.Unit() * scatter.Unit();
        const double pan = 0.7 * scatter.Next();
        const double hz = 1800.0 + 2500.0 * scatter.Unit();
        const double level = 0.35 * (1.0 - at);
        Layer(s, at, 0.06, pan, [&](double t) {
            return level * std::sin(kTau * hz * t) * std::exp(-t / 0.012) +
                   level * 0.5 * scatter.Next() * std::exp(-t / 0.006);
        });
    }
    Room(s, 0.3, 0.7);
    return s;
}

Stereo Jump() {
    // A springy boing: a tick, then a triangle that bends up and back with a wobble.
    Stereo s;
    Tick(s, 0.0, 0.0, 1800.0, 0.5, 23);
    double phase = 0.0;
    Layer(s, 0.0, 0.42, 0.0, [&](double t) {
        const double u = t / 0.42;
        const double hz =
            220.0 * std::pow(2.0, 1.1 * std::sin(std::numbers::pi * u) + 0.08 * std::sin(kTau * 16.0 * t));
        phase += hz / kRate;
        return 0.6 * (Osc(Wave::Triangle, phase, hz) + 0.3 * std::sin(kTau * 2.0 * phase)) *
               std::exp(-t / 0.2) * std::min(1.0, t / 0.004);
    });
    Room(s, 0.15, 0.3);
    return s;
}

// Brass: saws through a low pass that opens with the note's attack.
void Brass(Stereo& s, double at, double seconds, int note, double pan, double level) {
    const double hz = MidiHz(note);
    double p1 = 0.0;
    double p2 = 0.3;
    Svf filter;
    Layer(s, at, seconds + 0.25, pan, [&, hz, seconds, level](double t) {
        p1 += hz / kRate;
        p2 += hz * 1.004 / kRate;
        const double x = 0.5 * Osc(Wave::Saw, p1, hz) + 0.5 * Osc(Wave::Saw, p2, hz);
        const double cutoff = 500.0 + 3.0 * hz * std::min(1.0, t / 0.04) + 1500.0 * std::exp(-t / 0.1);
        return level * filter.Run(x, cutoff, 0.8).low * Adsr(t, seconds, 0.02, 0.2, 0.75, 0.08);
    });
}

Stereo Fanfare() {
    // Four quick brass notes climbing to a held major chord, timpani under the last, a bell on top.
    Stereo s(Frames(1.6));
    static constexpr int kRun[] = {67, 72, 76};
    for (int k = 0; k < 3; ++k) {
        Brass(s, 0.12 * k, 0.1, kRun[k], -0.2 + 0.2 * k, 0.45);
    }
    for (int note : {72, 76, 79, 84}) {
        Brass(s, 0.36, 0.9, note, (note - 78) / 12.0, 0.3);
    }
    double phase = 0.0;
    Layer(s, 0.36, 1.4, 0.0, [&](double t) {
        phase += (70.0 + 30.0 * std::exp(-t / 0.05)) / kRate;
        return 0.6 * std::sin(kTau * phase) * std::exp(-t / 0.3);
    });
    Layer(s, 0.36, 2.4, 0.3, [](double t) { return 0.3 * Chime(MidiHz(96), t, 0.6); });
    Room(s, 0.35, 0.9);
    return s;
}

Stereo GoldRain() {
    // Coins pouring: many small chimes on the notes of a major chord, each in its own place.
    Stereo s(Frames(1.2));
    Noise random(29);
    static constexpr int kNotes[] = {79, 83, 86, 88, 91, 95};
    for (int k = 0; k < 22; ++k) {
        const double at = 0.045 * k + 0.01 * random.Next();
        const int note = kNotes[static_cast<size_t>(random.Unit() * 6.0)];
        const double pan = 0.8 * random.Next();
        const double level = 0.35 * (1.0 - 0.5 * k / 22.0);
        Tick(s, std::max(0.0, at), pan, 7000.0, 0.2 * level / 0.35, 31u + static_cast<std::uint32_t>(k));
        Layer(s, std::max(0.0, at), 0.6, pan, [&](double t) { return level * Chime(MidiHz(note), t, 0.12); });
    }
    Room(s, 0.3, 0.5);
    return s;
}

Stereo Pop() {
    // A round pop: a sine that drops fast, a breath of noise before it.
    Stereo s;
    Noise noise(37);
    Svf f;
    Layer(s, 0.0, 0.02, 0.0,
          [&](double t) { return 0.3 * f.Run(noise.Next(), 2000.0, 1.0).band * std::exp(-t / 0.004); });
    double phase = 0.0;
    Layer(s, 0.004, 0.16, 0.0, [&](double t) {
        phase += (380.0 + 900.0 * std::exp(-t / 0.015)) / kRate;
        return 0.7 * std::sin(kTau * phase) * std::exp(-t / 0.04) * std::min(1.0, t / 0.002);
    });
    Room(s, 0.12, 0.2);
    return s;
}

Stereo Shoot() {
    // The finishing shot: a swoosh that rises and crosses the field, a thump where it lands.
    Stereo s(Frames(0.75));
    Noise noise(41);
    Svf band;
    const size_t n = Frames(0.5);
    for (size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n);
        const double v = 0.8 * band.Run(noise.Next(), 400.0 + 3000.0 * u * u, 1.5).band *
                         std::sin(std::numbers::pi * std::min(1.0, u / 0.9));
        s.Add(i, v, -0.6 + 1.2 * u);
    }
    double phase = 0.0;
    Tick(s, 0.46, 0.3, 2000.0, 0.7, 43);
    Layer(s, 0.46, 0.35, 0.3, [&](double t) {
        phase += (55.0 + 80.0 * std::exp(-t / 0.03)) / kRate;
        return 0.9 * std::sin(kTau * phase) * std::exp(-t / 0.1);
    });
    Room(s, 0.25, 0.5);
    return s;
}

Stereo Reward() {
    // Three bright chimes climbing a major triad, a sparkle of high ticks on the last.
    Stereo s(Frames(0.9));
    static constexpr int kNotes[] = {79, 84, 88};
    for (int k = 0; k < 3; ++k) {
        Tick(s, 0.1 * k, 0.0, 7000.0, 0.3, 47u + static_cast<std::uint32_t>(k));
        Layer(s, 0.1 * k, k == 2 ? 1.8 : 0.8, 0.0,
              [&](double t) { return 0.5 * Chime(MidiHz(kNotes[k]), t, k == 2 ? 0.5 : 0.2); });
    }
    Noise random(53);
    for (int k = 0; k < 6; ++k) {
        const double at = 0.22 + 0.06 * k;
        const double hz = MidiHz(100 + static_cast<int>(random.Unit() * 7));
        Layer(s, at, 0.12, 0.0,
              [&](double t) { return 0.12 * std::sin(kTau * hz * t) * std::exp(-t / 0.03); });
    }
    Room(s, 0.3, 0.6);
    return s;
}

Stereo Click() {
    // A button: a short filtered tick and a tiny sine knock.
    Stereo s;
    Tick(s, 0.0, 0.0, 3500.0, 0.7, 59);
    Layer(s, 0.0, 0.05, 0.0, [](double t) {
        return 0.5 * std::sin(kTau * 1250.0 * t) * std::exp(-t / 0.008) * std::min(1.0, t / 0.0005);
    });
    EndFade(s);
    return s;
}

Stereo Whoosh() {
    // A box flying in: band-passed noise sweeping up and across, left to right.
    Stereo s(Frames(0.5));
    Noise noise(61);
    Svf band;
    const size_t n = s.size();
    for (size_t i = 0; i < n; ++i) {
        const double u = static_cast<double>(i) / static_cast<double>(n);
        const double v = 0.9 * band.Run(noise.Next(), 500.0 + 2500.0 * u, 1.2).band *
                         std::pow(std::sin(std::numbers::pi * u), 1.5);
        s.Add(i, v, -0.7 + 1.4 * u);
    }
    Room(s, 0.1, 0.2);
    return s;
}

Stereo GetItem() {
    // A prize in hand: a rising arpeggio of pluck and chime, ending on a ringing chord.
    Stereo s(Frames(1.0));
    static constexpr int kNotes[] = {72, 76, 79, 84};
    for (int k = 0; k < 4; ++k) {
        Tick(s, 0.075 * k, 0.0, 5000.0, 0.25, 67u + static_cast<std::uint32_t>(k));
        const double decay = k == 3 ? 0.6 : 0.15;
        Layer(s, 0.075 * k, 1.8, (k - 1.5) * 0.2,
              [&](double t) { return 0.45 * Chime(MidiHz(kNotes[k]), t, decay); });
    }
    for (int note : {60, 64, 67}) {
        Brass(s, 0.225, 0.5, note, 0.0, 0.12);
    }
    Room(s, 0.3, 0.6);
    return s;
}

Stereo WheelRoll() {
    // The prize wheel spinning down: ratchet ticks that come further apart, circling the field.
    Stereo s(Frames(2.0));
    double t = 0.0;
    double gap = 0.045;
    std::uint32_t seed = 71;
    int k = 0;
    while (t < 1.85) {
        const double pan = 0.5 * std::sin(kTau * t * 0.8);
        Tick(s, t, pan, 4200.0, 0.6, seed++);
        Layer(s, t, 0.03, pan,
              [](double u) { return 0.35 * std::sin(kTau * 2100.0 * u) * std::exp(-u / 0.005); });
        t += gap;
        gap *= 1.045;
        ++k;
    }
    Room(s, 0.12, 0.2);
    return s;
}

Stereo WheelStop() {
    // The wheel's stop: a clack, then a bright ding on a fifth ringing out.
    Stereo s;
    Tick(s, 0.0, 0.0, 2500.0, 0.8, 79);
    Layer(s, 0.01, 2.2, 0.0,
          [](double t) { return 0.5 * Chime(MidiHz(84), t, 0.5) + 0.35 * Chime(MidiHz(91), t, 0.45); });
    Room(s, 0.3, 0.6);
    return s;
}

Stereo Fireworks() {
    // Rockets: a rising whistle, then a burst of crackle, three of them spread across the field.
    Stereo s(Frames(1.8));
    Noise random(83);
    const double at[] = {0.0, 0.35, 0.7};
    const double pans[] = {-0.6, 0.5, -0.1};
    for (int k = 0; k < 3; ++k) {
        double phase = 0.0;
        Layer(s, at[k], 0.3, pans[k], [&](double t) {
            const double hz = 1200.0 + 1800.0 * t / 0.3;
            phase += hz / kRate;
            return 0.12 * std::sin(kTau * phase) * std::sin(std::numbers::pi * t / 0.3);
        });
        double boom = 0.0;
        Layer(s, at[k] + 0.3, 0.3, pans[k], [&](double t) {
            boom += (60.0 + 60.0 * std::exp(-t / 0.03)) / kRate;
            return 0.6 * std::sin(kTau * boom) * std::exp(-t / 0.09);
        });
        for (int c = 0; c < 14; ++c) {
            const double when = at[k] + 0.3 + 0.7 * random.Unit() * random.Unit();
            const double pan = std::clamp(pans[k] + 0.4 * random.Next(), -1.0, 1.0);
            Tick(s, when, pan, 3000.0 + 4000.0 * random.Unit(), 0.5,
                 89u + static_cast<std::uint32_t>(k * 20 + c));
        }
    }
    Room(s, 0.35, 0.8);
    return s;
}

Stereo Beep(int note, double seconds, bool chord) {
    // The countdown: a clean square beep (band-limited) with a tick, a short room.
    Stereo s;
    Tick(s, 0.0, 0.0, 4000.0, 0.3, 97);
    const double hz = MidiHz(note);
    double p = 0.0;
    double q = 0.0;
    Svf filter;
    Layer(s, 0.0, seconds, 0.0, [&](double t) {
        p += hz / kRate;
        q += hz * 1.5 / kRate;
        double x = Osc(Wave::Square, p, hz);
        if (chord) {
            x = 0.6 * x + 0.5 * Osc(Wave::Square, q, hz * 1.5);
        }
        return 0.4 * filter.Run(x, 5000.0, 0.7).low * Adsr(t, seconds - 0.04, 0.003, 0.2, 0.8, 0.015);
    });
    Room(s, 0.2, 0.3);
    return s;
}

} // namespace

double RoleTarget(Role role) {
    switch (role) {
    case Role::Interface:
        return -22.0;
    case Role::Pickup:
        return -19.0;
    case Role::Action:
        return -18.0;
    case Role::Impact:
    case Role::Celebration:
        return -16.0;
    }
    return -18.0;
}

const char* RoleName(Role role) {
    switch (role) {
    case Role::Interface:
        return "interface";
    case Role::Pickup:
        return "pickup";
    case Role::Action:
        return "action";
    case Role::Impact:
        return "impact";
    case Role::Celebration:
        return "celebration";
    }
    return "";
}

std::vector<Effect> MakeEffects() {
    std::vector<Effect> all;
    auto add = [&](const char* name, Role role, bool mono, Stereo sound) {
        EndFade(sound);
        all.push_back({name, role, mono, std::move(sound)});
    };
    add("Coin", Role::Pickup, true, Coin());
    add("Crash", Role::Impact, false, Crash());
    add("Whoosh", Role::Interface, false, Whoosh());
    add("Click", Role::Interface, true, Click());
    add("Fireworks", Role::Celebration, false, Fireworks());
    add("Countdown", Role::Action, true, Beep(69, 0.22, false));
    add("CountdownGo", Role::Action, true, Beep(81, 0.5, true));
    add("GetItem", Role::Pickup, false, GetItem());
    add("WheelRoll", Role::Action, false, WheelRoll());
    add("WheelStop", Role::Action, true, WheelStop());
    add("SpeedUp", Role::Action, true, SpeedUp());
    add("Shield", Role::Pickup, false, Shield());
    add("Jump", Role::Action, true, Jump());
    add("Fanfare", Role::Celebration, false, Fanfare());
    add("GoldRain", Role::Pickup, false, GoldRain());
    add("Pop", Role::Interface, true, Pop());
    add("Shoot", Role::Action, false, Shoot());
    add("Reward", Role::Pickup, true, Reward());
    return all;
}

} // namespace sound
