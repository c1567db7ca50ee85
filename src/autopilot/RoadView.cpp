#include "autopilot/RoadView.h"

#include <algorithm>
#include <cmath>

#include "autopilot/Tuning.h"
#include "game/data/Constants.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameLevel.h"
#include "platform/physics/Collider.h"

namespace tt {

using namespace AutopilotTuning;

namespace {

// Half the width of a traffic car's body. Every car of a kind is built from one template, so
// the first one measured serves for its kind.
float HalfWidth(const UnitTraffic& car, std::vector<float>& of_kind) {
    if (car.kind < 0 || car.kind >= Constants::Auto::COUNT) return TRAFFIC_HALF_WIDTH;
    if (of_kind.empty()) of_kind.assign(Constants::Auto::COUNT, 0.0f);
    float& half_width = of_kind[car.kind];
    if (half_width <= 0.0f) {
        const BoxCollider* box = car.gameObject().GetComponent<BoxCollider>();
        half_width = box && !box->isTrigger ? box->size.x * 0.5f : TRAFFIC_HALF_WIDTH;
    }
    return half_width;
}

// Acceleration the car can count on at speed v, from its launch: it fades toward top speed.
float CanAccelerate(float launch, float v) {
    return std::max(launch * (1.0f - v / FADE_SPEED), MIN_ACCEL);
}

}  // namespace

void SeeTraffic(const GameLevel& level, std::vector<float>& half_widths,
                std::vector<Obstacle>& seen) {
    seen.clear();
    for (const Ref<UnitTraffic>& ref : level.traffic()) {
        UnitTraffic* car = ref.Get();
        if (!car) continue;
        const Vec3 p = car->transform().position();
        seen.push_back(
            {p.x, p.z, car->size * 0.5f, HalfWidth(*car, half_widths), car->RoadVelocity(), car});
    }
}

float LaneX(int lanes, int lane) {
    return Constants::Level::WIDTH_LANE * (lanes * 0.5f - lane) - Constants::Level::HALF_LANE;
}

LaneView Look(const std::vector<Obstacle>& traffic, float x, float z, float half_width) {
    LaneView v;
    for (const Obstacle& o : traffic) {
        const float band = half_width > 0.0f ? o.half_width + half_width + SIDE_MARGIN : LANE_BAND;
        if (std::fabs(o.x - x) > band) continue;
        const float rear = o.z - o.half, front = o.z + o.half;
        if (front > z - HALF_CAR - BESIDE_REACH && rear < z + HALF_CAR + BESIDE_REACH)
            v.beside = true;
        if (o.z > z) {
            const float gap = rear - (z + HALF_CAR);
            if (gap < v.gap) {
                v.gap = gap;
                v.lead_vz = o.vz;
                v.lead = o.car;
            }
        }
    }
    return v;
}

float Behind(const std::vector<Obstacle>& traffic, float x, float z) {
    float gap = 1e9f;
    for (const Obstacle& o : traffic)
        if (std::fabs(o.x - x) < LANE_BAND && o.z < z)
            gap = std::min(gap, z - HALF_CAR - (o.z + o.half));
    return gap;
}

bool MirrorClear(const std::vector<Obstacle>& traffic, float lane_x, float z, float v) {
    for (const Obstacle& o : traffic) {
        if (std::fabs(o.x - lane_x) > LANE_BAND || o.z > z) continue;
        const float gap = z - HALF_CAR - (o.z + o.half);
        if (gap < MIRROR_GAP + std::max(o.vz - v, 0.0f) * MIRROR_SECONDS) return false;
    }
    return true;
}

float MayDrive(const UnitTraffic& car, float vz) {
    if (car.taskAlarm() != UnitTraffic::TaskAlarm::IDLE) return vz;
    return std::max(vz, car.CruiseRoadVelocity());
}

// Cars follow each other with less room between them than a car needs to merge in, or stand
// behind each other.
const Obstacle* RowFront(const std::vector<Obstacle>& traffic, float x, const UnitTraffic* lead) {
    const Obstacle* front = nullptr;
    for (const Obstacle& o : traffic)
        if (o.car == lead) front = &o;
    while (front) {
        const Obstacle* next = nullptr;
        for (const Obstacle& o : traffic) {
            if (std::fabs(o.x - x) > LANE_BAND || o.z <= front->z) continue;
            // A standing car stays behind a standing one as far as its look ahead reaches.
            const bool stands = front->vz < QUEUE_SPEED && o.vz < QUEUE_SPEED;
            const float joins = stands ? UnitTraffic::LOOK_AHEAD : MERGE_ROOM;
            if (o.z - o.half - (front->z + front->half) > joins) continue;
            if (!next || o.z < next->z) next = &o;
        }
        if (!next) break;
        front = next;
    }
    return front;
}

bool CanPass(const std::vector<Obstacle>& traffic, float x, float z, float v, float v_max,
             float launch, float front_z, float its_v, float seen_z, float margin) {
    const auto in_lane = [&](const Obstacle& o) {
        return std::fabs(o.x - x) <= LANE_BAND && o.z + o.half >= z - HALF_CAR - LANE_BEHIND;
    };
    // When the car being passed moves on, the merge point only moves further on with time
    // and whatever comes toward me only comes closer: what already stops a pass that would
    // take no time stops every pass, and the plan below need not be made.
    if (its_v >= 0.0f) {
        const float merge_soonest = front_z + MERGE_GAP + 2.0f * HALF_CAR;
        if (seen_z >= 0.0f &&
            seen_z - static_cast<float>(GameLevel::DISTANCE_ROAD_) <= merge_soonest)
            return false;
        for (const Obstacle& o : traffic) {
            if (!in_lane(o)) continue;
            const float rear = o.z - o.half;
            if (o.vz < -COMING ? rear + o.vz * margin < merge_soonest
                               : rear < merge_soonest + MERGE_GAP)
                return false;
        }
    }
    // Where and when my rear is MERGE_GAP ahead of its front. Once at v_max the speed stays.
    float t = 0.0f, mine = z - HALF_CAR, end = front_z + MERGE_GAP;
    for (; mine < end; t += PLAN_STEP) {
        if (t > PASS_SECONDS) return false;
        if (v != v_max) v = std::min(v + CanAccelerate(launch, v) * PLAN_STEP, v_max);
        mine += v * PLAN_STEP;
        end += its_v * PLAN_STEP;
    }
    const float merge_z = end + 2.0f * HALF_CAR;  // my front bumper then
    for (const Obstacle& o : traffic) {
        if (!in_lane(o)) continue;
        const float rear = o.z - o.half;
        if (o.vz < -COMING) {
            if (rear + o.vz * (t + margin) - ONCOMING_EXTRA * t < merge_z) return false;
        } else if (rear < merge_z + MERGE_GAP) {
            return false;  // standing or going my way in the lane I would pass in
        }
    }
    // A car laid on the far tile may start anywhere on it (not counted once under way: such
    // a car is met as it comes).
    return seen_z < 0.0f ||
           seen_z - static_cast<float>(GameLevel::DISTANCE_ROAD_) - ONCOMING_SPEED * t > merge_z;
}

}  // namespace tt
