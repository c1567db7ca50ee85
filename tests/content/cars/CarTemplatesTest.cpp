// The car templates wire every object their components expect, and the six player cars are
// tuned apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/cars/CarParts.h"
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

// Runs the same wiring checks on each of the six kinds, then compares the kinds with each other
// after the loop. ASSERT is used where later lines dereference the pointer, EXPECT where the test
// can carry on and report more.
TEST(PlayerCarTemplates, EachCarHasItsCockpitCamerasLightAndPackage) {
    Scene scene;
    scene.AddService<PhysicsWorld>(scene);
    const auto templates = MakePlayerCarTemplates(scene);
    // Sets drop equal values, so their sizes after the loop count how many different masses and
    // top speeds the six cars have.
    std::set<float> masses, tops;
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind);
        // The cars stand 100 m apart along z, unrotated, so world axes match each car's own:
        // larger z is further forward and larger y is higher in the comparisons below.
        GameObject& car =
            scene.Instantiate(templates[kind], Vec3(0, 0.8f, 100.0f * kind), IDENTITY_ROTATION);
        UnitAuto* unit = car.GetComponent<UnitAuto>();
        ASSERT_NE(unit, nullptr);
        EXPECT_TRUE(unit->camera_auto && unit->camera_mirror);
        EXPECT_TRUE(unit->camera_auto->gameObject().CompareTag(MAIN_CAMERA_TAG));
        EXPECT_GT(unit->camera_mirror->depth, unit->camera_auto->depth) << "mirror on top";
        // The car faces +z, so a mirror camera looking straight back has a forward z of -1; the
        // limit of -0.9 leaves about 25 degrees for its tilt.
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
        // Viewport x and y run from 0 to 1 across the picture. The depth in z is checked as well,
        // because a point behind the camera can also project into that range.
        const Vec3 seen = unit->camera_auto->WorldToViewportPoint(dial);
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
    // At most one pair of cars may share a mass, while no two may share a top speed.
    EXPECT_GE(masses.size(), 5u);
    EXPECT_EQ(tops.size(), 6u);
}

// Occlusion baked into the cockpit darkens the trim where it meets the floor and the
// windscreen, keeps every colour in range and leaves the paint outside as it is.
TEST(PlayerCarTemplates, CockpitOcclusionDarkensTheTrimWhereItMeetsFloorAndGlass) {
    Scene scene;
    scene.AddService<PhysicsWorld>(scene);
    const auto templates = MakePlayerCarTemplates(scene);
    // Finds a part by its child name, so these names must match the ones the templates give: the
    // body hangs under the car itself, the other parts under its cockpit.
    const auto mesh_of = [](const Transform& parent, const char* name) -> const Mesh& {
        const Transform* child = parent.Find(name);
        EXPECT_NE(child, nullptr) << name;
        return *child->gameObject().GetComponent<MeshRenderer>()->mesh;
    };
    for (int kind = 0; kind < 6; ++kind) {
        SCOPED_TRACE(::testing::Message() << "kind " << kind);
        GameObject& car =
            scene.Instantiate(templates[kind], Vec3(0, 0.8f, 100.0f * kind), IDENTITY_ROTATION);
        const Transform& cockpit = *car.transform().Find("cockpit");
        const Mesh& body = mesh_of(car.transform(), "body");
        for (const Mesh* mesh :
             {&body, &mesh_of(cockpit, "dashboard"), &mesh_of(cockpit, "dashboard-face"),
              &mesh_of(cockpit, "door-cards")})
            for (const Vertex& v : mesh->vertices())
                for (int c = 0; c < 3; ++c) {
                    ASSERT_GT(v.color[c], 0.0f);
                    ASSERT_LE(v.color[c], 1.0f);
                }
        // Outside paint is picked out by its exact texture coordinate, and its colour must equal
        // white exactly, so the baking may not touch these vertices at all.
        for (const Vertex& v : body.vertices())
            if (v.uv == cars::UV_BODY) {
                ASSERT_EQ(v.color, WHITE) << "paint outside";
            }
        // The dashboard's top: darkest at its far edge under the windscreen.
        float near_z = 1e9f, far_z = -1e9f, near_light = 0, far_light = 1;
        // One pass keeps the colour at the smallest and at the largest z among upward-facing
        // vertices. With 1.0 at z 0.4 and 0.7 at z 0.9, the check below compares 0.7 with 0.9 and
        // passes. The starting lights of 0 and 1 make it fail if no vertex faces up.
        for (const Vertex& v : mesh_of(cockpit, "dashboard").vertices()) {
            if (v.normal.y < 0.9f) continue;
            if (v.position.z < near_z - 1e-4f) near_z = v.position.z, near_light = v.color.r;
            if (v.position.z > far_z + 1e-4f) far_z = v.position.z, far_light = v.color.r;
        }
        EXPECT_LT(far_light, near_light * 0.9f);
        // The door cards at the driver's shoulder: darker at their foot than at the belt line.
        const Mesh& cards = mesh_of(cockpit, "door-cards");
        float back_z = 1e9f;
        // The rearmost z must be known before the next loop, which looks only at vertices on that
        // edge and keeps the colours of its lowest and highest.
        for (const Vertex& v : cards.vertices()) back_z = std::min(back_z, v.position.z);
        float low_y = 1e9f, high_y = -1e9f, low_light = 0, high_light = 1;
        for (const Vertex& v : cards.vertices()) {
            if (v.position.z > back_z + 1e-4f) continue;
            if (v.position.y < low_y - 1e-4f) low_y = v.position.y, low_light = v.color.r;
            if (v.position.y > high_y + 1e-4f) high_y = v.position.y, high_light = v.color.r;
        }
        EXPECT_LT(low_light, high_light * 0.9f);
        EXPECT_NEAR(high_light, 1.0f, 1e-3f) << "the belt line stays as it was";
    }
}

TEST(SteerCurve, RisesFromNothingToFullLockGentlyAtTheCentre) {
    const AnimationCurve curve = MakeSteerCurve();
    EXPECT_EQ(curve.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.0f), 1.0f);
    // Starting from 0 and comparing each sample with the last shows the curve is never negative
    // and never falls; flat stretches are allowed. The small slack absorbs rounding at full input,
    // where the curve touches the linear limit.
    float last = 0.0f;
    for (int i = 1; i <= 100; ++i) {
        const float x = i / 100.0f, y = curve.Evaluate(x);
        EXPECT_GE(y, last) << x;
        EXPECT_LE(y, x + 1e-6f) << "never more than linear";
        last = y;
    }
    // Together with the linear limit above, this holds the half-input value between 0.2 and 0.5.
    EXPECT_GT(curve.Evaluate(0.5f), 0.2f) << "tilt alone still turns the car";
}

}  // namespace
}  // namespace tt
