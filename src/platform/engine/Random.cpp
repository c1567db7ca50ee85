#include "platform/engine/Random.h"

#include <cmath>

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
    std::uniform_int_distribution<std::uint32_t> d(0, UNIT_STEPS);
    return MapStep(a, b, d(engine_));
}

float Random::MapStep(float a, float b, std::uint32_t step) {
    // std::lerp is exact at both ends; a + (b - a) * 1 can miss b by rounding.
    float u = static_cast<float>(step) / static_cast<float>(UNIT_STEPS);
    return std::lerp(a, b, u);
}

}  // namespace tt
