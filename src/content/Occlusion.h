// Ambient occlusion baked into the vertex colours of the made meshes: near a surface that
// shuts out part of the sky (the ground under a wall, an eave over it, the floor and the
// glass around a cabin) less light reaches, most where the two meet. Vertex colours cost
// nothing per pixel, so this is the one shading the far pieces and the cockpit both afford.
#pragma once

#include <algorithm>

namespace tt {

// The light that reaches a point `distance` from the shutting surface: `least` where they
// meet, easing up to 1 at `reach` and beyond.
inline float OcclusionRamp(float distance, float reach, float least) {
    const float t = std::clamp(distance / reach, 0.0f, 1.0f);
    return least + (1.0f - least) * t * (2.0f - t);
}

}  // namespace tt
