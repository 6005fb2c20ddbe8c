#pragma once
// The sound generator's instruments' parts: band-limited oscillators (wavetables holding only the
// harmonics under the Nyquist limit of the note played), envelopes, a state-variable filter, a
// light stereo reverb, fixed-seed noise, and the stereo buffer everything is mixed into.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound {

constexpr int kRate = 44100;

// Two channels of samples, full scale at 1.0.
struct Stereo {
    std::vector<float> l;
    std::vector<float> r;

    explicit Stereo(size_t frames = 0) : l(frames, 0.0f), r(frames, 0.0f) {}
    size_t size() const { return l.size(); }
    void Resize(size_t frames) {
        l.resize(frames, 0.0f);
        r.resize(frames, 0.0f);
    }
    // Adds a mono sample at `i`, placed by `pan` (-1 left, 0 centre, 1 right) at equal power.
    void Add(size_t i, double v, double pan);
    // Adds `other` from frame `at`, scaled; what runs past the end is dropped.
    void Mix(const Stereo& other, size_t at, double gain = 1.0);
    void Scale(double gain);
    std::vector<float> Interleaved() const;
};

// A small xorshift generator: the same noise on every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 2463534242u) : state_(seed == 0 ? 1 : seed) {}
    // Uniform in [-1, 1].
    double Next();
    // Uniform in [0, 1).
    double Unit();

private:
    std::uint32_t state_;
};

enum class Wave { Saw, Square, Triangle };

// The waveform at `phase` (cycles, any real) for a note of `hz`: a table holding only the harmonics
// under 0.45 of the sample rate for that frequency.
double Osc(Wave wave, double phase, double hz);

// A state-variable filter (trapezoidal integration: stable under fast cutoff changes).
class Svf {
public:
    struct Out {
        double low, band, high;
    };
    Out Run(double x, double cutoffHz, double q);

private:
    double ic1_ = 0.0;
    double ic2_ = 0.0;
};

// Attack (linear), decay to `sustain` and release (exponential, time constants in seconds): the
// level at `t` seconds after the note started, for a note held `held` seconds.
double Adsr(double t, double held, double attack, double decay, double sustain, double release);

// A light room: eight damped combs and four all-passes a side (Schroeder/Moorer), the right side's
// lines a little longer than the left's.
class Reverb {
public:
    explicit Reverb(double roomSize = 0.78, double damping = 0.35);
    // Runs `send` through the room and adds the result to `out`, scaled by `wet`.
    void Process(const Stereo& send, Stereo& out, double wet);

private:
    struct Comb {
        std::vector<float> line;
        size_t at = 0;
        float store = 0.0f;
    };
    struct AllPass {
        std::vector<float> line;
        size_t at = 0;
    };
    std::vector<Comb> combs_[2];
    std::vector<AllPass> allPasses_[2];
    double feedback_;
    double damping_;
};

double MidiHz(double note);

} // namespace sound
