// HouseAdverts: the local network's own adverts, drawn in code: a car on the coast road, the
// towns of the route, the achievements' cup. Each is a 16:9 picture; drawing one is plain CPU
// work, done on the network's worker thread while a load waits out its delay.
#pragma once

#include "platform/ui/Picture.h"

namespace tt::house {

inline constexpr int COUNT = 3;
inline constexpr float WIDTH = 320;
inline constexpr float HEIGHT = 180;

// Advert index (any integer; taken modulo COUNT).
Picture Draw(int index);

}  // namespace tt::house
