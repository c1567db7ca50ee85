// Random: the program's one generator. The game never seeds it; tests and tools may.
#pragma once

#include <cstdint>
#include <random>

namespace tt {

class Random {
  public:
    Random();
    void Seed(std::uint64_t seed);  // tests, tools and the autopilot only

    int Range(int a, int b);                     // [a, b); returns a when b <= a
    float Range(float a, float b);               // [a, b], both ends possible
    float Value() { return Range(0.0f, 1.0f); }  // [0, 1]

    // Range(float) draws one of UNIT_STEPS + 1 equally likely steps and maps it onto [a, b];
    // step 0 gives exactly a and step UNIT_STEPS exactly b.
    static constexpr std::uint32_t UNIT_STEPS = 1u << 24;
    static float MapStep(float a, float b, std::uint32_t step);

  private:
    std::mt19937_64 engine_;
};

}  // namespace tt
