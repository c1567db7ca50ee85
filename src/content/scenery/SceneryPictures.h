// Pictures of the roadside scenery, drawn in code once at start: the five panoramas, the
// adverts, the gate banners, the window looks and the lamp's pool of light.
// Rows run top to bottom; pixels are RGBA, 8 bits each.
#pragma once

#include <cstdint>
#include <vector>

namespace tt::scenery {

struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4, first row at the top
};

// The panorama of levels 2..6 by entry 0..4: Feodosia's bay, the Sudak fortress hills, the
// Alushta mountains, Yalta's amphitheatre of hills, the Sevastopol coast. Clear above the
// skyline; tiles left to right so that two copies side by side meet without a seam. The
// horizon lies HORIZON_ROW rows above the bottom edge.
constexpr int PANORAMA_COUNT = 5;
constexpr int PANORAMA_WIDTH = 1024, PANORAMA_HEIGHT = 256;
constexpr int PANORAMA_HORIZON_ROW = 64;
Picture MakePanorama(int entry);

constexpr int ADVERT_COUNT = 4;
Picture MakeAdvert(int index);  // the face of a billboard

// The gate's atlas: the banner in the top half (start: chequered with "START", checkpoint:
// red and white with "CHECKPOINT"), plain paint in the bottom half for the posts.
Picture MakeGate(int kind);

Picture MakeWindowDark();
Picture MakeWindowLit();
Picture MakeLightPool();  // a soft round pool, brightest in the middle, clear at the rim
Picture MakeLampGlow();   // the lamp's bright core with a halo
// A soft contact shadow: black, darkest in the middle and clear at the rim. Squareness 2 is
// round (trees, posts); larger values give a rounded rectangle (cars).
Picture MakeContactShadow(float squareness);

}  // namespace tt::scenery
