#pragma once
// The game's one source of randomness. Every random choice (segment picks, gold rows, wheel sectors,
// AI behaviour) draws from it, so the same seed and the same inputs give the same race, byte for
// byte, whatever compiler or standard library built the game.
//
// The generator is std::mt19937_64, whose output the standard fixes; the mapping to ranges is our
// own because the standard distributions differ between libraries.

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    // The seed of the game-wide source until someone reseeds it; fixed so that tests and tools are
    // repeatable. The game itself reseeds from the wall clock at start.
    static constexpr uint64_t kDefaultSeed = 20240101;

    explicit Random(uint64_t seed);

    void Seed(uint64_t seed);

    // Uniform integer in [a, b); a when b <= a.
    int Range(int a, int b);
    // Uniform float in [a, b], both ends included (either order of a and b).
    float Range(float a, float b);
    // Uniform float in [0, 1], both ends included.
    float Value();

    // The next raw 64 bits of the generator.
    uint64_t Next() { return engine_(); }

    // The one game-wide source; like all game logic, used from the main thread only.
    static Random& Global();
    // The source of presentation choices that must not shift the game's own draws (the try-out
    // offers of the race screen): seeded with the global source, from the same seed, so the same
    // seed still gives the same run, and a screen added to a scene leaves its race as it was.
    static Random& Ui();
    // Seeds both sources.
    static void SeedGlobal(uint64_t seed);

private:
    static constexpr uint64_t kUiSalt = 0x9e3779b97f4a7c15ULL;
    std::mt19937_64 engine_;
};

} // namespace engine
