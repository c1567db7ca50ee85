// The player car's own component: needles, speed achievements, the stunt and help watch, the
// precise and first-gear flags, the gear display, the dashboard light and the stop after help.
#include <gtest/gtest.h>

#include <cmath>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitAuto.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Physics.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace tt {
namespace {

// A car object with the component and the parts it drives; no car package.
struct Car {
    Scene scene;
    ManagerPrefs* prefs = nullptr;
    GameObject* object = nullptr;
    UnitAuto* unit = nullptr;
    Rigidbody* body = nullptr;

    explicit Car(int kind = 0) {
        scene.AddService<PhysicsWorld>(scene);
        prefs = &scene.CreateObject("manager-prefs").AddComponent<ManagerPrefs>();
        prefs->auto_a = kind;
        object = &scene.CreateObject("car");
        object->transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
        body = &object->AddComponent<Rigidbody>();
        // Without gravity and drag the body keeps the velocity a test gives it until a contact.
        // The test of the precise flag needs that: its 5.0 must still be 5.0 at the wall.
        body->useGravity = false;
        body->drag = 0.0f;
        object->AddComponent<BoxCollider>().size = Vec3(1.6f, 1.4f, 4.0f);
        unit = &object->AddComponent<UnitAuto>();
        unit->transform_arrow_rpm = &scene.CreateObject("rpm", &object->transform()).transform();
        unit->transform_arrow_speed =
            &scene.CreateObject("speed", &object->transform()).transform();
        unit->Setup(kind, prefs, nullptr);
        PhysicsWorld::Of(scene).Flush();
    }
    void Roll(float degrees) { object->transform().SetEulerAngles(Vec3(0.0f, 0.0f, degrees)); }
    // Calls the component directly, with no physics step in between. The car stays as the test
    // placed it, and the step counters can be checked exactly.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) unit->FixedUpdate();
    }
};

// How far the needle's z angle is from an expected angle, either way round.
float OffBy(const Transform* t, float expected) {
    // An angle set as -57 may be read back as 303. Adding a half turn before the wrap and taking
    // it off afterwards makes the two equal: 303 + 57 + 180 = 540 wraps to 180, and 180 - 180 is
    // 0. Without it a tiny negative error would wrap to almost 360.
    return std::fabs(WrapDegrees(t->localEulerAngles().z - expected + 180.0f) - 180.0f);
}

TEST(UnitAutoNeedles, FollowTheAngleTableAndStopAtTheDialsEnd) {
    struct Case {
        int kind;
        float rpm, kmh;
        float rpm_z, speed_z;
    };
    // Kind 1 starts at 0 and stops at -114 and -180. Kind 5 starts at 44: 1000 rpm turns it by
    // 53.2 to -9.2, and 6000 rpm stops at 44 - 266 = -222. Its speed needle reaches the end at 240
    // km/h, so 300 reads the same. Kind 0 is checked mid-scale: 44 - 127 = -83 and 44 - 136 = -92.
    const Case cases[] = {
        {1, 3500, 100, -57, -90},
        {1, 9000, 250, -114, -180},
        {1, 0, 0, 0, 0},
        {5, 0, 0, 44, 44},
        {5, 1000, 240, 44 - 1000 * 266.0f / 5000, -220},
        {5, 6000, 300, -222, -220},
        {0, 4000, 90, 44 - 4000 * 254.0f / 8000, 44 - 90 * 272.0f / 180},
    };
    for (const Case& c : cases) {
        Car car(c.kind);
        car.unit->SetArrows(c.rpm, c.kmh / 3.6f);
        SCOPED_TRACE(::testing::Message()
                     << "kind " << c.kind << " at " << c.rpm << " rpm, " << c.kmh << " km/h");
        EXPECT_LT(OffBy(car.unit->transform_arrow_rpm, c.rpm_z), 1e-2f);
        EXPECT_LT(OffBy(car.unit->transform_arrow_speed, c.speed_z), 1e-2f);
        const float tilt = UnitAuto::ARROW_[c.kind].angle_x;
        EXPECT_NEAR(car.unit->transform_arrow_speed->localEulerAngles().x, tilt, 1e-2f);
    }
}

