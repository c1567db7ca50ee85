// Traffic and the player's car inside the real game scene, headless: replacement at the other
// end of the road, the help offer of an overturned car, and the car's needles and gear as the
// car package drives them.
#include <gtest/gtest.h>

#include "content/Scene.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/UnitAuto.h"
#include "game/vehicles/UnitTraffic.h"
#include "game/world/GameLevel.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {
namespace {

// A level already in play, stepped by hand at the fixed time step. The scene is declared before
// refs, so refs, which point into it, go first.
struct Game {
    Scene scene;
    GameSceneRefs refs;

    explicit Game(int level, int car = 0) {
        scene.AddService<PrefsStore>();
        scene.AddService<PhysicsWorld>(scene);
        scene.AddService<Input>(
            InputOptions{.devices = false, .pumpEvents = false, .mobile = true});
        // Seeded before the scene is built, so that draws from scene.random repeat from run to
        // run.
        scene.random.Seed(5);
        refs = BuildGameScene(scene);
        Frame();
        // Announcements of speed records would pause the level; they are not watched here.
        for (int i = 0; i < Constants::Achievements::COUNT; ++i)
            refs.manager_prefs->achievements[i] = Constants::Achievements::VALUE[i];
        // Car and level are chosen before OnClickTimeOk sets the game going.
        refs.manager_prefs->SetAuto(car, 0);
        refs.manager_prefs->SetLevel(level);
        refs.manager_menu->OnClickTimeOk();
    }
    void Frame() { scene.Frame(Time::FIXED_DELTA_TIME); }
    GameLevel& level() { return *refs.game_level; }
    // Takes the first match in list order, skipping empty entries; null when no car goes that way,
    // so the caller has to check.
    UnitTraffic* FirstCar(int direction) {
        for (const auto& car : level().traffic())
            if (car && car->direction() == direction) return car.Get();
        return nullptr;
    }
    int CarsOnTile(int index) {
        // A tile is 100 m long: index 10 covers z from -10 to 90. Both ends count, so a car
        // exactly on a border belongs to two tiles.
        const float z0 = 100.0f * index - 1010.0f;
        int n = 0;
        for (const auto& car : level().traffic()) {
            const float z = car->transform().position().z;
            n += z >= z0 && z <= z0 + 100.0f;
        }
        return n;
    }
};

TEST(LevelTraffic, ACarLeavingTheRoadIsReplacedAtTheOtherEnd) {
    struct Case {
        int direction;
        bool ahead;  // leaves ahead of the window, replaced behind
    };
    for (Case c :
         {Case{Constants::Direction::FORWARD, true}, Case{Constants::Direction::BACKWARD, false}}) {
        Game g(1);  // four lanes: both directions are laid
        g.Frame();
        UnitTraffic* car = g.FirstCar(c.direction);
        ASSERT_NE(car, nullptr);
        // Alone on the road, so that nothing can take the replacement's spot.
        std::vector<UnitTraffic*> others;
        // Gathered first and removed afterwards, because RemoveTraffic changes the list this loop
        // walks.
        for (const auto& unit : g.level().traffic())
            if (unit.Get() != car) others.push_back(unit.Get());
        for (UnitTraffic* other : others) g.level().RemoveTraffic(other);
        g.scene.FlushDestroyed();
        // Read before the step: a car leaving ahead must come back on the rearmost tile, one
        // leaving behind on the foremost.
        const int tile = c.ahead ? g.level().IndexBackward() : g.level().IndexForward();
        Vec3 p = car->transform().position();
        p.z = c.ahead ? g.level().limit_forward + 1.0f : g.level().limit_backward - 1.0f;
        car->transform().SetPosition(p);
        // The Ref turns false once the car is destroyed; the raw pointer does not, and afterwards
        // serves only for comparing addresses.
        Ref<UnitTraffic> gone = car;
        // Called directly, so that just this car takes a step and nothing else in the scene moves.
        car->FixedUpdate();
        EXPECT_FALSE(gone) << "taken off the road";
        for (const auto& unit : g.level().traffic()) EXPECT_NE(unit.Get(), car);
        ASSERT_EQ(g.level().traffic().size(), 1u) << "one new car";
        EXPECT_EQ(g.CarsOnTile(tile), 1)
            << "on the tile at the other end, direction " << c.direction;
    }
}

TEST(LevelCar, AnOverturnedCarOffersHelpOnTheSixtyFirstStep) {
    Game g(0);
    GameObject& car = *g.level().unit_auto;
    for (int i = 0; i < 20; ++i) g.Frame();  // upright on the road: the offer is armed
    ASSERT_EQ(g.refs.manager_menu->state(), Constants::Menu::GAME);
    int steps = 0;
    // The cap of 200 ends the loop if the offer never opens.
    while (g.refs.manager_menu->state() == Constants::Menu::GAME && steps < 200) {
        const Vec3 p = car.transform().position();
        // Laid on its side again before each frame, since the physics would otherwise let it roll
        // or fall; x and z are kept.
        car.transform().SetPositionAndRotation(Vec3(p.x, 1.0f, p.z),
                                               QuatFromEuler(Vec3(0.0f, 0.0f, 95.0f)));
        g.Frame();
        ++steps;
    }
    // The frame that opens the offer is counted too, so sixty steps pass without it.
    EXPECT_EQ(steps, 61);
    EXPECT_EQ(g.refs.manager_menu->state(), Constants::Menu::HELP);
}

TEST(LevelCar, TheCarPackageDrivesTheNeedlesAndTheGearDisplay) {
    for (int kind : {1, 5}) {
        Game g(0, kind);
        ManagerMenu& menu = *g.refs.manager_menu;
        UnitAuto* unit = g.level().unit_auto->GetComponent<UnitAuto>();
        Drivetrain* drivetrain = g.level().unit_auto->GetComponent<Drivetrain>();
        ASSERT_TRUE(unit && drivetrain);
        menu.OnPointerDownGameThrottle();
        // The gear changes on release of the button, while the throttle stays held for the whole
        // run.
        menu.OnPointerUpGameGearUp();  // first gear
        for (int i = 0; i < 150; ++i) g.Frame();
        EXPECT_EQ(drivetrain->gear(), 2);
        EXPECT_TRUE(unit->is_achievement_engine);
        const UnitAuto::Arrow& a = UnitAuto::ARROW_[kind];
        // The needle's angle is linear in rpm and stops at the top of the scale. With angles 120
        // and -120 and a maximum of 6000, for example, 3000 rpm gives 120 - 3000 * 240 / 6000 = 0.
        const float rpm_z = a.angle_z - std::min(drivetrain->rpm(), a.rpm_value_max) *
                                            (a.angle_z - a.rpm_angle_max) / a.rpm_value_max;
        const float off = WrapDegrees(unit->transform_arrow_rpm->localEulerAngles().z - rpm_z);
        // Measured the short way round the circle: a difference of 359 degrees counts as 1.
        EXPECT_LT(std::min(off, 360.0f - off), 3.0f) << "kind " << kind;
        if (kind == 1) {
            // The digit's texture is indexed by the gear number itself, so first gear, number 2,
            // shows entry 2.
            EXPECT_EQ(unit->object_digit->GetComponent<MeshRenderer>()->material()->mainTexture(),
                      unit->texture[2]);
        }
    }
}

}  // namespace
}  // namespace tt
