/*
 * Turns notes into sound sample by sample and renders the drum hits in advance. PlayNote picks a
 * voice by name; the voice adds its sound to the dry and send buses, so overlapping notes sum.
 * Voices hold phases, filters and noise as locals that advance with each call, so a voice has to
 * run once per frame, in time order, from the note's first frame. Nothing carries over from one
 * note to the next. MakeDrums instead returns buffers with a send share, left for the caller to
 * mix.
 */
#include "Instruments.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace sound {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// Runs `voice(t)` (a mono sample at t seconds into the note) for `seconds`, into both buses.
template <typename Voice>
void Render(const Note& n, double seconds, double gain, double sendLevel, Buses& b, Voice&& voice) {
    const size_t first = Frame(n.start);
    const size_t count = Frame(seconds);
    // Capping the fade at count lets a sound shorter than 10 ms fade over its whole length. With a
    // count of zero the loop never runs, so the zero fade is never divided by.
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
    // The extra half second leaves room for the sound to die away after the note's length.
    Render(n, n.length + 0.5, 0.28, 0.28, b, [&](double t) {
        // Vibrato depth is in semitones. It starts at 0.2 s and its ramp reaches the full 0.18
        // about a third of a second later, so short notes stay steady.
        const double vib = t > 0.2 ? 0.18 * std::sin(kTau * 5.5 * t) * std::min(1.0, (t - 0.2) * 3.0) : 0.0;
        const double f = hz * std::pow(2.0, vib / 12.0);
        // The phase is summed from the current frequency, not computed as f * t, because with a
        // moving f that product would make the phase jump and bend the pitch wrongly.
        p1 += f / kRate;
        p2 += f * 1.0035 / kRate;
        const double x = 0.55 * Osc(Wave::Square, p1, f) + 0.45 * Osc(Wave::Saw, p2, f);
        // At f = 440 the cutoff starts at 900 + 1100 + 3500 = 5500 Hz and settles towards 2000 Hz.
        // The share that follows f keeps high notes from turning dull.
        const double cutoff = 900.0 + 2.5 * f + 3500.0 * std::exp(-t / 0.12);
        return filter.Run(x, cutoff, 0.9).low * Adsr(t, n.length, 0.006, 0.15, 0.65, 0.07);
    });
}

// A soft flute: triangle with a little octave and a breath of band-passed noise.
void Flute(const Note& n, Buses& b) {
    const double hz = MidiHz(n.midi);
    double p = 0.0;
    Svf breath;
    // Seeding from the start time in milliseconds makes a note render alike on each run: a start
    // of 1.5 s gives seed 1507. Flute notes that start in the same millisecond share a seed.
    Noise noise(static_cast<std::uint32_t>(n.start * 1000.0) + 7u);
    Render(n, n.length + 0.6, 0.24, 0.40, b, [&](double t) {
        const double vib = t > 0.15 ? 0.15 * std::sin(kTau * 5.0 * t) * std::min(1.0, (t - 0.15) * 3.0) : 0.0;
        const double f = hz * std::pow(2.0, vib / 12.0);
        p += f / kRate;
        // The octave sine reads the same phase as the triangle, so it stays locked to it through
        // the vibrato.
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
            // Partials near or above half the sample rate would fold back as false low tones, so
            // they are left out.
            if (hz * kRatio[k] < 0.45 * kRate) {
                v += kAmp[k] * std::sin(kTau * hz * kRatio[k] * t) * std::exp(-t / kDecay[k]);
            }
        }
        // The factor is 1 at n.length, so the release joins without a step. By the end of the 1.6
        // s tail it has fallen to about 0.01.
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
    // Starting the second saw at another phase keeps the two sides from beginning in step.
    double p2 = 0.37;
    Svf f1;
    Svf f2;
    const size_t first = Frame(n.start);
    const size_t count = Frame(n.length + 2.5);
    // Render places one mono voice at one pan, so the pad runs its own loop to put a different
    // signal on each side. It uses fixed pans and does not read n.pan.
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        p1 += hz * 0.9954 / kRate;
        p2 += hz * 1.0046 / kRate;
        // The sweep follows song time, not note time, so overlapping pad notes move together. It
        // runs between 900 and 1700 Hz, one cycle in about 6.7 s.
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
        // The sine is added after the filter, so the low end keeps its weight as the cutoff
        // closes.
        const double x = 0.6 * filter.Run(Osc(Wave::Saw, p, hz), cutoff, 1.0).low + 0.5 * std::sin(kTau * p);
        return x * Adsr(t, n.length, 0.004, 0.25, 0.75, 0.03);
    });
}

// A drum hit: a mono voice placed at `pan`, fading over its last 10 ms.
Stereo Mono(double seconds, double pan, const std::function<double(double)>& f) {
    Stereo s(Frame(seconds));
    // The fade is not capped by the length as in Render. The shortest hit made here is 0.132 s, so
    // it touches only the end.
    const auto fade = static_cast<double>(Frame(0.01));
    for (size_t i = 0; i < s.size(); ++i) {
        s.Add(i, f(static_cast<double>(i) / kRate) * std::min(1.0, static_cast<double>(s.size() - i) / fade),
              pan);
    }
    return s;
}

} // namespace

size_t Frame(double seconds) {
    // Negative times clamp to frame 0 before the cast, as converting a negative double to an
    // unsigned type is undefined.
    return static_cast<size_t>(std::max(0.0, std::round(seconds * kRate)));
}

bool PlayNote(const std::string& instrument, const Note& n, Buses& b) {
    if (instrument == "lead") {
        Lead(n, b);
    } else if (instrument == "flute") {
        Flute(n, b);
    } else if (instrument == "bell") {
        Bell(n, b);
    } else if (instrument == "pluck") {
        Pluck(n, b);
    } else if (instrument == "keys") {
        Keys(n, b);
    } else if (instrument == "pad") {
        Pad(n, b);
    } else if (instrument == "bass") {
        Bass(n, b);
    } else {
        // The name must match exactly; on a miss the buses are left untouched.
        return false;
    }
    return true;
}

std::map<std::string, Drum> MakeDrums() {
    std::map<std::string, Drum> kit;
    {
        Noise noise(11);
        Svf click;
        double phase = 0.0;
        // Mono runs the voice to its end before it returns, so the lambda can hold this block's
        // locals by reference.
        kit["kick"].hit = Mono(1.0, 0.0, [&](double t) {
            // The pitch drops from 168 Hz towards 48 Hz, passing about 92 Hz after 30 ms.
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
            // One noise value feeds both filters, so rattle and sizzle are two bands of the same
            // noise.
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
                // Before its start a burst's exponent would be positive and huge: at t = 0 the
                // third would add e^5.5, about 245.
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
        // Six decay times bring the level to about 0.0025 of its start: 0.132 s for the closed
        // hat, 0.54 s for the open one.
        return Mono(decay * 6.0, pan, [&, decay](double t) {
            return 0.22 * high.Run(noise.Next(), 7500.0, 0.8).high * std::exp(-t / decay) *
                   std::min(1.0, t / 0.0008);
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
            // Each side has its own noise and filter, which makes the crash wide; Mono would put
            // one signal on both.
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

} // namespace sound