// At most one speed achievement per physics step: the lowest one still open.
TEST(UnitAutoSpeed, OneAchievementPerStepTheLowestOpenFirst) {
    struct Case {
        // A counter of 0 means still open; a reached one holds its own threshold, 60, 120 or 160.
        std::array<int, 3> before;  // counters of achievements 0, 1, 2
        float kmh;
        std::array<int, 3> after;
    };
    const Case cases[] = {
        {{0, 0, 0}, 59.9f, {0, 0, 0}},
        {{0, 0, 0}, 60.0f, {60, 0, 0}},
        {{0, 0, 0}, 170.0f, {60, 0, 0}},  // the 120 waits for the next step
        {{60, 0, 0}, 130.0f, {60, 120, 0}},
        {{60, 0, 0}, 59.9f, {60, 0, 0}},
        {{60, 120, 0}, 160.0f, {60, 120, 160}},
        {{60, 120, 0}, 159.0f, {60, 120, 0}},
        {{60, 120, 160}, 250.0f, {60, 120, 160}},
    };
    for (const Case& c : cases) {
        Car car;
        for (int i = 0; i < 3; ++i) car.prefs->achievements[i] = c.before[i];
        // The extra 1e-4 m/s, about 0.0004 km/h, keeps 60.0 from falling just under its threshold
        // through rounding in the conversion. It is too little to lift 59.9 or 159.0 over one.
        car.unit->SetArrows(3000, c.kmh / 3.6f + 1e-4f);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(car.prefs->achievements[i], c.after[i]) << c.kmh << " km/h, index " << i;
    }
    // One car at a steady 170 km/h: the first call gives 60, the second 120 and the third 160, as
    // each call passes over those already reached.
    Car car;
    car.unit->SetArrows(3000, 170.0f / 3.6f);
    car.unit->SetArrows(3000, 170.0f / 3.6f);
    car.unit->SetArrows(3000, 170.0f / 3.6f);
    EXPECT_EQ(car.prefs->achievements[0], 60);
    EXPECT_EQ(car.prefs->achievements[1], 120);
    EXPECT_EQ(car.prefs->achievements[2], 160) << "one per step over three steps";
}

TEST(UnitAutoStunt, CountsOnTheThirtyFirstStepOnRoofAndOnlyOnce) {
    Car car;
    car.Roll(180.0f);
    car.Steps(30);
    EXPECT_EQ(car.prefs->achievements[Constants::Achievements::INDEX_STUNT], 0);
    EXPECT_FALSE(car.unit->is_achievement_stunt);
    car.Steps(1);
    EXPECT_EQ(car.prefs->achievements[Constants::Achievements::INDEX_STUNT], 1);
    EXPECT_TRUE(car.unit->is_achievement_stunt);
    car.Steps(100);
    car.Roll(0.0f);
    car.Steps(1);
    car.Roll(180.0f);
    car.Steps(100);
    EXPECT_EQ(car.prefs->achievements[Constants::Achievements::INDEX_STUNT], 1);
}

TEST(UnitAutoStunt, AnInterruptionStartsTheCountAgain) {
    // 135 and 225 degrees are the edges of the roof range and lie outside it, so one step at
    // either breaks the spell just as standing upright does.
    for (float between : {100.0f, 0.0f, 135.0f, 225.0f}) {
        Car car;
        car.Roll(180.0f);
        car.Steps(20);
        car.Roll(between);
        car.Steps(1);
        car.Roll(180.0f);
        car.Steps(20);
        EXPECT_FALSE(car.unit->is_achievement_stunt) << between;
        // The two spells add up to 40 steps, more than the 31 needed. A count of 20 shows that the
        // interruption cleared the first one.
        EXPECT_EQ(car.unit->timeAchievementStunt(), 20) << between;
    }
}

// Help is offered on the 61st step in trouble, armed again only by a step upright and above
// ground. The fixture has no menu; the offer shows as the armed flag dropping.
TEST(UnitAutoHelp, OfferOnTheSixtyFirstStepInTroubleAndReArmOnlyUpright) {
    Car car;
    car.Steps(1);  // upright: armed
    ASSERT_TRUE(car.unit->flagHelp());
    car.Roll(95.0f);
    car.Steps(60);
    EXPECT_TRUE(car.unit->flagHelp());
    EXPECT_EQ(car.unit->timeHelp(), 60);
    car.Steps(1);
    EXPECT_FALSE(car.unit->flagHelp()) << "offered on the 61st step";
    // Once the offer is made the timer stops too: it stays at 61 instead of running on to 561.
    car.Steps(500);
    EXPECT_EQ(car.unit->timeHelp(), 61) << "no second offer while still on its side";
    car.Roll(0.0f);
    car.Steps(1);
    EXPECT_TRUE(car.unit->flagHelp());
    EXPECT_EQ(car.unit->timeHelp(), 0);
}

TEST(UnitAutoHelp, TroubleIsRollBetween90And270OrBelowTheRoad) {
    struct Case {
        float roll, y;
        bool trouble;
    };
    // The roll cases lie half a degree to either side of 90 and 270, clear of rounding in the
    // angles. Height is compared strictly: -0.1 is trouble, 0 is not.
    for (Case c :
         {Case{0, 1, false}, Case{89.5f, 1, false}, Case{90.5f, 1, true}, Case{269.5f, 1, true},
          Case{270.5f, 1, false}, Case{0, -0.1f, true}, Case{0, 0, false}}) {
        Car car;
        // The upright step arms the offer. Without it the timer would stay at 0 in the trouble
        // cases too, as the last car of this test shows.
        car.Steps(1);
        car.Roll(c.roll);
        car.object->transform().SetPosition(Vec3(0.0f, c.y, 0.0f));
        car.Steps(1);
        EXPECT_EQ(car.unit->timeHelp(), c.trouble ? 1 : 0) << c.roll << ", " << c.y;
    }
    Car never_upright;
    never_upright.Roll(180.0f);
    never_upright.Steps(200);
    EXPECT_EQ(never_upright.unit->timeHelp(), 0) << "never upright since creation: never offered";
}

