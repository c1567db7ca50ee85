// The input service: keys, named axes and buttons, pads (as SDL virtual joysticks), the
// accelerometer's sign and the injection used by tests and the autopilot.
#include "platform/input/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/input/InputMapping.h"

namespace tt {
namespace {

// Starts from a zeroed event and fills in the type, the key code and the repeat flag; other
// fields, such as the scancode, stay 0.
SDL_Event Key(Uint32 type, SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// Passes the event in but takes no snapshot, so a test can put several events into one frame
// before it calls Snapshot().
void Press(Input& in, SDL_Keycode k) {
    in.HandleEvent(Key(SDL_KEYDOWN, k));
}
void Release(Input& in, SDL_Keycode k) {
    in.HandleEvent(Key(SDL_KEYUP, k));
}

// With no devices and no event pumping, the input comes solely from what a test passes in, so
// hardware on the machine cannot disturb the result.
InputOptions NoDevices() {
    return InputOptions{.devices = false, .pumpEvents = false};
}

// Each Snapshot() stands for one frame: the press counts as "went down" in the first and as merely
// held in the next.
TEST(InputKeys, WentDownOnlyInTheFrameOfThePress) {
    Input in(NoDevices());
    Press(in, SDLK_ESCAPE);
    in.Snapshot();
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(in.GetKey(KeyCode::Escape));
    in.HandleEvent(Key(SDL_KEYDOWN, SDLK_ESCAPE, /*repeat=*/true));
    in.Snapshot();
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Escape)) << "auto-repeat is not a new press";
    EXPECT_TRUE(in.GetKey(KeyCode::Escape));
    Release(in, SDLK_ESCAPE);
    in.Snapshot();
    EXPECT_FALSE(in.GetKey(KeyCode::Escape));
}

TEST(InputKeys, PhoneAndKeyboardKeysMapToTheGameCodes) {
    struct Case {
        SDL_Keycode sdl;
        int game;
    };
    for (Case c : {Case{SDLK_ESCAPE, KeyCode::Escape}, Case{SDLK_AC_BACK, KeyCode::Escape},
                   Case{SDLK_HOME, KeyCode::Home}, Case{SDLK_AC_HOME, KeyCode::Home},
                   Case{SDLK_MENU, KeyCode::Menu}, Case{SDLK_APPLICATION, KeyCode::Menu},
                   Case{SDLK_F3, SDLK_F3}}) {
        // A fresh service for each row, so a key held from an earlier row cannot make a later one
        // pass.
        Input in(NoDevices());
        Press(in, c.sdl);
        in.Snapshot();
        EXPECT_TRUE(in.GetKeyDown(c.game)) << SDL_GetKeyName(c.sdl);
    }
}

// Both events fall before one snapshot. The press must not be lost, so "went down" is true while
// "held" is already false, and the next snapshot ends it.
TEST(InputKeys, TapBetweenTwoFramesStillWentDownOnce) {
    Input in(NoDevices());
    Press(in, SDLK_e);
    Release(in, SDLK_e);
    in.Snapshot();
    EXPECT_TRUE(in.GetKeyDown(SDLK_e));
    EXPECT_TRUE(in.GetButtonDown("ShiftUp"));
    EXPECT_FALSE(in.GetButton("ShiftUp"));
    in.Snapshot();
    EXPECT_FALSE(in.GetButtonDown("ShiftUp"));
}

// Throttle and Brake are separate axes and can both be 1. Left and right share one axis and cancel
// to 0, while two keys for the same side still give -1, not -2.
TEST(InputAxes, KeyboardTable) {
    struct Case {
        std::vector<SDL_Keycode> held;
        float throttle, brake, horizontal, handbrake;
    };
    const Case cases[] = {
        {{}, 0, 0, 0, 0},
        {{SDLK_UP}, 1, 0, 0, 0},
        {{SDLK_w, SDLK_s}, 1, 1, 0, 0},
        {{SDLK_DOWN}, 0, 1, 0, 0},
        {{SDLK_LEFT}, 0, 0, -1, 0},
        {{SDLK_d}, 0, 0, 1, 0},
        {{SDLK_LEFT, SDLK_RIGHT}, 0, 0, 0, 0},
        {{SDLK_a, SDLK_LEFT}, 0, 0, -1, 0},
        {{SDLK_SPACE}, 0, 0, 0, 1},
    };
    for (const Case& c : cases) {
        Input in(NoDevices());
        for (SDL_Keycode k : c.held) Press(in, k);
        in.Snapshot();
        EXPECT_EQ(in.GetAxisRaw("Throttle"), c.throttle);
        EXPECT_EQ(in.GetAxisRaw("Brake"), c.brake);
        EXPECT_EQ(in.GetAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(in.GetAxisRaw("Handbrake"), c.handbrake);
    }
    Input in(NoDevices());
    // Unknown names read as neutral, not as an error.
    EXPECT_EQ(in.GetAxisRaw("NoSuchAxis"), 0.0f);
    EXPECT_FALSE(in.GetButton("NoSuchButton"));
}

TEST(InputButtons, HeldAndWentDownEdges) {
    Input in(NoDevices());
    Press(in, SDLK_q);
    in.Snapshot();
    EXPECT_TRUE(in.GetButtonDown("ShiftDown"));
    EXPECT_TRUE(in.GetButton("ShiftDown"));
    in.Snapshot();
    EXPECT_FALSE(in.GetButtonDown("ShiftDown"));
    EXPECT_TRUE(in.GetButton("ShiftDown"));
    // The digit keys choose gears by name; pressing 3 must set "third" alone and not its
    // neighbour.
    Press(in, SDLK_3);
    in.Snapshot();
    EXPECT_TRUE(in.GetButton("third"));
    EXPECT_FALSE(in.GetButton("second"));
}

// The key-up goes to another window once focus is lost, so without this release the throttle would
// stay at 1.
TEST(InputButtons, FocusLossReleasesHeldKeys) {
    Input in(NoDevices());
    Press(in, SDLK_UP);
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    in.HandleEvent(e);
    in.Snapshot();
    EXPECT_EQ(in.GetAxisRaw("Throttle"), 0.0f);
}

TEST(InputInjection, AddsToTheDevicesAndClears) {
    Input in(NoDevices());
    in.InjectAxis("Horizontal", 0.25f);
    in.InjectButton("ShiftUp", true);
    in.InjectKey(KeyCode::Menu, true);
    in.Snapshot();
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), 0.25f);
    EXPECT_TRUE(in.GetButtonDown("ShiftUp"));
    EXPECT_TRUE(in.GetKeyDown(KeyCode::Menu));
    // The value with the larger magnitude is taken and the two are not summed: -1 against 0.25
    // gives -1, not -0.75.
    Press(in, SDLK_LEFT);  // the stronger source wins
    in.Snapshot();
    EXPECT_FLOAT_EQ(in.GetAxisRaw("Horizontal"), -1.0f);
    // The injected button and key are still held, but the edge belongs to the first snapshot, just
    // as with real keys.
    EXPECT_FALSE(in.GetButtonDown("ShiftUp"));
    EXPECT_FALSE(in.GetKeyDown(KeyCode::Menu));
    // Clears the injected values but not the keys pressed through events, so the left arrow needs
    // its own release.
    in.ClearInjected();
    Release(in, SDLK_LEFT);
    in.Snapshot();
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_FALSE(in.GetButton("ShiftUp"));
    EXPECT_FALSE(in.GetKey(KeyCode::Menu));
}

