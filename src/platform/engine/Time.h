// Time: frame time, the fixed physics step and the global time scale.
#pragma once

#include <cstdint>

namespace tt {

struct Time {
    static constexpr float FIXED_DELTA_TIME = 0.02f;  // one physics step of scaled time

    float deltaTime = 0.0f;          // scaled time of this frame (FIXED_DELTA_TIME inside a step)
    float unscaledDeltaTime = 0.0f;  // real time of this frame
    float fixedDeltaTime = FIXED_DELTA_TIME;
    float timeScale = 1.0f;           // 0 stops physics steps and scaled time
    double time = 0.0;                // scaled seconds since the loop began
    double unscaledTime = 0.0;        // real seconds since the loop began
    std::int64_t frameCount = 0;      // frames begun
    std::int64_t fixedStepCount = 0;  // physics steps run
    bool inFixedStep = false;         // true while FixedUpdate and the physics step run
};

}  // namespace tt
