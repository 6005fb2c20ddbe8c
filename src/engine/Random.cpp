#include "engine/Random.h"

#include <algorithm>

namespace engine {

Random::Random(uint64_t seed) : engine_(seed) {}

void Random::Seed(uint64_t seed) {
    engine_.seed(seed);
}

int Random::Range(int a, int b) {
    if (b <= a) {
        return a;
    }
    const auto span = static_cast<uint64_t>(static_cast<int64_t>(b) - static_cast<int64_t>(a));
    // Draws below the threshold would make the low residues more likely than the high ones; throwing
    // them away leaves a count of draws that is a whole multiple of the span.
    const uint64_t threshold = (0 - span) % span;
    uint64_t r = engine_();
    while (r < threshold) {
        r = engine_();
    }
    return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(r % span));
}

float Random::Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    constexpr auto kMax = static_cast<double>((uint64_t{1} << 24) - 1);
    return static_cast<float>(static_cast<double>(engine_() >> 40) / kMax);
}

float Random::Range(float a, float b) {
    const double t = Value();
    const auto value = static_cast<float>(static_cast<double>(a) + (static_cast<double>(b) - a) * t);
    // Rounding to float must not step outside the range.
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

Random& Random::Global() {
    static Random global(kDefaultSeed);
    return global;
}

Random& Random::Ui() {
    static Random ui(kDefaultSeed ^ kUiSalt);
    return ui;
}

void Random::SeedGlobal(uint64_t seed) {
    Global().Seed(seed);
    Ui().Seed(seed ^ kUiSalt);
}

} // namespace engine
