#include <gtest/gtest.h>
#include <libnova/julian_day.h>
#include <libnova/lunar.h>
#include <libnova/solar.h>
#include <libnova/transform.h>

#include <cmath>

#include "platform/engine/Scene.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/sky/Sky.h"

namespace tt {
namespace {

// The game's place and date: 45 N, 34 E, three hours ahead of UT, 13 June 1981.
Sky& AddSky(Scene& scene, float hour) {
    GameObject& o = scene.CreateObject("sky");
    Sky& sky = o.AddComponent<Sky>();
    sky.world = {45.0, 34.0, 3.0};
    sky.clock = {1981, 6, 13, hour};
    sky.Refresh();
    return sky;
}

TEST(SkyClock, ReadsWholeHoursAndMinutesAndRollsDays) {
    struct Case {
        ClockSettings clock;
        DateTime expect;
    };
    const Case cases[] = {
        {{1981, 6, 13, 12.0f}, {1981, 6, 13, 12, 0, 0}},
        {{1981, 6, 13, 24.0f}, {1981, 6, 14, 0, 0, 0}},
        {{1981, 6, 13, 4.5f}, {1981, 6, 13, 4, 30, 0}},
        {{1981, 6, 13, 1259.0f / 60.0f}, {1981, 6, 13, 20, 59, 0}},
        {{1981, 6, 13, 605.0f / 60.0f}, {1981, 6, 13, 10, 5, 0}},
        {{1981, 6, 13, 1439.0f / 60.0f}, {1981, 6, 13, 23, 59, 0}},
        {{1981, 6, 30, 24.0f}, {1981, 7, 1, 0, 0, 0}},
        {{1981, 12, 31, 25.5f}, {1982, 1, 1, 1, 30, 0}},
        {{1981, 2, 28, 24.0f}, {1981, 3, 1, 0, 0, 0}},
        {{1984, 2, 28, 24.0f}, {1984, 2, 29, 0, 0, 0}},
        {{1981, 6, 13, 49.5f}, {1981, 6, 15, 1, 30, 0}},
        {{1981, 3, 1, -1.0f}, {1981, 2, 28, 23, 0, 0}},
    };
    Scene scene;
    Sky& sky = scene.CreateObject("sky").AddComponent<Sky>();
    for (const Case& c : cases) {
        sky.clock = c.clock;
        DateTime t = sky.now();
        SCOPED_TRACE(testing::Message() << c.clock.year << "-" << c.clock.month << "-"
                                        << c.clock.day << " " << c.clock.hour);
        EXPECT_EQ(t.year, c.expect.year);
        EXPECT_EQ(t.month, c.expect.month);
        EXPECT_EQ(t.day, c.expect.day);
        EXPECT_EQ(t.hour, c.expect.hour);
        EXPECT_EQ(t.minute, c.expect.minute);
    }
}

// A 20-minute day runs 72 game minutes per real minute of scaled time, and stands still at a
// time scale of 0.
TEST(SkyTime, AdvancesByDayLengthFollowingScaledTime) {
    Scene scene;
    Sky& sky = AddSky(scene, 12.0f);
    SkyTime& time = sky.gameObject().AddComponent<SkyTime>();
    time.dayLengthMinutes = 20.0f;
    for (int i = 0; i < 3000; ++i) scene.Frame(0.02f);  // one real minute
    DateTime t = sky.now();
    EXPECT_EQ(t.hour, 13);
    EXPECT_EQ(t.minute, 12);
    EXPECT_NEAR(sky.clock.hour, 13.2f, 1e-4f);

    scene.time.timeScale = 0.0f;
    for (int i = 0; i < 500; ++i) scene.Frame(0.02f);
    EXPECT_NEAR(sky.clock.hour, 13.2f, 1e-4f);

    // Half speed: half as far. Then past midnight into the next day.
    scene.time.timeScale = 0.5f;
    for (int i = 0; i < 3000; ++i) scene.Frame(0.02f);
    EXPECT_NEAR(sky.clock.hour, 13.8f, 1e-4f);
    scene.time.timeScale = 1.0f;
    sky.clock.hour = 23.9f;                            // set from outside: the component follows
    for (int i = 0; i < 500; ++i) scene.Frame(0.02f);  // 10 s: 12 game minutes
    t = sky.now();
    EXPECT_EQ(t.day, 14);
    EXPECT_EQ(t.hour, 0);
    EXPECT_EQ(t.minute, 6);
}

// The sun from libnova: highest a little after 12:40 local time (34 E in a UTC+3 zone), due
// south, about 90 - 45 + 23.2 degrees up; rising in the north-east; well down at midnight.
TEST(Sky, SunFollowsPlaceDateAndHour) {
    Scene scene;
    Sky& sky = AddSky(scene, 12.0f + 44.0f / 60.0f);
    EXPECT_NEAR(sky.sunElevation(), 68.2f, 0.8f);
    EXPECT_LT(sky.sunDirection().z, 0.0f);  // south
    EXPECT_NEAR(sky.sunDirection().x, 0.0f, 0.03f);
    sky.clock.hour = 6.0f;
    sky.Refresh();
    EXPECT_GT(sky.sunElevation(), 5.0f);
    EXPECT_LT(sky.sunElevation(), 20.0f);
    EXPECT_GT(sky.sunDirection().x, 0.5f);  // east
    sky.clock.hour = 0.0f;
    sky.Refresh();
    EXPECT_LT(sky.sunElevation(), -15.0f);
    EXPECT_GE(sky.moonPhase(), 0.0f);
    EXPECT_LE(sky.moonPhase(), 1.0f);
}

TEST(Sky, ColoursBlueByDayGoldenAtDuskDarkAtNight) {
    SkyColors day = SkyColorsForElevation(50.0f);
    SkyColors dusk = SkyColorsForElevation(1.0f);
    SkyColors night = SkyColorsForElevation(-25.0f);
    EXPECT_GT(day.zenith.b, day.zenith.r * 2.0f);
    EXPECT_GT(dusk.horizon.r, dusk.horizon.b * 1.3f);
    EXPECT_LT(night.zenith.r + night.zenith.g + night.zenith.b, 0.1f);
    EXPECT_EQ(day.stars, 0.0f);
    EXPECT_EQ(night.stars, 1.0f);
    EXPECT_EQ(night.sunLight.r, 0.0f);
    EXPECT_GT(day.ambient.r, night.ambient.r * 4.0f);
    EXPECT_EQ(dusk.fog, dusk.horizon);
    // The picture opens up as the light fades, and the ground gives back less than the sky.
    EXPECT_GT(night.exposure, dusk.exposure * 0.99f);
    EXPECT_GT(dusk.exposure, day.exposure);
    EXPECT_LT(day.ambientGround.b, day.ambient.b);
}

TEST(Sky, DrivesTheRendererAndItsSunLight) {
    Scene scene;
    Renderer& r = scene.AddService<Renderer>(scene, nullptr);
    Sky& sky = AddSky(scene, 12.5f);
    ASSERT_TRUE(sky.sunLight);
    EXPECT_EQ(r.sun(), sky.sunLight.Get());
    Vec3 towards = -sky.sunLight->transform().forward();
    EXPECT_NEAR(glm::dot(towards, sky.sunDirection()), 1.0f, 1e-4f);
    Color noonAmbient = r.settings.ambientLight;
    EXPECT_EQ(r.settings.fogColor, sky.colors().fog);
    sky.clock.hour = 0.0f;
    scene.Frame(0.02f);
    EXPECT_LT(r.settings.ambientLight.r, noonAmbient.r * 0.25f);
    EXPECT_GT(r.sky.stars, 0.9f);
}

// A grey box on the ground seen from above: brighter at noon than at midnight.
TEST(Sky, LitBoxIsBrighterAtNoonThanAtMidnight) {
    WindowOptions o;
    o.width = 320;
    o.height = 180;
    std::string error;
    auto window = Window::Create(o, &error);
    ASSERT_TRUE(window) << error;
    auto scene = std::make_unique<Scene>();
    Renderer& r = scene->AddService<Renderer>(*scene, window.get());
    ASSERT_TRUE(r.ok()) << r.error();
    GameObject& cam = scene->CreateObject("camera");
    cam.transform().SetPosition(Vec3(0, 6, -6));
    cam.transform().LookAt(Vec3(0.0f));
    cam.AddComponent<Camera>();
    GameObject& box = scene->CreateObject("box");
    box.AddComponent<MeshRenderer>(MakeBox(Vec3(3.0f)),
                                   Material::Create("Diffuse", Color(0.7f, 0.7f, 0.7f, 1)));
    Sky& sky = AddSky(*scene, 12.0f);
    auto centre = [&](float hour) {
        sky.clock.hour = hour;
        scene->Frame(0.02f);
        r.DrawFrame();
        auto px = r.ReadPixels();
        const std::uint8_t* p = &px[(90 * 320 + 160) * 4];
        return p[0] + p[1] + p[2];
    };
    int noon = centre(12.0f);
    int midnight = centre(0.0f);
    EXPECT_GT(noon, 350);
    EXPECT_LT(midnight, noon / 4);
    scene.reset();
}

// The sky samples the sun's and moon's places once an hour and interpolates: anywhere in the
// hour, also where right ascension wraps from 360 to 0 degrees, it must agree with libnova
// computed for that very moment.
TEST(Sky, SunAndMoonAgreeWithTheirPlacesComputedForTheMoment) {
    ln_lnlat_posn observer{34.0, 45.0};
    auto jdOf = [](int y, int m, int d, double hourUt) {
        ln_date date{y, m, d, 0, 0, 0.0};
        return ln_get_julian_day(&date) + hourUt / 24.0;
    };
    auto ra = [](double jd, bool moon) {
        ln_equ_posn p{};
        moon ? ln_get_lunar_equ_coords(jd, &p) : ln_get_solar_equ_coords(jd, &p);
        return p.ra;
    };
    // The hour in which the moon's right ascension wraps, in June 1981: by day, then by hour.
    double wrap = -1.0;
    for (double jd = jdOf(1981, 6, 1, 0.0); wrap < 0.0 && jd < jdOf(1981, 7, 1, 0.0); jd += 1.0)
        if (ra(jd + 1.0, true) < ra(jd, true))
            for (double h = jd; h < jd + 1.0; h += 1.0 / 24.0)
                if (ra(h + 1.0 / 24.0, true) < ra(h, true)) {
                    wrap = h;
                    break;
                }
    ASSERT_GT(wrap, 0.0);
    // Moments in the moon's wrap hour and in the hour of the March equinox (17:03 UT), where
    // the sun's right ascension wraps, plus an ordinary June afternoon.
    std::vector<double> moments;
    for (double f : {0.02, 0.3, 0.55, 0.97}) moments.push_back(wrap + f / 24.0);
    for (double m : {1.0, 3.0, 30.0, 58.0}) moments.push_back(jdOf(1981, 3, 20, 17.0 + m / 60.0));
    moments.push_back(jdOf(1981, 6, 13, 12.4));

    Scene scene;
    Sky& sky = AddSky(scene, 12.0f);
    for (double jd : moments) {
        ln_date date{};
        ln_get_date(jd, &date);
        const double hourUt = date.hours + date.minutes / 60.0 + date.seconds / 3600.0;
        sky.clock = {date.years, date.months, date.days, static_cast<float>(hourUt + 3.0)};
        sky.Refresh();
        // The float clock rounds the moment to a few milliseconds: compare at the clock's own.
        const double at = jdOf(date.years, date.months, date.days, sky.clock.hour - 3.0);
        SCOPED_TRACE(testing::Message() << "JD " << at);
        for (bool moon : {false, true}) {
            ln_equ_posn equ{};
            moon ? ln_get_lunar_equ_coords(at, &equ) : ln_get_solar_equ_coords(at, &equ);
            ln_hrz_posn hrz{};
            ln_get_hrz_from_equ(&equ, &observer, at, &hrz);
            const Vec3 dir = moon ? sky.moonDirection() : sky.sunDirection();
            const float elevation = moon ? sky.moonElevation() : sky.sunElevation();
            EXPECT_NEAR(elevation, hrz.alt, 0.01) << (moon ? "moon" : "sun");
            const double compass = glm::degrees(std::atan2(dir.x, dir.z));
            EXPECT_NEAR(std::remainder(compass - (hrz.az + 180.0), 360.0), 0.0, 0.02)
                << (moon ? "moon" : "sun");
        }
        EXPECT_NEAR(sky.moonPhase(), ln_get_lunar_disk(at), 1e-3);
    }
}

}  // namespace
}  // namespace tt
