// The player's car in the real game scene on a desktop, headless: the neutral hint, the mouse
// on the on-screen controls, the wrong-way sign, and a car that leaves the world.
#include <gtest/gtest.h>

#include <SDL_keycode.h>

#include <cstdio>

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
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {
namespace {

constexpr float KMH = 3.6f;

struct Desk {
    Scene scene;
    GameSceneRefs refs;
    Input* input = nullptr;
    UiSystem* ui = nullptr;

    // A desktop game driving level 0; records held unless asked otherwise, so that no
    // announcement pauses the drive.
    explicit Desk(bool holdRecords = true, int language = Constants::Language::ENG) {
        scene.AddService<PrefsStore>();
        scene.AddService<PhysicsWorld>(scene);
        input = &scene.AddService<Input>(InputOptions{.devices = false, .pumpEvents = false});
        ui = &scene.AddService<UiSystem>(scene);
        ui->SetScreenSize(1280, 720);
        scene.random.Seed(3);
        refs = BuildGameScene(scene);
        Frame();
        ManagerPrefs& prefs = *refs.manager_prefs;
        if (holdRecords)
            for (int i = 0; i < Constants::Achievements::COUNT; ++i)
                prefs.achievements[i] = Constants::Achievements::VALUE[i];
        if (prefs.language != language) prefs.SetLanguage();
        prefs.SetAuto(0, 0);
        prefs.SetLevel(0);
        menu().canvas_main->SetActive(false);  // as the map would have
        menu().OnClickTimeOk();
    }
    void Frame() { scene.Frame(Time::FIXED_DELTA_TIME); }
    void Run(float seconds) {
        for (int i = 0; i < int(seconds / Time::FIXED_DELTA_TIME + 0.5f); ++i) Frame();
    }
    ManagerMenu& menu() { return *refs.manager_menu; }
    GameObject& car() { return *refs.game_level->unit_auto; }
    Drivetrain& drivetrain() { return *car().GetComponent<Drivetrain>(); }
    UnitAuto& unit() { return *car().GetComponent<UnitAuto>(); }
    Rigidbody& body() { return *car().GetComponent<Rigidbody>(); }
    bool hint() { return menu().object_hint_neutral->activeInHierarchy(); }
    bool wrongWay() { return menu().object_wrong_way->activeInHierarchy(); }
    Vec2 Centre(const char* name) {
        return scene.Find(name)->GetComponent<RectTransform>()->PixelRect(1280, 720).center();
    }
};

TEST(NeutralHint, ShownFromTheStartAndWhileTheThrottleIsHeldInNeutralOnADesktop) {
    Desk d;
    d.Run(0.5f);
    ASSERT_EQ(d.drivetrain().gear(), Gear::NEUTRAL);
    EXPECT_TRUE(d.hint()) << "before any input, a newcomer is told how to leave N";
    EXPECT_EQ(d.menu().text_hint_neutral->text(), "N: press E for first gear");
    d.input->InjectKey(SDLK_UP, true);
    d.Frame();
    EXPECT_TRUE(d.hint());
    EXPECT_EQ(d.menu().text_hint_neutral->text(), "N: press E for first gear");
    d.input->InjectKey(SDLK_e, true);
    d.Run(0.1f);
    EXPECT_EQ(d.drivetrain().gear(), Gear::FIRST);
    EXPECT_FALSE(d.hint()) << "in gear the hint goes";
    d.Run(2.0f);
    EXPECT_GT(d.drivetrain().forwardSpeed(), 2.0f) << "and the car drives off";

    // A pad's trigger names the pad's button; back in neutral with the throttle up, nothing.
    d.input->ClearInjected();
    d.input->InjectKey(SDLK_q, true);
    d.Frame();
    ASSERT_EQ(d.drivetrain().gear(), Gear::NEUTRAL);
    EXPECT_FALSE(d.hint());
    d.input->InjectAxis("Throttle", 0.8f);
    d.Frame();
    EXPECT_TRUE(d.hint());
    EXPECT_EQ(d.menu().text_hint_neutral->text(), "N: press RB for first gear");
}

TEST(NeutralHint, SpeaksThePlayersLanguageAndNamesThePhonesArrow) {
    Desk d(true, Constants::Language::RUS);
    d.input->InjectKey(SDLK_UP, true);
    d.Frame();
    EXPECT_TRUE(d.hint());
    EXPECT_EQ(d.menu().text_hint_neutral->text(), "N: нажмите E для первой передачи");

    Desk phone;
    phone.input->SetMobile(true);
    phone.menu().OnPointerDownGameThrottle();
    phone.Run(0.2f);
    EXPECT_TRUE(phone.hint());
    EXPECT_EQ(phone.menu().text_hint_neutral->text(), "N: tap the up arrow for first gear");
    phone.menu().OnPointerUpGameGearUp();
    phone.Run(0.2f);
    EXPECT_FALSE(phone.hint()) << "in first gear";
}

// Without --mobile the mouse drives on the on-screen controls, beside the keys.
TEST(DesktopMouse, TheOnScreenGearArrowAndPedalDriveTheCar) {
    Desk d;
    d.Frame();
    const Vec2 up = d.Centre("button_game_gear_up");
    d.ui->PointerDown(UiSystem::MOUSE_POINTER, up.x, up.y);
    d.ui->PointerUp(UiSystem::MOUSE_POINTER, up.x, up.y);
    d.Run(0.5f);
    EXPECT_EQ(d.drivetrain().gear(), Gear::FIRST);
    const Vec2 pedal = d.Centre("button_game_throttle");
    d.ui->PointerDown(UiSystem::MOUSE_POINTER, pedal.x, pedal.y);
    d.Run(2.0f);
    EXPECT_GT(d.drivetrain().forwardSpeed() * KMH, 10.0f);
    d.ui->PointerUp(UiSystem::MOUSE_POINTER, pedal.x, pedal.y);
}

// Turned round and driven back along the route, the car shows the sign after three seconds;
// backing up in reverse, facing the right way, does not.
TEST(WrongWay, SignAfterAFewSecondsOfDrivingBack) {
    struct Case {
        float yaw;
        float seconds;
        bool sign;
    };
    for (const Case c : {Case{180, 2.5f, false}, Case{180, 3.5f, true}, Case{170, 3.5f, true},
                         Case{0, 5.0f, false}}) {
        Desk d;
        const Vec3 p = d.car().transform().position();
        d.car().transform().SetPositionAndRotation(Vec3(-1.875f, p.y, 100.0f),
                                                   QuatFromEuler(Vec3(0, c.yaw, 0)));
        d.Frame();
        for (int i = 0; i < int(c.seconds / Time::FIXED_DELTA_TIME); ++i) {
            const Vec3 f = d.car().transform().forward();
            d.body().SetVelocity(f * (f.z < 0.0f ? 8.0f : -8.0f));  // back along the road
            d.Frame();
        }
        EXPECT_EQ(d.wrongWay(), c.sign) << "yaw " << c.yaw << ", " << c.seconds << " s";
        if (!c.sign) continue;
        EXPECT_EQ(d.menu().text_wrong_way->text(), "Wrong way");
        d.body().SetVelocity(Vec3(0.0f));
        d.Frame();
        EXPECT_FALSE(d.wrongWay()) << "standing, the sign goes";
    }
}

// Off the quay into the sea and on down: speed in a fall earns nothing, and below the world
// the car stops where it is while the help offer opens.
TEST(LeavingTheRoad, AFallEarnsNoSpeedAndBelowTheWorldTheCarStops) {
    Desk d(/*holdRecords=*/false);
    ManagerPrefs& prefs = *d.refs.manager_prefs;
    d.Frame();
    // Nose down, high above the ground, at 180 km/h.
    d.car().transform().SetPositionAndRotation(Vec3(40, 400, 50), QuatFromEuler(Vec3(90, 0, 0)));
    d.Frame();  // the wheels feel the ground no more
    for (int i = 0; i < 50; ++i) {
        d.body().SetVelocity(Vec3(0, -50.0f, 0));
        d.Frame();
    }
    EXPECT_GT(std::abs(d.drivetrain().forwardSpeed()) * KMH, 170.0f);
    for (int i : {Constants::Achievements::INDEX_TRAINEE, Constants::Achievements::INDEX_SCORCHER,
                  Constants::Achievements::INDEX_RACER})
        EXPECT_EQ(prefs.achievements[i], 0) << "achievement " << i;
    EXPECT_EQ(d.menu().state(), Constants::Menu::GAME);

    // Below the world: held where it is; the help offer follows as for any car in trouble.
    const Vec3 below(40, -30, 50);
    d.car().transform().SetPositionAndRotation(below, IDENTITY_ROTATION);
    d.body().SetVelocity(Vec3(0, -20.0f, 0));
    int steps = 0;
    while (d.menu().state() == Constants::Menu::GAME && steps < 200) {
        d.Frame();
        ++steps;
    }
    EXPECT_EQ(d.menu().state(), Constants::Menu::HELP);
    EXPECT_LE(steps, 62);
    EXPECT_TRUE(d.unit().isFallen());
    EXPECT_LT(glm::length(d.car().transform().position() - below), 0.05f);
    EXPECT_LT(glm::length(d.body().velocity()), 0.3f);

    // On its wheels on the road the same speed counts.
    d.menu().OnClickHelpNo();
    d.car().transform().SetPositionAndRotation(Vec3(1.875f, 0.6f, 50), IDENTITY_ROTATION);
    d.Run(0.5f);
    EXPECT_FALSE(d.unit().isFallen());
    d.body().SetVelocity(Vec3(0, 0, 20.0f));
    d.Run(0.1f);
    EXPECT_EQ(prefs.achievements[Constants::Achievements::INDEX_TRAINEE],
              Constants::Achievements::VALUE[Constants::Achievements::INDEX_TRAINEE]);
}

// A new player on the keyboard alone: E for first gear, Up to go, taps of Left and Right to
// keep to the right lane, E and Q by the engine's sound, Down for whatever is close ahead.
// Level 0 is driven to its checkpoint within five minutes, without a help offer.
TEST(KeyboardPlayer, DrivesLevelZeroToItsCheckpoint) {
    Desk d;
    const float lane = Constants::Level::HALF_LANE;  // the right lane's centre on two lanes
    bool helped = false;
    float t = 0.0f, wander = 0.0f;  // the farthest from the lane's centre once in it
    for (; t < 300.0f && !d.refs.game_level->is_finish; t += Time::FIXED_DELTA_TIME) {
        helped = helped || d.menu().state() == Constants::Menu::HELP;
        const Vec3 p = d.car().transform().position();
        const Vec3 f = d.car().transform().forward();
        const float v = d.drivetrain().forwardSpeed();
        if (t > 10.0f) wander = std::max(wander, std::abs(p.x - lane));
        // Something in my lane close ahead?
        float gap = 1e9f;
        for (const auto& other : d.refs.game_level->traffic()) {
            if (!other) continue;
            const Vec3 o = other->transform().position();
            if (std::abs(o.x - p.x) < 2.2f && o.z > p.z) gap = std::min(gap, o.z - p.z - 5.0f);
        }
        const bool brake = gap < 8.0f + 1.2f * v;
        d.input->InjectKey(SDLK_DOWN, brake && v > 1.0f);
        d.input->InjectKey(SDLK_UP, !brake && v * KMH < 70.0f);
        // Gears by ear, one tap at a time.
        const int gear = d.drivetrain().gear();
        const float rpm = d.drivetrain().rpm(), red = d.drivetrain().setup.redLineRpm;
        const bool up = gear == Gear::NEUTRAL || (rpm > 0.85f * red && gear < Gear::FIRST + 4);
        const bool down = gear > Gear::FIRST && rpm < 0.35f * red;
        const bool tapping = d.input->GetKey(SDLK_e) || d.input->GetKey(SDLK_q);
        d.input->InjectKey(SDLK_e, up && !tapping && !d.drivetrain().shifting());
        d.input->InjectKey(SDLK_q, down && !up && !tapping && !d.drivetrain().shifting());
        // Where the lane's centre will be a little way ahead, seen from my heading.
        const float ahead = std::max(8.0f, v * 1.2f);
        const float miss = lane - (p.x + ahead * f.x);
        d.input->InjectKey(SDLK_RIGHT, miss > 0.3f);
        d.input->InjectKey(SDLK_LEFT, miss < -0.3f);
        d.Frame();
    }
    EXPECT_TRUE(d.refs.game_level->is_finish) << "at " << d.refs.game_level->position() << " m";
    EXPECT_LT(t, 300.0f);
    EXPECT_FALSE(helped);
    EXPECT_LT(wander, 1.0f) << "the car stays in its lane";
    EXPECT_EQ(d.menu().state(), Constants::Menu::CHECKPOINT);
    std::printf("level 0 on the keyboard: %.0f s, at most %.2f m off the lane's centre\n", t,
                wander);
}

}  // namespace
}  // namespace tt
