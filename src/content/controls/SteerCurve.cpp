/*
 * Builds a three-key curve through 0, 0.35 at half input, and 1.
 */
#include "content/controls/SteerCurve.h"

namespace tt {

AnimationCurve MakeSteerCurve() {
    return AnimationCurve({
        {0.0f, 0.0f, 0.5f, 0.5f},
        {0.5f, 0.35f, 1.0f, 1.0f},
        {1.0f, 1.0f, 1.8f, 1.8f},
    });
}

}  // namespace tt
