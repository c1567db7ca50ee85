// Street lights and windows against the day cycle: the start state by the clock, the shared
// and the per-window switch minute, and pending switches across state changes.
#include <set>
#include <string>

#include "SceneryFixture.h"
#include "game/data/Constants.h"
#include "game/world/UnitLight.h"
#include "game/world/UnitWindow.h"

namespace tt::testing {
namespace {

using T = Constants::Time;

// What a unit shows and what it still has pending, reduced to one type so that street lights and
// windows can be held against the same table; task keeps a TaskLight value as a plain int.
struct Look {
    bool lit;
    int task;
};

class SceneryLights : public SceneryFixture {
  protected:
    // The tests read a group straight after this call, with no Update in between, so the clock and
    // time_light_delta must be set first: they decide the start look and the switch minute.
    UnitLight& Lights(float z = 0) {
        GameObject& group = AddStreetLights(*tile, *assets, -7.0f, z, 25.0f, 4);
        return *group.GetComponent<UnitLight>();
    }
    // The clock must be set before this call too: a window that starts in sunrise or sunset draws
    // its minute there and then.
    UnitWindow& Window() {
        GameObject& w = AddWindow(*tile, *assets, Vec3(9, 3, 50), 270.0f);
        auto& unit = *w.GetComponent<UnitWindow>();
        scene.RunStarts();  // windows set themselves up on their first frame
        return unit;
    }
    static Look Of(const UnitLight& u) {
        for (auto& l : u.lights)
            EXPECT_EQ(l->activeSelf(), u.isLit()) << "a group switches together";
        return {u.isLit(), u.taskLight()};
    }
    static Look Of(const UnitWindow& u) {
        EXPECT_NE(u.window->activeSelf(), u.window_light->activeSelf()) << "exactly one look shown";
        return {u.window_light->activeSelf(), u.taskLight()};
    }
};

struct StartCase {
    const char* name;
    int state;
    // The cases sit around 270 + 20 = 290 for sunrise and 1200 + 20 = 1220 for sunset.
    float light_time;   // clock for street lights, the level's delay being 20
    // With the drawn minute unknown, only the ends of the hour give a sure result: at the start no
    // draw has been passed, and at the end every draw has, the largest being one below it.
    float window_time;  // clock for windows, whose minute is somewhere in the state's hour
    Look expected;
};

TEST_F(SceneryLights, StartStateFollowsTheClock) {
    // These are UnitLight's constants, yet the windows are compared with them too, so both
    // TaskLight sets must keep the same numbers.
    constexpr int IDLE = UnitLight::TaskLight::IDLE, ON = UnitLight::TaskLight::ON,
                  OFF = UnitLight::TaskLight::OFF;
    const StartCase cases[] = {
        {"night", T::STATE_NIGHT, 100, 100, {true, IDLE}},
        {"night after dusk", T::STATE_NIGHT, 1300, 1300, {true, IDLE}},
        {"day", T::STATE_DAY, 720, 720, {false, IDLE}},
        {"sunrise past the minute", T::STATE_SUNRISE, 291, T::SUNRISE_END, {false, IDLE}},
        {"sunrise before the minute", T::STATE_SUNRISE, 285, T::SUNRISE_START, {true, OFF}},
        {"sunrise on the minute", T::STATE_SUNRISE, 290, T::SUNRISE_START, {true, OFF}},
        {"sunset past the minute", T::STATE_SUNSET, 1221, T::SUNSET_END, {true, IDLE}},
        {"sunset before the minute", T::STATE_SUNSET, 1210, T::SUNSET_START, {false, ON}},
        {"sunset on the minute", T::STATE_SUNSET, 1220, T::SUNSET_START, {false, ON}},
    };
    studio->time_light_delta = 20;
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.name);
        SetClock(c.state, c.light_time);
        const Look light = Of(Lights());
        EXPECT_EQ(light.lit, c.expected.lit);
        EXPECT_EQ(light.task, c.expected.task);
        SetClock(c.state, c.window_time);
        const Look window = Of(Window());
        EXPECT_EQ(window.lit, c.expected.lit);
        EXPECT_EQ(window.task, c.expected.task);
    }
}

TEST_F(SceneryLights, PendingStreetLightSwitchesOnTheFirstMinuteAboveItsOwn) {
    studio->time_light_delta = 20;
    SetClock(T::STATE_SUNRISE, 285);  // 04:45
    UnitLight& lights = Lights();
    ASSERT_EQ(lights.timeSetLight(), 290);
    // The switch needs a time strictly above its minute: at 290 the group is still lit, and 291 is
    // the first value that turns it off.
    for (float minute : {286.f, 289.f, 290.f}) {
        studio->time = minute;
        Poll();
        EXPECT_TRUE(Of(lights).lit) << minute;
    }
    studio->time = 291;
    Poll();
    EXPECT_FALSE(Of(lights).lit);
    EXPECT_EQ(lights.taskLight(), UnitLight::TaskLight::IDLE);
}

