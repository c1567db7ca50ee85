// The steering response curve of the driving controls (ManagerMenu::curve_steer).
#pragma once

#include "platform/engine/AnimationCurve.h"

namespace tt {

// Maps a steering magnitude 0..1 to the magnitude handed to the car: gentle around the centre
// for lane keeping, full lock at 1. Tilt steering reaches about 0.5 (a phone on its side),
// which gives a third of the lock.
AnimationCurve MakeSteerCurve();

}  // namespace tt
