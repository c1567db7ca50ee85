// The car templates wire every object their components expect, and the six player cars are
// tuned apart.
#include <gtest/gtest.h>

#include <set>

#include "content/cars/Cars.h"
#include "content/controls/SteerCurve.h"
#include "game/vehicles/AxisCarController.h"
#include "game/vehicles/UnitAuto.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/CarSound.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {
namespace {

// Instantiates each of the six player car templates in one shared scene and checks what its
// UnitAuto and Drivetrain point at. The loop also gathers each car's mass and computed top speed
// into sets, and the checks after it count the distinct values to show that the cars differ.
TEST(PlayerCarTemplates, EachCarHasItsCockpitCamerasLightAndPackage) {
    Scene scene;
    scene.AddService<PhysicsWorld>(scene);
    const auto templates = MakePlayerCarTemplates(scene);
    std::set<float> masses, tops;
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind);
        // The cars stand 100 units apart along z, kind 5 at z = 500, because all six stay in the
        // same physics world.
        GameObject& car =
            scene.Instantiate(templates[kind], Vec3(0, 0.8f, 100.0f * kind), IDENTITY_ROTATION);
        UnitAuto* unit = car.GetComponent<UnitAuto>();
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->camera_auto && unit->camera_mirror);
        EXPECT_TRUE(unit->camera_auto->gameObject().CompareTag(MAIN_CAMERA_TAG));
        EXPECT_GT(unit->camera_mirror->depth, unit->camera_auto->depth) << "mirror on top";
        // The car is not rotated, so straight back is -z. A unit vector whose z is below -0.9
        // points within about 26 degrees of that.
        EXPECT_LT(unit->camera_mirror->transform().forward().z, -0.9f) << "looks back";
        ASSERT_TRUE(unit->transform_arrow_rpm && unit->transform_arrow_speed);
        EXPECT_TRUE(unit->material_dashboard && unit->material_arrow && unit->material_interior);
        ASSERT_TRUE(unit->object_light);
        EXPECT_FALSE(unit->object_light->activeSelf());
        EXPECT_NE(unit->object_light->GetComponentInChildren<Light>(true), nullptr);
        // The dials sit in front of the driver's eyes.
        const Vec3 eye = unit->camera_auto->transform().position();
        const Vec3 dial = unit->transform_arrow_speed->position();
        EXPECT_GT(dial.z, eye.z);
        EXPECT_LT(dial.y, eye.y);
        const Vec3 seen = unit->camera_auto->WorldToViewportPoint(dial);
        // A point behind the camera can still project to x and y between 0 and 1, so the depth has
        // to be positive as well.
        EXPECT_GT(seen.z, 0.0f);
        EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1)
            << "dials in view: " << seen.x << ", " << seen.y << " aspect "
            << unit->camera_auto->aspect();
        if (kind == 1) {
            ASSERT_TRUE(unit->object_digit);
            EXPECT_EQ(unit->texture.size(), 8u);
        } else {
            EXPECT_FALSE(unit->object_digit);
        }
        Drivetrain* drivetrain = car.GetComponent<Drivetrain>();
        ASSERT_NE(drivetrain, nullptr);
        EXPECT_NE(car.GetComponent<AxisCarController>(), nullptr);
        EXPECT_NE(car.GetComponent<CarSound>(), nullptr);
        EXPECT_NE(car.GetComponent<Rigidbody>(), nullptr);
        for (const auto& wheel : drivetrain->wheelObjects) EXPECT_TRUE(wheel);
        const CarSetup& s = drivetrain->setup;
        masses.insert(s.mass);
        // Top speed in the top gear at the red line, km/h.
        tops.insert(s.redLineRpm / s.GearRatio(s.topGear()) / s.finalDrive * 2 * 3.14159f *
                    s.wheelRadius / 60.0f * 3.6f);
        EXPECT_EQ(s.startGear, Gear::NEUTRAL) << "the driver puts it in first";
    }
    // A set keeps one entry for each distinct value, so two of the six cars may share a mass.
    EXPECT_GE(masses.size(), 5u);
    // No two cars may share a top speed. As an example of the formula, 6000 rpm through ratios 1
    // and 4 turns a 0.3 m wheel 1500 times a minute, which gives 47.1 m/s or about 170 km/h.
    EXPECT_EQ(tops.size(), 6u);
}

TEST(SteerCurve, RisesFromNothingToFullLockGentlyAtTheCentre) {
    const AnimationCurve curve = MakeSteerCurve();
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
    float last = 0.0f;
    for (int i = 1; i <= 100; ++i) {
        const float x = i / 100.0f, y = curve.Evaluate(x);
        EXPECT_GE(y, last) << x;
        // The curve meets the straight line at x = 1, so the margin absorbs rounding there.
        EXPECT_LE(y, x + 1e-6f) << "never more than linear";
        last = y;
    }
    EXPECT_GT(curve.Evaluate(0.5f), 0.2f) << "tilt alone still turns the car";
}

}  // namespace
}  // namespace tt
