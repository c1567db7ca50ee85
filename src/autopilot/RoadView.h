// RoadView: the road as the autopilot reads it, each frame: the traffic cars as obstacles, what
// is ahead of, beside and behind a place on the road, and whether a pass can be made.
#pragma once

#include <vector>

namespace tt {

class GameLevel;
class UnitTraffic;

struct Obstacle {      // a traffic car as the road is read
    float x, z;        // centre
    float half;        // half its length
    float half_width;  // half its width
    float vz;          // velocity along the road
    UnitTraffic* car;
};

struct LaneView {
    float gap = 1e9f;      // from my front bumper to the nearest thing ahead in the lane
    float lead_vz = 0.0f;  // its velocity along the road
    UnitTraffic* lead = nullptr;
    bool beside = false;  // something alongside me in the lane
};

// The level's traffic this frame into seen. half_widths caches each kind's body half width.
void SeeTraffic(const GameLevel& level, std::vector<float>& half_widths,
                std::vector<Obstacle>& seen);
// Centre line of a lane of a road with `lanes` lanes.
float LaneX(int lanes, int lane);
// What is ahead of and beside a body of half width `half_width` at x (0: a lane's band).
LaneView Look(const std::vector<Obstacle>& traffic, float x, float z, float half_width = 0.0f);
// Free road behind me in the band around x, from my rear bumper.
float Behind(const std::vector<Obstacle>& traffic, float x, float z);
// A lane of my direction can be entered: nothing beside, and what comes up from behind is
// far enough back to slow down for me.
bool MirrorClear(const std::vector<Obstacle>& traffic, float lane_x, float z, float v);
// The speed a car may soon drive at: its cruise, unless it stands with its hazard lights on.
float MayDrive(const UnitTraffic& car, float vz);
// The front car of the row that starts with `lead` in the lane around x.
const Obstacle* RowFront(const std::vector<Obstacle>& traffic, float x, const UnitTraffic* lead);
// A pass of the car whose front is at front_z (moving at its_v) through the lane around x,
// from my car at z going v (at most v_max, gaining `launch` m/s² from standing): whether it
// ends `margin` seconds before anything coming, or anything that may be laid on the far tile
// of the road ending at seen_z (below 0: not counted), can meet me.
bool CanPass(const std::vector<Obstacle>& traffic, float x, float z, float v, float v_max,
             float launch, float front_z, float its_v, float seen_z, float margin);

}  // namespace tt