TEST(InputEvents, ListenersSeeEveryEventUntilRemoved) {
    Input in(NoDevices());
    int seen = 0;
    // The comparison adds 1 for a mouse press and 0 for other events. The returned id is what
    // RemoveListener needs, and the second event below must leave the count at 1.
    int id = in.AddListener([&](const SDL_Event& e) { seen += e.type == SDL_MOUSEBUTTONDOWN; });
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    in.HandleEvent(e);
    in.RemoveListener(id);
    in.HandleEvent(e);
    EXPECT_EQ(seen, 1);
}

TEST(InputMapping, StickDeadZone) {
    struct Case {
        float in, out;
    };
    // Values within 0.12 of the centre become 0 and the rest is stretched to fill the range, so
    // there is no jump at the edge: (0.56 - 0.12) / (1 - 0.12) = 0.5. The sign is kept.
    for (Case c : {Case{0.0f, 0.0f}, Case{0.12f, 0.0f}, Case{-0.1f, 0.0f}, Case{1.0f, 1.0f},
                   Case{-1.0f, -1.0f}, Case{0.56f, 0.5f}, Case{-0.56f, -0.5f}})
        EXPECT_NEAR(ApplyDeadZone(c.in, 0.12f), c.out, 1e-5f) << c.in;
}

// A device held in any orientation whose screen's right edge is lowered by 30 degrees must
// steer right: the steering value (minus the screen x of the reading) is +0.5. Each reading
// is worked out from the device's own axes (portrait: x right, y top).
TEST(InputMapping, TiltToTheRightSteersRightInEveryOrientation) {
    struct Case {
        int orientation;
        Vec3 device;  // reading, away from the ground, in gravity units
    };
    // The cosine of 30 degrees; the 0.5 in the readings is its sine.
    const float c30 = std::sqrt(3.0f) * 0.5f;
    const Case cases[] = {
        {SDL_ORIENTATION_LANDSCAPE, {c30, 0.5f, 0}},            // device right edge on top
        {SDL_ORIENTATION_UNKNOWN, {c30, 0.5f, 0}},              // taken as landscape
        {SDL_ORIENTATION_LANDSCAPE_FLIPPED, {-c30, -0.5f, 0}},  // device left edge on top
        {SDL_ORIENTATION_PORTRAIT, {-0.5f, c30, 0}},
        {SDL_ORIENTATION_PORTRAIT_FLIPPED, {0.5f, -c30, 0}},
    };
    for (const Case& c : cases) {
        // The same physical tilt must give the same screen reading in each row, x = -0.5 and y =
        // 0.866, however the device's own axes lie.
        Vec3 screen = ScreenAcceleration(c.device, c.orientation);
        EXPECT_NEAR(-screen.x, 0.5f, 1e-5f) << c.orientation;
        EXPECT_NEAR(screen.y, c30, 1e-5f) << c.orientation;
    }
    Input in(NoDevices());
    // The injected value is the screen reading with x = -0.5, and accelerationX() reports +0.5, so
    // the sign is turned inside the service and callers must not negate it again.
    in.InjectAcceleration(ScreenAcceleration({c30, 0.5f, 0}, SDL_ORIENTATION_LANDSCAPE));
    in.Snapshot();
    EXPECT_NEAR(in.accelerationX(), 0.5f, 1e-5f);
}

