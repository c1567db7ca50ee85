// AnimationCurve: a response curve through keys with cubic Hermite segments, like the curves
// of common game engines. Outside the keys it holds the end values.
#pragma once

#include <vector>

namespace tt {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time on construction
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    float Evaluate(float time) const;  // 0 for a curve without keys
    const std::vector<Keyframe>& keys() const { return keys_; }

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace tt
