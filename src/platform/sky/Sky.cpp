#include "platform/sky/Sky.h"

#include <libnova/julian_day.h>
#include <libnova/lunar.h>
#include <libnova/solar.h>
#include <libnova/transform.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"

namespace tt {

namespace {

float Smooth(float a, float b, float x) {
    float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
Color Mix(const Color& a, const Color& b, float t) {
    return a + (b - a) * t;
}

// Towards an object at libnova's horizontal position (azimuth from the south, westwards).
Vec3 Direction(const ln_hrz_posn& h) {
    // With +z north and +x east, an azimuth of 0 (south) becomes 180 and points to -z at the
    // horizon; sums past 360 need no wrap for sin and cos.
    double compass = glm::radians(h.az + 180.0);  // from the north, eastwards
    double alt = glm::radians(h.alt);
    return Vec3(static_cast<float>(std::sin(compass) * std::cos(alt)),
                static_cast<float>(std::sin(alt)),
                static_cast<float>(std::cos(compass) * std::cos(alt)));
}

// Palette of the sky.
// The moon's series without its terms below this size: a fortieth of the work (2 ms a sample
// with all of them, in the frame that crosses the hour) for under 5 arc seconds of its place,
// a thirtieth of a pixel.
constexpr double MOON_PRECISION = 1e-5;

constexpr Color ZENITH_DAY{0.20f, 0.42f, 0.82f, 1}, ZENITH_NIGHT{0.008f, 0.012f, 0.04f, 1};
constexpr Color HORIZON_DAY{0.68f, 0.80f, 0.93f, 1}, HORIZON_NIGHT{0.03f, 0.04f, 0.08f, 1};
constexpr Color HORIZON_GOLD{0.98f, 0.58f, 0.28f, 1}, ZENITH_GOLD{0.32f, 0.33f, 0.58f, 1};
constexpr Color SUN_WARM{1.0f, 0.55f, 0.25f, 1}, SUN_HIGH{1.0f, 0.96f, 0.90f, 1};
constexpr Color AMBIENT_DAY{0.42f, 0.45f, 0.50f, 1}, AMBIENT_NIGHT{0.04f, 0.05f, 0.09f, 1};
constexpr Color AMBIENT_GOLD{0.45f, 0.32f, 0.25f, 1};
constexpr Color MOON_COLOR{0.85f, 0.87f, 0.92f, 1};
constexpr Color MOON_LIGHT{0.16f, 0.19f, 0.30f, 1};
// Linear light. The sun's strength at full height, ambient light from the sky by day and by
// night, and the share of sky and sun that comes back up from the ground.
constexpr float SUN_STRENGTH = 1.7f, MOON_STRENGTH = 0.1f;
constexpr Color SKY_LIGHT_DAY{0.30f, 0.36f, 0.46f, 1}, SKY_LIGHT_NIGHT{0.012f, 0.015f, 0.030f, 1};
constexpr Color SKY_LIGHT_GOLD{0.26f, 0.17f, 0.14f, 1};
constexpr float GROUND_FROM_SKY = 0.35f, GROUND_FROM_SUN = 0.10f;
constexpr Color CLOUD_NIGHT{0.012f, 0.014f, 0.022f, 1};
// The picture's exposure by day, in the golden hour and at full night.
constexpr float EXPOSURE_DAY = 1.0f, EXPOSURE_GOLD = 1.4f, EXPOSURE_NIGHT = 2.0f;

}  // namespace

int DaysInMonth(int year, int month) {
    static constexpr int DAYS[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : DAYS[std::clamp(month, 1, 12) - 1];
}

ClockSettings Normalized(ClockSettings c) {
    // The date is clamped before the hour moves it, so 31 February becomes the 28th or 29th and
    // does not spill into March.
    c.month = std::clamp(c.month, 1, 12);
    c.day = std::clamp(c.day, 1, DaysInMonth(c.year, c.month));
    if (!std::isfinite(c.hour)) c.hour = 0.0f;
    // floor, not truncation, sends negative hours back: -1 gives -1 day and hour 23.
    int days = static_cast<int>(std::floor(c.hour / 24.0f));
    c.hour -= days * 24.0f;
    // An hour of -1e-9 floors to day -1, and adding 24 rounds to exactly 24.0f; this turns it into
    // hour 0 of the day it started from.
    if (c.hour >= 24.0f) {  // float rounding just below a whole day
        c.hour -= 24.0f;
        ++days;
    }
    if (c.hour < 0.0f) c.hour = 0.0f;
    for (; days > 0; --days)
        if (++c.day > DaysInMonth(c.year, c.month)) {
            c.day = 1;
            if (++c.month > 12) {
                c.month = 1;
                ++c.year;
            }
        }
    // Going back, the month changes first because the day is then that month's last: one day
    // before 1 March 2000 is 29 February.
    for (; days < 0; ++days)
        if (--c.day < 1) {
            if (--c.month < 1) {
                c.month = 12;
                --c.year;
            }
            c.day = DaysInMonth(c.year, c.month);
        }
    return c;
}

SkyColors SkyColorsForElevation(float e) {
    SkyColors s;
    const float day = Smooth(-10.0f, 8.0f, e);
    const float golden = Smooth(-8.0f, 0.0f, e) * (1.0f - Smooth(4.0f, 16.0f, e));
    // The sky's own colours are blended as seen, then decoded.
    s.zenith = ToLinear(Mix(Mix(ZENITH_NIGHT, ZENITH_DAY, day), ZENITH_GOLD, golden * 0.5f));
    s.horizon = ToLinear(Mix(Mix(HORIZON_NIGHT, HORIZON_DAY, day), HORIZON_GOLD, golden * 0.8f));
    const float intensity = Smooth(-3.0f, 10.0f, e);
    s.sunLight =
        ToLinear(Mix(SUN_WARM, SUN_HIGH, Smooth(0.0f, 25.0f, e))) * (intensity * SUN_STRENGTH);
    s.ambient = Mix(Mix(SKY_LIGHT_NIGHT, SKY_LIGHT_DAY, Smooth(-10.0f, 10.0f, e)), SKY_LIGHT_GOLD,
                    golden * 0.4f);
    s.ambientGround = s.ambient * GROUND_FROM_SKY + s.sunLight * GROUND_FROM_SUN;
    s.fog = s.horizon;
    s.clouds = Mix(CLOUD_NIGHT, s.ambient * 1.6f + s.sunLight * 0.45f, Smooth(-12.0f, 2.0f, e));
    s.stars = 1.0f - Smooth(-14.0f, -4.0f, e);
    // As the light fades the eye opens: the golden hour a little, the night most.
    s.exposure = Mix(Color(EXPOSURE_NIGHT), Color(EXPOSURE_DAY), Smooth(-12.0f, 6.0f, e)).r +
                 (EXPOSURE_GOLD - EXPOSURE_DAY) * golden;
    s.zenith.a = s.horizon.a = s.sunLight.a = s.ambient.a = s.ambientGround.a = s.fog.a = 1.0f;
    s.clouds.a = 1.0f;
    return s;
}

// [SECTION] Sky

DateTime Sky::now() const {
    ClockSettings c = Normalized(clock);
    // Float hours carry a few milliseconds of error; whole seconds read true (10.0833 is 10:05).
    long secs = std::lround(static_cast<double>(c.hour) * 3600.0);
    // 23.9999 h is 86399.64 s and rounds to 86400, which would read 24:00:00; going through hour
    // 24 moves the date on too, across a month or year end if need be.
    if (secs >= 24 * 3600) {
        c.hour = 24.0f;
        c = Normalized(c);
        secs = 0;
    }
    DateTime t;
    t.year = c.year;
    t.month = c.month;
    t.day = c.day;
    t.hour = static_cast<int>(secs / 3600);
    t.minute = static_cast<int>(secs / 60 % 60);
    t.second = static_cast<int>(secs % 60);
    return t;
}

void Sky::NormalizeClock() {
    clock = Normalized(clock);
}

void Sky::Awake() {
    if (!sunLight) {
        GameObject& o = scene().CreateObject("Sun", &transform());
        sunLight = &o.AddComponent<Light>(LightType::Directional);
    }
    Refresh();
}

void Sky::Update() {
    const bool moved = std::abs(JulianDay() - refreshed_jd_) >= REFRESH_MINUTES / 1440.0;
    const bool placed = world.latitude != refreshed_world_.latitude ||
                        world.longitude != refreshed_world_.longitude ||
                        world.utcOffset != refreshed_world_.utcOffset;
    if (moved || placed) Refresh();
    const float dt = scene().time.deltaTime;
    cloud_offset_ = glm::fract(cloud_offset_ + Vec2(CLOUD_DRIFT_X, CLOUD_DRIFT_Z) * dt);
    if (auto* r = scene().GetService<Renderer>()) r->sky.cloudOffset = cloud_offset_;
}

double Sky::JulianDay() const {
    ClockSettings c = Normalized(clock);
    ln_date date{c.year, c.month, c.day, 0, 0, 0.0};
    // Taking the offset off the day number needs no calendar step: 02:00 at offset 3 comes out as
    // 23:00 of the day before.
    return ln_get_julian_day(&date) + (c.hour - world.utcOffset) / 24.0;
}

Sky::Places Sky::PlacesAt(long long hour) {
    const double jd = static_cast<double>(hour) / 24.0;
    Places p;
    p.hour = hour;
    ln_get_solar_equ_coords(jd, &p.sun);
    ln_get_lunar_equ_coords_prec(jd, &p.moon, MOON_PRECISION);
    p.moonPhase = ln_get_lunar_disk(jd);
    return p;
}

void Sky::InterpolatePlaces(double jd) {
    const auto hour = static_cast<long long>(std::floor(jd * 24.0));
    // The pair brackets the clock and is kept within the hour. A step to the next hour costs one
    // new sample; a larger jump or a step back costs two.
    if (!places_set_ || places_[0].hour != hour) {
        // Moving on by an hour keeps the sample already made.
        if (places_set_ && places_[1].hour == hour)
            places_[0] = places_[1];
        else
            places_[0] = PlacesAt(hour);
        places_[1] = PlacesAt(hour + 1);
        places_set_ = true;
    }
    const double f = jd * 24.0 - static_cast<double>(hour);
    auto lerp = [f](const ln_equ_posn& a, const ln_equ_posn& b) {
        // From 359.9 to 0.4 the raw difference is -359.5, which becomes +0.5; half way gives
        // 360.15, wrapped to 0.15 below.
        double dra = std::remainder(b.ra - a.ra, 360.0);  // the shorter way across 0 h
        ln_equ_posn out{a.ra + dra * f, a.dec + (b.dec - a.dec) * f};
        if (out.ra < 0.0) out.ra += 360.0;
        if (out.ra >= 360.0) out.ra -= 360.0;
        return out;
    };
    sun_equ_ = lerp(places_[0].sun, places_[1].sun);
    moon_equ_ = lerp(places_[0].moon, places_[1].moon);
    moon_phase_ = static_cast<float>(places_[0].moonPhase +
                                     (places_[1].moonPhase - places_[0].moonPhase) * f);
}

void Sky::Refresh() {
    const double jd = JulianDay();
    refreshed_jd_ = jd;
    refreshed_world_ = world;
    ln_lnlat_posn observer{world.longitude, world.latitude};
    InterpolatePlaces(jd);
    ln_hrz_posn hrz{};
    ln_get_hrz_from_equ(&sun_equ_, &observer, jd, &hrz);
    sun_dir_ = Direction(hrz);
    sun_elevation_ = static_cast<float>(hrz.alt);
    ln_get_hrz_from_equ(&moon_equ_, &observer, jd, &hrz);
    moon_dir_ = Direction(hrz);
    moon_elevation_ = static_cast<float>(hrz.alt);
    colors_ = SkyColorsForElevation(sun_elevation_);

    // By day the light comes from the sun; once it has set, dimly from the moon if it is up.
    if (Light* light = sunLight.Get()) {
        Vec3 towards = sun_dir_;
        Color col = colors_.sunLight;
        if (sun_elevation_ < -3.0f) {
            float up = Smooth(-2.0f, 8.0f, moon_elevation_);
            towards = moon_dir_;
            col = MOON_LIGHT * (up * (0.3f + 0.7f * moon_phase_) * MOON_STRENGTH);
        }
        if (towards.y < 0.05f) towards = glm::normalize(Vec3(towards.x, 0.05f, towards.z));
        light->transform().SetRotation(LookRotation(-towards));
        light->color = Color(Vec3(col), 1.0f);
        light->intensity = 1.0f;
    }
    if (auto* r = scene().GetService<Renderer>()) {
        r->settings.ambientLight = colors_.ambient;
        r->settings.ambientGround = colors_.ambientGround;
        r->settings.exposure = colors_.exposure;
        r->settings.fogColor = colors_.fog;
        SkyBackdrop& b = r->sky;
        b.zenith = colors_.zenith;
        b.horizon = colors_.horizon;
        b.ground = Mix(colors_.horizon, BLACK, 0.5f);
        b.sunDirection = sun_dir_;
        // The glow around the sun fades as it sinks below the horizon.
        b.sunColor = ToLinear(Mix(SUN_WARM, SUN_HIGH, Smooth(0.0f, 25.0f, sun_elevation_))) *
                     Smooth(-9.0f, 0.0f, sun_elevation_);
        b.moonColor = ToLinear(MOON_COLOR);
        b.cloudColor = colors_.clouds;
        b.moonDirection = moon_dir_;
        b.moonPhase = moon_phase_;
        b.stars = colors_.stars;
    }
}

// [SECTION] SkyTime

void SkyTime::Awake() {
    sky_ = gameObject().GetComponent<Sky>();
}

void SkyTime::Update() {
    Advance(scene().time.deltaTime);
}

void SkyTime::Advance(float seconds) {
    if (!sky_) sky_ = gameObject().GetComponent<Sky>();
    if (!sky_ || dayLengthMinutes <= 0.0f || seconds <= 0.0f) return;
    sky_->NormalizeClock();
    // A clock hour other than the one written last was set from outside and replaces the exact
    // hour. The initial -1 cannot match a normalized hour, so the first call adopts the clock.
    if (sky_->clock.hour != written_hour_) exact_hour_ = sky_->clock.hour;
    // With 20 minutes a day, one second adds 24 / 1200 = 0.02 hours.
    exact_hour_ += static_cast<double>(seconds) * 24.0 / (dayLengthMinutes * 60.0);
    double days = std::floor(exact_hour_ / 24.0);
    exact_hour_ -= days * 24.0;
    if (static_cast<float>(exact_hour_) >= 24.0f) {  // a hair below 24 is the next midnight
        exact_hour_ = 0.0;
        days += 1.0;
    }
    // Whole days go through on their own, so the date moves without touching the time of day: 2
    // days are hour 48, which normalizes to 0.
    sky_->clock.hour = static_cast<float>(days * 24.0);
    sky_->NormalizeClock();  // moves the date by the whole days
    sky_->clock.hour = static_cast<float>(exact_hour_);
    written_hour_ = sky_->clock.hour;
}

}  // namespace tt