TEST(InputMapping, DesktopPhonePathEmulatesTiltWithTheBracketKeys) {
    // The phone path without a sensor: the brackets stand in for tilt, right positive and left
    // negative, and cancel when both are held.
    Input in(InputOptions{.devices = false, .pumpEvents = false, .mobile = true});
    ASSERT_FALSE(in.hasAccelerometer());
    Press(in, SDLK_RIGHTBRACKET);
    in.Snapshot();
    EXPECT_FLOAT_EQ(in.accelerationX(), Input::TILT_EMULATED);
    Release(in, SDLK_RIGHTBRACKET);
    Press(in, SDLK_LEFTBRACKET);
    in.Snapshot();
    EXPECT_FLOAT_EQ(in.accelerationX(), -Input::TILT_EMULATED);
    // The left bracket is still down from the step before, so both are held now.
    Press(in, SDLK_RIGHTBRACKET);
    in.Snapshot();
    EXPECT_EQ(in.accelerationX(), 0.0f) << "both held: level";

    Input desk(NoDevices());
    Press(desk, SDLK_RIGHTBRACKET);
    desk.Snapshot();
    EXPECT_EQ(desk.accelerationX(), 0.0f) << "no tilt outside the phone path";
}

// Pads: SDL virtual joysticks stand in for real controllers, through the same SDL calls.
class InputPad : public ::testing::Test {
  protected:
    // Asks for as many axes and buttons as SDL's controller enums have, so those constants can be
    // used directly as indices. The descriptor keeps the name pointer without copying it, so the
    // string must outlive it.
    static SDL_VirtualJoystickDesc Desc(Uint16 type, const char* name) {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = type;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = name;
        return d;
    }
    // SDL finds a joystick by instance id once it has been opened, so this works after a Frame in
    // which the service has picked up the pad. Before that it returns null.
    static SDL_Joystick* Virtual(int deviceIndex) {
        return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
    }
    // Runs the service's own start of frame instead of HandleEvent and Snapshot, so attaching and
    // removing a pad takes the path used in a real frame.
    static void Frame(Input& in) { in.OnFrameBegin(); }
};

