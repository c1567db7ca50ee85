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

  private:
    std::mt19937_64 engine_;
};

}  // namespace tt