// The car's own speed as the contact began decides: 5.0 keeps the flag, 5.1 loses it.
TEST(UnitAutoPrecise, ContactAtFiveKeepsTheFlagAboveFiveLosesIt) {
    for (float speed : {5.0f, 5.1f}) {
        Car car;
        GameObject& wall = car.scene.CreateObject("wall");
        // The car's nose is at z = 2.0 and the wall's near face at 2.5 - 0.2 = 2.3. At 5 m/s a
        // frame covers 0.1, so the contact comes after about three of the twenty frames.
        wall.transform().SetPosition(Vec3(0.0f, 1.0f, 2.5f));
        wall.AddComponent<BoxCollider>().size = Vec3(5.0f, 5.0f, 0.4f);
        PhysicsWorld::Of(car.scene).Flush();
        car.body->SetVelocity(Vec3(0.0f, 0.0f, speed));
        for (int i = 0; i < 20; ++i) car.scene.Frame(0.02f);
        EXPECT_EQ(car.unit->is_achievement_precise, speed <= 5.0f) << speed;
    }
}

TEST(UnitAutoGear, FirstGearFlagOnlyWhileFirstSinceTheStart) {
    Car car;
    // Gear 1 leaves the flag down and the first 2 raises it. The 3 drops it, and the later 2 does
    // not bring it back.
    const int gears[] = {1, 2, 2, 3, 2};
    const bool flags[] = {false, true, true, false, false};
    for (int i = 0; i < 5; ++i) {
        car.unit->SetGear(gears[i]);
        EXPECT_EQ(car.unit->is_achievement_engine, flags[i]) << "call " << i + 1;
    }
}

TEST(UnitAutoGear, OnlyKindOneChangesTheDigitalDisplay) {
    for (int kind : {1, 0, 5}) {
        Car car(kind);
        GameObject& digit = car.scene.CreateObject("digit", &car.object->transform());
        auto blank = Texture::Solid(BLACK);
        digit.AddComponent<MeshRenderer>(nullptr, Material::Create("Unlit/Texture"))
            .material()
            ->SetMainTexture(blank);
        // Kinds 0 and 5 get the same display object and textures as kind 1, so a blank digit there
        // comes from the kind and not from a missing part.
        car.unit->object_digit = &digit;
        for (int i = 0; i < 8; ++i) car.unit->texture.push_back(Texture::Solid(Rgb8(i, 0, 0)));
        car.unit->SetGear(4);
        const auto shown = digit.GetComponent<MeshRenderer>()->material()->mainTexture();
        EXPECT_EQ(shown, kind == 1 ? car.unit->texture[4] : blank) << kind;
    }
}

TEST(UnitAutoLight, DashboardShadersAndLightObject) {
    Car car;
    auto dash = Material::Create("Diffuse"), arrow = Material::Create("Diffuse");
    car.unit->material_dashboard = dash;
    car.unit->material_arrow = arrow;  // the interior material is absent
    GameObject& light = car.scene.CreateObject("light", &car.object->transform());
    light.SetActive(false);
    car.unit->object_light = &light;
    car.unit->OnLight();
    EXPECT_EQ(dash->shader(), Shader::Find("Self-Illumin/Diffuse"));
    EXPECT_EQ(arrow->shader(), Shader::Find("Self-Illumin/Diffuse"));
    EXPECT_TRUE(light.activeSelf());
    car.unit->OffLight();
    EXPECT_EQ(dash->shader(), Shader::Find("Diffuse"));
    EXPECT_FALSE(light.activeSelf());
}

TEST(UnitAutoStop, TheStepAfterAHelpStopsTheBodyAndSetsTheInputs) {
    Car car;
    ManagerMenu& menu = car.scene.CreateObject("manager-menu").AddComponent<ManagerMenu>();
    car.unit->Setup(0, car.prefs, &menu);
    car.body->SetVelocity(Vec3(3, 0, 12));
    car.body->SetAngularVelocity(Vec3(0.5f, 0, 0));
    // Throttle, steering and stop start away from zero so that their reset shows; the brake has to
    // reach 1 without having been set here.
    menu.input_throttle = 1.0f;
    menu.input_steer = 0.4f;
    menu.input_stop = 1.0f;
    car.unit->flag_stop = true;
    // A direct call with no physics step, so both velocities can be compared with exact zero. The
    // flag is used up by this one step.
    car.unit->FixedUpdate();
    EXPECT_EQ(car.body->velocity(), Vec3(0.0f));
    EXPECT_EQ(car.body->angularVelocity(), Vec3(0.0f));
    EXPECT_EQ(menu.input_throttle, 0.0f);
    EXPECT_EQ(menu.input_brake, 1.0f);
    EXPECT_EQ(menu.input_steer, 0.0f);
    EXPECT_EQ(menu.input_stop, 0.0f);
    EXPECT_FALSE(car.unit->flag_stop);
}

}  // namespace
}  // namespace tt