TEST_F(InputPad, HotPlugReadsTriggersStickAndShouldersAndReleasesOnRemoval) {
    Input in(InputOptions{.devices = true, .pumpEvents = true});
    Frame(in);
    // The later counts assume a start from zero, so a real controller plugged into the machine
    // stops the test here.
    ASSERT_EQ(in.controllerCount(), 0);
    SDL_VirtualJoystickDesc d = Desc(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "tt test pad");
    int index = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(index, 0) << SDL_GetError();
    Frame(in);
    ASSERT_EQ(in.controllerCount(), 1);

    SDL_Joystick* js = Virtual(index);
    ASSERT_NE(js, nullptr);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, -16384);
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1);
    Frame(in);
    Frame(in);  // virtual values arrive with the next update
    EXPECT_NEAR(in.GetAxisRaw("Throttle"), 1.0f, 1e-3f);
    // Half left is about -0.5 raw, and the dead zone turns it into -(0.5 - 0.12) / 0.88, about
    // -0.43.
    EXPECT_NEAR(in.GetAxisRaw("Horizontal"), ApplyDeadZone(-16384 / 32767.0f, 0.12f), 1e-3f);
    EXPECT_TRUE(in.GetButton("ShiftUp"));

    // 3000 of 32767 is about 0.09, below the dead zone of 0.12, so the axis must read exactly 0.
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // inside the dead zone
    Frame(in);
    Frame(in);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 0.0f);

    // The trigger and the shoulder are still pressed when the pad goes. No release arrives for
    // them, so the removal itself has to bring both back to neutral.
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0);
    Frame(in);
    EXPECT_EQ(in.controllerCount(), 0);
    EXPECT_EQ(in.GetAxisRaw("Throttle"), 0.0f);
    EXPECT_FALSE(in.GetButton("ShiftUp"));
}

// The car eases in what is on or off (keys, the D-pad) and follows a stick as it is; a pad's A
// and Return both press a dialog's default button, taken by one taker per press.
TEST_F(InputPad, SticksAreAnalogueTheDPadKeysAndAAreOnOrOff) {
    Input in(InputOptions{.devices = true, .pumpEvents = true});
    SDL_VirtualJoystickDesc d = Desc(SDL_JOYSTICK_TYPE_GAMECONTROLLER, "tt test pad");
    int index = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(index, 0) << SDL_GetError();
    Frame(in);
    SDL_Joystick* js = Virtual(index);
    // 20000 of 32767 is about 0.61 raw and 0.56 after the dead zone, well clear of the limit of
    // 0.3 tested below.
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 20000);
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 20000);
    Frame(in);
    Frame(in);
    EXPECT_GT(in.GetAxisRaw("Horizontal"), 0.3f);
    EXPECT_FALSE(in.GetAxisDigital("Horizontal"));
    EXPECT_FALSE(in.GetAxisDigital("Throttle"));
    Press(in, SDLK_LEFT);  // a key held harder than the stick wins, and is on or off
    Frame(in);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), -1.0f);
    EXPECT_TRUE(in.GetAxisDigital("Horizontal"));
    Release(in, SDLK_LEFT);
    // The stick is centred and the arrow key released first, so the D-pad is the sole source of
    // the 1.0 expected below.
    SDL_JoystickSetVirtualAxis(js, SDL_CONTROLLER_AXIS_LEFTX, 0);
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    SDL_JoystickSetVirtualButton(js, SDL_CONTROLLER_BUTTON_A, 1);
    Frame(in);
    Frame(in);
    EXPECT_EQ(in.GetAxisRaw("Horizontal"), 1.0f);
    EXPECT_TRUE(in.GetAxisDigital("Horizontal"));
    EXPECT_TRUE(in.GetButton(InputNames::SUBMIT));
    // Virtual pads belong to SDL and not to this Input, so one left attached would still be there
    // for a later test.
    SDL_JoystickDetachVirtual(index);
    Frame(in);
}

