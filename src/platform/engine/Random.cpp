#include "platform/engine/Random.h"

namespace tt {

Random::Random() : engine_(std::random_device{}()) {}

void Random::Seed(std::uint64_t seed) {
    engine_.seed(seed);
}

int Random::Range(int a, int b) {
    if (b <= a) return a;
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(engine_);
}

float Random::Range(float a, float b) {
    // 2^24 + 1 equally likely steps from 0 to 1 inclusive, so both ends can come up.
    constexpr std::uint32_t STEPS = 1u << 24;
    std::uniform_int_distribution<std::uint32_t> d(0, STEPS);
    float u = static_cast<float>(d(engine_)) / static_cast<float>(STEPS);
    return a + (b - a) * u;
}

}  // namespace tt
