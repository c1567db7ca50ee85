/*
 * Derives the signed gear ratio, the full-throttle torque and the wheelbase from a car's numbers,
 * changing none of them.
 */
#include "platform/vehicle/CarSetup.h"

#include <algorithm>
#include <cmath>

namespace tt {

float CarSetup::GearRatio(int g) const {
    if (g == Gear::REVERSE) return -reverseRatio;
    // Neutral and gears the car lacks both give 0.
    if (g < Gear::FIRST || g > topGear()) return 0.0f;
    return forwardRatios[g - Gear::FIRST];
}

float CarSetup::Torque(float rpm) const {
    if (torqueCurve.empty()) return 0.0f;
    if (rpm <= torqueCurve.front().rpm) return torqueCurve.front().torque;
    for (std::size_t i = 1; i < torqueCurve.size(); ++i) {
        const TorquePoint& a = torqueCurve[i - 1];
        const TorquePoint& b = torqueCurve[i];
        if (rpm <= b.rpm) {
            float t = (b.rpm > a.rpm) ? (rpm - a.rpm) / (b.rpm - a.rpm) : 1.0f;
            // Points must rise in rpm. By default 2000 rpm lies midway between 88 and 98, giving
            // 93.
            return a.torque + (b.torque - a.torque) * t;
        }
    }
    return torqueCurve.back().torque;
}

float CarSetup::Wheelbase() const {
    float steered = 0.0f, fixed = 0.0f;
    int nSteered = 0, nFixed = 0;
    for (const WheelSetup& w : wheels) {
        (w.steered ? steered : fixed) += w.position.z;
        ++(w.steered ? nSteered : nFixed);
    }
    if (nSteered == 0 || nFixed == 0) return 0.0f;
    // Averages each group's z: the defaults give |1.25 + 1.20| = 2.45 m.
    return std::abs(steered / nSteered - fixed / nFixed);
}

}  // namespace tt
