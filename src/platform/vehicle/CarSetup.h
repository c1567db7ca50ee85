// CarSetup: the numbers that make one car model, filled by content per car.
//
// Car frame: x right, y up, z forward, origin at the object's origin. The defaults are a small
// rear-driven saloon (about 1050 kg, 75 hp): 0-100 km/h in about 15 s, about 150 km/h top.
#pragma once

#include <array>
#include <vector>

#include "platform/engine/Math.h"

namespace tt {

// Gear numbering of the whole game: 0 reverse, 1 neutral, 2 first ... 7 sixth.
namespace Gear {
inline constexpr int REVERSE = 0;
inline constexpr int NEUTRAL = 1;
inline constexpr int FIRST = 2;
inline constexpr int MAX_FORWARD = 6;
}  // namespace Gear

struct WheelSetup {
    Vec3 position{0.0f};  // top of the suspension strut, car frame
    bool steered = false;
    bool driven = false;
    bool handbrake = false;  // held by the handbrake (the rear wheels)
    bool front = false;      // takes the front share of the brakes
};

struct TorquePoint {
    float rpm;
    float torque;  // N·m at full throttle
};

struct CarSetup {
    // [SECTION] Body
    float mass = 1050.0f;                  // kg
    Vec3 centerOfMass{0.0f, 0.50f, 0.1f};  // car frame
    float dragArea = 0.51f;                // ½·ρ·Cd·A, N per (m/s)²
    float rollingResistance = 0.015f;      // fraction of weight

    // [SECTION] Wheels and suspension (Bullet raycast vehicle)
    std::array<WheelSetup, 4> wheels{{
        {{-0.70f, 0.50f, 1.25f}, true, false, false, true},   // front left
        {{0.70f, 0.50f, 1.25f}, true, false, false, true},    // front right
        {{-0.70f, 0.50f, -1.20f}, false, true, true, false},  // rear left
        {{0.70f, 0.50f, -1.20f}, false, true, true, false},   // rear right
    }};
    float wheelRadius = 0.29f;
    float suspensionRestLength = 0.30f;
    float suspensionTravel = 0.18f;     // metres either way from rest
    float suspensionStiffness = 30.0f;  // per unit of car mass (Bullet convention)
    float dampingCompression = 2.6f;
    float dampingRelaxation = 4.0f;
    float tyreFriction = 1.2f;        // friction slip of the tyres
    float handbrakeFriction = 0.55f;  // of the handbraked wheels while it is pulled
    float rollInfluence = 0.35f;      // 1 is full roll torque from cornering

    // [SECTION] Engine
    float idleRpm = 850.0f;
    float redLineRpm = 5800.0f;  // fuel cut
    float launchRpm = 2400.0f;   // clutch slip holds the engine here at full throttle
    std::vector<TorquePoint> torqueCurve{{800, 70},  {1500, 88}, {2500, 98}, {3400, 103},
                                         {4500, 98}, {5400, 88}, {6000, 76}};
    float engineBrakeTorque = 35.0f;  // N·m dragged at the red line with the throttle shut
    float engineLag = 0.12f;          // seconds for free revs to follow the pedal

    // [SECTION] Gearbox
    float reverseRatio = 3.53f;
    std::vector<float> forwardRatios{3.67f, 2.10f, 1.36f, 1.00f, 0.82f};
    float finalDrive = 4.10f;
    float efficiency = 0.90f;
    float shiftTime = 0.25f;  // seconds of cut drive per shift
    bool usesHShifter = false;
    int startGear = Gear::FIRST;

    // [SECTION] Brakes and steering
    float brakeTorqueFront = 1100.0f;  // N·m per wheel
    float brakeTorqueRear = 500.0f;
    float handbrakeTorque = 1800.0f;  // per handbraked wheel
    bool abs = true;
    float absShareFront = 0.9f;    // ABS holds each brake to this share of its tyre's grip; the
    float absShareRear = 0.5f;     // rear keeps most of its grip for cornering, so no spin
    float steerLock = 35.0f;       // degrees at standstill
    float steerLockHigh = 7.0f;    // degrees at steerLockSpeed and above
    float steerLockSpeed = 33.0f;  // m/s
    float steerRate = 3.0f;        // full lock changes per second (a stick)
    // At speed full lock asks for no more cornering than this, m/s², about the tyres' grip.
    float steerGrip = 8.0f;
    // A key or button is on or off, so the car eases it in: a held key turns the wheel at
    // keySteerRate full locks per second to a lock that asks for keySteerGrip m/s² of
    // cornering, and a released one returns to the centre at keyReturnRate.
    float keySteerGrip = 4.0f;
    float keySteerRate = 2.0f;
    float keyReturnRate = 4.0f;

    int forwardGears() const { return static_cast<int>(forwardRatios.size()); }
    int topGear() const { return Gear::FIRST + forwardGears() - 1; }
    bool IsGear(int g) const { return g >= Gear::REVERSE && g <= topGear(); }
    // Gearbox ratio of a gear, signed (reverse negative, neutral 0).
    float GearRatio(int g) const;
    float Torque(float rpm) const;  // full-throttle torque from the curve
    float Wheelbase() const;        // metres between the steered and the other wheels
};

}  // namespace tt
