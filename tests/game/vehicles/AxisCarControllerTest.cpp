// The input bridge of the player's car on the real car package: the phone path's menu inputs
// and one-shot gear requests, the desktop's named axes and buttons, the H-pattern shifter and
// the gear reported to the display.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/vehicles/AxisCarController.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Scene.h"
#include "platform/input/Input.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/Drivetrain.h"

namespace tt {
namespace {

struct Bridge {
    Scene scene;
    Input* input = nullptr;
    ManagerMenu* menu = nullptr;
    Drivetrain* drivetrain = nullptr;
    AxisCarController* bridge = nullptr;
    Text* gear_text = nullptr;

    explicit Bridge(bool mobile, bool shifter = false) {
        scene.AddService<PhysicsWorld>(scene);
        input = &scene.AddService<Input>(
            InputOptions{.devices = false, .pumpEvents = false, .mobile = mobile});
        GameObject& menu_object = scene.CreateObject("manager-menu");
        menu = &menu_object.AddComponent<ManagerMenu>();
        menu_object.SetActive(false);  // only its fields and SetGear are used
        gear_text = &scene.CreateObject("gear").AddComponent<Text>();
        menu->text_display_gear = gear_text;

        GameObject& ground = scene.CreateObject("ground");
        ground.transform().SetPosition(Vec3(0, -0.5f, 0));
        ground.AddComponent<BoxCollider>().size = Vec3(50, 1, 50);
        scene.Load([&] {
            GameObject& car = scene.CreateObject("car");
            car.transform().SetPosition(Vec3(0, 0.6f, 0));
            car.AddComponent<Rigidbody>();
            car.AddComponent<BoxCollider>().size = Vec3(1.6f, 0.5f, 4.0f);
            drivetrain = &car.AddComponent<Drivetrain>();
            drivetrain->setup.usesHShifter = shifter;
            drivetrain->setup.startGear = Gear::NEUTRAL;
            bridge = &car.AddComponent<AxisCarController>();
        });
    }
    // One frame: the input snapshot, then the bridge's read through the package's controller.
    void Frame() { scene.Frame(Time::FIXED_DELTA_TIME); }
    int target() const { return bridge->input().targetGear; }
};

TEST(AxisCarControllerPhone, PassesTheMenuInputsAndTakesEachGearRequestOnce) {
    Bridge b(/*mobile=*/true);
    b.Frame();
    ASSERT_EQ(b.drivetrain->gear(), Gear::NEUTRAL);
    b.menu->input_throttle = 1.0f;
    b.menu->input_brake = 0.0f;
    b.menu->input_steer = -0.4f;
    b.menu->input_stop = 1.0f;
    b.menu->input_gear_up = true;
    b.Frame();
    EXPECT_EQ(b.target(), Gear::FIRST);
    EXPECT_FALSE(b.menu->input_gear_up);
    EXPECT_FLOAT_EQ(b.bridge->input().throttle, 1.0f);
    EXPECT_FLOAT_EQ(b.bridge->input().steer, -0.4f);
    EXPECT_FLOAT_EQ(b.bridge->input().handbrake, 1.0f) << "input_stop is the handbrake";
    b.menu->input_gear_up = true;  // a second tap in the next frame: a second shift
    b.Frame();
    EXPECT_EQ(b.target(), Gear::FIRST + 1);
    EXPECT_EQ(b.drivetrain->gear(), Gear::FIRST + 1);
    b.Frame();
    EXPECT_EQ(b.target(), Gear::FIRST + 1) << "no request, no shift";
}

TEST(AxisCarControllerPhone, UpAndDownInOneFrameCancel) {
    Bridge b(true);
    b.Frame();
    b.menu->input_gear_up = true;
    b.menu->input_gear_down = true;
    b.Frame();
    EXPECT_EQ(b.target(), Gear::NEUTRAL);
    EXPECT_FALSE(b.menu->input_gear_up);
    EXPECT_FALSE(b.menu->input_gear_down);
}

TEST(AxisCarControllerPhone, TheDisplayShowsTheGearInUseNotTheOneAskedFor) {
    Bridge b(true);
    b.Frame();
    EXPECT_EQ(b.gear_text->text(), "N");
    b.menu->input_gear_up = true;
    b.Frame();
    EXPECT_EQ(b.target(), Gear::FIRST);
    EXPECT_EQ(b.gear_text->text(), "N") << "the shift shows in a later frame";
    b.Frame();
    EXPECT_EQ(b.gear_text->text(), "1");
}

TEST(AxisCarControllerDesktop, ReadsTheNamedAxesAndButtonPresses) {
    Bridge b(/*mobile=*/false);
    b.Frame();
    b.input->InjectAxis("Throttle", 0.7f);
    b.input->InjectAxis("Brake", 0.2f);
    b.input->InjectAxis("Horizontal", 0.5f);
    b.input->InjectAxis("Handbrake", 1.0f);
    b.input->InjectButton("ShiftUp", true);
    b.Frame();
    EXPECT_FLOAT_EQ(b.bridge->input().throttle, 0.7f);
    EXPECT_FLOAT_EQ(b.bridge->input().brake, 0.2f);
    EXPECT_FLOAT_EQ(b.bridge->input().steer, 0.5f);
    EXPECT_FLOAT_EQ(b.bridge->input().handbrake, 1.0f);
    EXPECT_EQ(b.target(), Gear::FIRST);
    b.Frame();  // still held: went down only once
    EXPECT_EQ(b.target(), Gear::FIRST);
    b.input->InjectButton("ShiftUp", false);
    b.input->InjectButton("ShiftDown", true);
    b.Frame();
    EXPECT_EQ(b.target(), Gear::NEUTRAL);
}

// A mouse on the on-screen controls drives beside the keys: the larger input wins, the gear
// arrows shift once per release, and the phone's starting handbrake is not taken.
TEST(AxisCarControllerDesktop, TheLargerOfKeysAndOnScreenControlsWins) {
    Bridge b(/*mobile=*/false);
    b.Frame();
    ASSERT_EQ(b.menu->input_stop, 1.0f);
    b.menu->input_throttle = 1.0f;
    b.menu->input_brake = 0.0f;
    b.menu->input_steer = -0.8f;
    b.input->InjectAxis("Throttle", 0.7f);
    b.input->InjectAxis("Brake", 0.2f);
    b.input->InjectAxis("Horizontal", 0.5f);
    b.Frame();
    EXPECT_FLOAT_EQ(b.bridge->input().throttle, 1.0f);
    EXPECT_FLOAT_EQ(b.bridge->input().brake, 0.2f);
    EXPECT_FLOAT_EQ(b.bridge->input().steer, -0.8f);
    EXPECT_FALSE(b.bridge->input().steerDigital) << "the menu ramps its buttons itself";
    EXPECT_FLOAT_EQ(b.bridge->input().handbrake, 0.0f);

    b.menu->input_gear_up = true;
    b.Frame();
    EXPECT_EQ(b.target(), Gear::FIRST);
    EXPECT_FALSE(b.menu->input_gear_up);
    b.Frame();
    EXPECT_EQ(b.drivetrain->gear(), Gear::FIRST);
    b.menu->input_gear_down = true;
    b.Frame();
    EXPECT_EQ(b.target(), Gear::NEUTRAL);
}

// Off the phone the named axes are the car's steering; the on-screen buttons only take over
// when they steer harder. At equal strength the key or stick keeps it, even the other way.
TEST(AxisCarControllerDesktop, ATieBetweenKeyAndOnScreenSteeringGoesToTheKey) {
    struct Case {
        const char* name;
        int key;       // held key, or 0
        float stick;   // the axis's own value when no key is held
        float screen;  // the menu's shaped steering
        float steer;
        bool digital;
    };
    for (const Case& c :
         {Case{"left key against the right button", SDLK_LEFT, 0, 1.0f, -1.0f, true},
          Case{"right key with the right button", SDLK_RIGHT, 0, 1.0f, 1.0f, true},
          Case{"stick against the buttons", 0, -0.6f, 0.6f, -0.6f, false}}) {
        SCOPED_TRACE(c.name);
        Bridge b(/*mobile=*/false);
        b.Frame();
        if (c.key)
            b.input->InjectKey(c.key, true);
        else
            b.input->InjectAxis("Horizontal", c.stick);
        b.menu->input_steer = c.screen;
        b.Frame();
        EXPECT_FLOAT_EQ(b.bridge->input().steer, c.steer);
        EXPECT_EQ(b.bridge->input().steerDigital, c.digital);
    }
}

// The car is told which steering is a key: it eases keys in and leaves a stick direct.
TEST(AxisCarControllerDesktop, KeysAreDigitalSticksAreNot) {
    Bridge b(/*mobile=*/false);
    b.Frame();
    b.input->InjectKey(SDLK_LEFT, true);
    b.Frame();
    EXPECT_FLOAT_EQ(b.bridge->input().steer, -1.0f);
    EXPECT_TRUE(b.bridge->input().steerDigital);
    b.input->InjectKey(SDLK_LEFT, false);
    b.input->InjectAxis("Horizontal", -0.6f);
    b.Frame();
    EXPECT_FLOAT_EQ(b.bridge->input().steer, -0.6f);
    EXPECT_FALSE(b.bridge->input().steerDigital);
}

// Under a pause (an announcement, the pause menu) the car takes nothing: no gear change now
// and none waiting for the resume.
TEST(AxisCarControllerPause, NoInputIsTakenWhileTheTimeScaleIsZero) {
    for (bool mobile : {true, false}) {
        Bridge b(mobile);
        b.Frame();
        b.scene.time.timeScale = 0.0f;
        b.menu->input_gear_up = true;
        b.menu->input_throttle = 1.0f;
        b.input->InjectButton("ShiftUp", true);
        b.input->InjectAxis("Throttle", 1.0f);
        b.Frame();
        b.Frame();
        EXPECT_EQ(b.drivetrain->gear(), Gear::NEUTRAL) << "mobile " << mobile;
        EXPECT_EQ(b.bridge->input().throttle, 0.0f) << "mobile " << mobile;
        EXPECT_EQ(b.gear_text->text(), "N") << "the display still shows the gear";
        b.scene.time.timeScale = 1.0f;
        b.Frame();
        b.Frame();
        EXPECT_EQ(b.drivetrain->gear(), Gear::NEUTRAL) << "the request died with the pause";
        EXPECT_EQ(b.bridge->input().throttle, 1.0f) << "mobile " << mobile;
    }
}

TEST(AxisCarControllerShifter, TheHeldPositionWinsAndNoneMeansNeutral) {
    for (bool mobile : {true, false}) {
        Bridge b(mobile, /*shifter=*/true);
        b.Frame();
        b.menu->input_gear_up = true;
        b.input->InjectButton("ShiftUp", true);
        b.Frame();
        EXPECT_EQ(b.target(), Gear::NEUTRAL) << "requests are overridden";
        b.input->InjectButton("third", true);
        b.Frame();
        EXPECT_EQ(b.target(), 4);
        b.input->InjectButton("reverse", true);  // the first held in the list wins
        b.Frame();
        EXPECT_EQ(b.target(), Gear::REVERSE);
        b.input->ClearInjected();
        b.Frame();
        EXPECT_EQ(b.target(), Gear::NEUTRAL);
    }
}

TEST(AxisCarControllerPlatform, ThePhonePathByPlatformOrByTheInputService) {
    struct Case {
        Platform platform;
        bool input_mobile, phone;
    };
    for (Case c : {Case{Platform::Desktop, false, false}, Case{Platform::Desktop, true, true},
                   Case{Platform::Mobile, false, true}}) {
        Bridge b(c.input_mobile);
        AppServices::Options app;
        app.platform = c.platform;
        app.opener.clear();
        b.scene.AddService<AppServices>(b.scene, app);
        b.Frame();
        b.menu->input_throttle = 0.25f;
        b.input->InjectAxis("Throttle", 1.0f);  // only the desktop reads the keys and pads
        b.Frame();
        EXPECT_FLOAT_EQ(b.bridge->input().throttle, c.phone ? 0.25f : 1.0f);
    }
}

}  // namespace
}  // namespace tt