// GetButtonDown can be asked repeatedly within a frame, while TakeButtonDown succeeds once per
// press. That way one press of Return cannot confirm two dialogs.
TEST(InputButtons, ReturnOrEnterSubmitsOncePerPress) {
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_KP_ENTER}) {
        Input in(NoDevices());
        Press(in, key);
        in.Snapshot();
        EXPECT_TRUE(in.GetButtonDown(InputNames::SUBMIT));
        EXPECT_TRUE(in.TakeButtonDown(InputNames::SUBMIT));
        EXPECT_FALSE(in.TakeButtonDown(InputNames::SUBMIT)) << "taken already";
        EXPECT_TRUE(in.GetButtonDown(InputNames::SUBMIT)) << "still reads as went down";
        in.Snapshot();
        EXPECT_FALSE(in.TakeButtonDown(InputNames::SUBMIT)) << "held is not a new press";
        // Release and press fall in the same frame, so the button is down in both snapshots. It
        // must still count as a new press that can be taken.
        Release(in, key);
        Press(in, key);
        in.Snapshot();
        EXPECT_TRUE(in.TakeButtonDown(InputNames::SUBMIT));
    }
}

TEST_F(InputPad, MappingFromTheEnvironmentMakesAJoystickAController) {
    // Learn the GUID SDL gives this virtual joystick, then start afresh with a mapping for it.
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
    // The type is unknown and not a game controller, so it takes the mapping below to make the
    // service count it as one.
    SDL_VirtualJoystickDesc d = Desc(SDL_JOYSTICK_TYPE_UNKNOWN, "tt plain stick");
    d.vendor_id = 0x1234;
    d.product_id = 0x5678;
    int index = SDL_JoystickAttachVirtualEx(&d);
    ASSERT_GE(index, 0);
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    SDL_JoystickDetachVirtual(index);
    // SDL reads the mapping variable when its controller support starts, so the subsystem is shut
    // down here and started again by the Input created after setenv.
    SDL_QuitSubSystem(SDL_INIT_JOYSTICK);

    // The format is GUID, name, then pairs of control and source: b0 is button 0 and a0 is axis 0.
    // Full deflection of axis 0 therefore arrives as the right trigger, which drives Throttle.
    std::string mapping = std::string(guid) + ",tt plain stick,a:b0,b:b1,righttrigger:a0,";
    setenv("SDL_GAMECONTROLLERCONFIG", mapping.c_str(), 1);
    {
        Input in(InputOptions{.devices = true, .pumpEvents = true});
        index = SDL_JoystickAttachVirtualEx(&d);
        ASSERT_GE(index, 0);
        Frame(in);
        EXPECT_EQ(in.controllerCount(), 1);
        SDL_JoystickSetVirtualAxis(Virtual(index), 0, 32767);
        Frame(in);
        Frame(in);
        EXPECT_NEAR(in.GetAxisRaw("Throttle"), 1.0f, 1e-3f);
        SDL_JoystickDetachVirtual(index);
        Frame(in);
    }
    // The environment is shared by the whole process, so the variable is removed again before
    // other tests start SDL.
    unsetenv("SDL_GAMECONTROLLERCONFIG");
}

}  // namespace
}  // namespace tt