TEST_F(SceneryLights, StreetLightsShareTheLevelMinuteWindowsDrawTheirOwn) {
    studio->time_light_delta = 17;
    SetClock(T::STATE_SUNSET, T::SUNSET_START);
    UnitLight& near = Lights(0);
    GameObject& other_tile = scene.CreateObject("tile-2");
    // Another tile and other placement arguments, so an equal minute comes from the shared delay:
    // 1200 + 17 = 1217.
    UnitLight& far =
        *AddStreetLights(other_tile, *assets, 7.0f, 40.0f, 30.0f, 2).GetComponent<UnitLight>();
    EXPECT_EQ(near.timeSetLight(), 1217);
    EXPECT_EQ(far.timeSetLight(), 1217);

    std::vector<UnitWindow*> windows;
    std::set<int> minutes;
    for (int i = 0; i < 24; ++i) {
        windows.push_back(&Window());
        minutes.insert(windows.back()->timeSetLight());
        EXPECT_GE(windows.back()->timeSetLight(), T::SUNSET_START);
        EXPECT_LT(windows.back()->timeSetLight(), T::SUNSET_END);
    }
    EXPECT_GT(minutes.size(), 5u) << "windows light up unevenly";

    // Through the hour of dusk the street lights go on together and the windows one by one.
    int lit_before = 0;
    // The end minute must be part of the loop: a window that drew SUNSET_END - 1 lights up only at
    // SUNSET_END, and the final count needs all 24.
    for (int minute = T::SUNSET_START; minute <= T::SUNSET_END; ++minute) {
        studio->time = static_cast<float>(minute);
        Poll();
        EXPECT_EQ(near.isLit(), minute > 1217);
        EXPECT_EQ(far.isLit(), minute > 1217);
        int lit = 0;
        for (UnitWindow* w : windows) lit += Of(*w).lit;
        int expected = 0;
        for (UnitWindow* w : windows) expected += minute > w->timeSetLight();
        EXPECT_EQ(lit, expected) << minute;
        EXPECT_GE(lit, lit_before);
        lit_before = lit;
    }
    EXPECT_EQ(lit_before, static_cast<int>(windows.size()));
}

TEST_F(SceneryLights, PendingSwitchSurvivesTheEndOfDuskOrDawn) {
    studio->time_light_delta = 20;
    // Sunset to night before the minute: the light stays dark and lights up at its minute.
    SetClock(T::STATE_SUNSET, 1210);
    UnitLight& dusk = Lights();
    // The state moves on at 1215 with the switch due at 1220; a light that took its look from
    // NIGHT alone would already be lit here.
    SetClock(T::STATE_NIGHT, 1215);
    Poll();
    EXPECT_FALSE(Of(dusk).lit);
    EXPECT_EQ(dusk.taskLight(), UnitLight::TaskLight::ON);
    studio->time = 1221;
    Poll();
    EXPECT_TRUE(Of(dusk).lit);
    EXPECT_EQ(dusk.taskLight(), UnitLight::TaskLight::IDLE);

    // Sunrise to day before the minute: the light and window stay lit and go dark on their own.
    SetClock(T::STATE_SUNRISE, 280);
    UnitLight& dawn = Lights();
    // Back to the first minute of dawn, since the window, unlike the lamps with their 290, may
    // draw any minute of the hour; from there its switch is surely still pending.
    SetClock(T::STATE_SUNRISE, T::SUNRISE_START);
    UnitWindow& window = Window();
    const int minute = window.timeSetLight();
    SetClock(T::STATE_DAY, 285);
    Poll();
    EXPECT_TRUE(Of(dawn).lit);
    EXPECT_EQ(dawn.taskLight(), UnitLight::TaskLight::OFF);
    EXPECT_EQ(window.timeSetLight(), minute) << "the end of dawn draws no new minute";
    // On its own minute the window is still lit with OFF pending; SUNRISE_END below is past every
    // minute it can draw and past the lamps' 290.
    studio->time = static_cast<float>(window.timeSetLight());
    Poll();
    EXPECT_TRUE(Of(window).lit);
    EXPECT_EQ(window.taskLight(), UnitWindow::TaskLight::OFF);
    studio->time = T::SUNRISE_END;
    Poll();
    EXPECT_FALSE(Of(dawn).lit);
    EXPECT_FALSE(Of(window).lit);
    EXPECT_EQ(window.taskLight(), UnitWindow::TaskLight::IDLE);
}

TEST_F(SceneryLights, DayToSunsetAndNightToSunriseScheduleTheSwitch) {
    studio->time_light_delta = 25;
    SetClock(T::STATE_DAY, 1199);
    UnitLight& lights = Lights();
    UnitWindow& window = Window();
    // Both units started idle in daylight, so the poll that sees the state change must set the
    // minute: 1200 + 25 = 1225 for the lamps.
    SetClock(T::STATE_SUNSET, 1200);
    Poll();
    EXPECT_EQ(lights.timeSetLight(), 1225);
    EXPECT_EQ(Of(lights).task, UnitLight::TaskLight::ON);
    EXPECT_FALSE(Of(window).lit);
    EXPECT_EQ(window.taskLight(), UnitWindow::TaskLight::ON);
    studio->time = 1260;
    Poll();
    EXPECT_TRUE(Of(lights).lit);
    EXPECT_TRUE(Of(window).lit);

    // The night gets a poll of its own so that the units go from NIGHT to SUNRISE; the new minute
    // is 270 + 25 = 295, and 296 puts the lamps out.
    SetClock(T::STATE_NIGHT, 1300);
    Poll();
    SetClock(T::STATE_SUNRISE, 270);
    Poll();
    EXPECT_EQ(lights.timeSetLight(), 295);
    EXPECT_EQ(Of(lights).task, UnitLight::TaskLight::OFF);
    EXPECT_TRUE(Of(window).lit);
    studio->time = 296;
    Poll();
    EXPECT_FALSE(Of(lights).lit);
}

TEST_F(SceneryLights, WithoutAClockNothingIsLitAndPollingIsSafe) {
    // From here on studio points at a destroyed object, so SetClock must not be used; both looks
    // are read directly because Of() demands that exactly one be shown.
    scene.Destroy(&studio->gameObject());
    UnitLight& lights = Lights();
    UnitWindow& window = Window();
    Poll();
    EXPECT_FALSE(lights.isLit());
    EXPECT_FALSE(window.window->activeSelf());
    EXPECT_FALSE(window.window_light->activeSelf());
}

}  // namespace
}  // namespace tt::testing
