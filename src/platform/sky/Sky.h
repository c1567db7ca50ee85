// Sky: a place on Earth and a clock. From them it computes the sun and the moon (libnova) and
// the sky's colours, and drives the sun light, the ambient light, the fog colour and the
// backdrop of the renderer every frame.
#pragma once

#include <libnova/ln_types.h>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/render/Color.h"

namespace tt {

class Light;

struct WorldSettings {
    double latitude = 0.0;   // degrees north
    double longitude = 0.0;  // degrees east
    double utcOffset = 0.0;  // hours ahead of universal time
};

struct ClockSettings {
    int year = 2000;
    int month = 1;       // 1..12
    int day = 1;         // 1..31
    float hour = 12.0f;  // local hours; 24 and above roll into the next day, below 0 into the last
};

// The clock with its hour rolled into [0, 24) and the date moved by as many days.
ClockSettings Normalized(ClockSettings clock);
int DaysInMonth(int year, int month);

struct DateTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
};

// Colours and light of the sky for one sun elevation, all linear.
struct SkyColors {
    Color zenith, horizon;
    Color sunLight;       // colour x intensity of the directional light
    Color ambient;        // from the sky above
    Color ambientGround;  // from the ground below
    Color fog;
    Color clouds;           // the lit side of the clouds
    float stars = 0.0f;     // 0 by day, 1 at full night
    float exposure = 1.0f;  // of the picture: raised as the light fades, so night reads too
};
// Blue by day, golden at dusk and dawn, dark at night.
SkyColors SkyColorsForElevation(float sunElevationDegrees);

class Sky : public Component {
  public:
    WorldSettings world;
    ClockSettings clock;

    // The clock as a calendar date-time (whole hours and minutes, the seconds rounded), with
    // hours of 24 and above rolled into the following days.
    DateTime now() const;
    // Rolls clock.hour into [0, 24), moving the date by whole days.
    void NormalizeClock();

    // Results of the last Refresh (each Update).
    Vec3 sunDirection() const { return sun_dir_; }  // towards the sun; +x east, +z north
    Vec3 moonDirection() const { return moon_dir_; }
    float sunElevation() const { return sun_elevation_; }  // degrees above the horizon
    float moonElevation() const { return moon_elevation_; }
    float moonPhase() const { return moon_phase_; }  // lit fraction
    const SkyColors& colors() const { return colors_; }

    // The directional light driven by the sky; created as a child "Sun" when not set.
    Ref<Light> sunLight;

    // Computes sun, moon and colours for the clock now and pushes them to the renderer.
    void Refresh();

    void Awake() override;
    // Refreshes once the clock has moved by REFRESH_MINUTES or the place has changed: the
    // sun crosses the sky at a quarter of a degree per game minute, far below a visible step.
    void Update() override;

    static constexpr double REFRESH_MINUTES = 0.1;  // game minutes
    // The clouds' drift in units of their pattern per second of game time, along x and z.
    static constexpr float CLOUD_DRIFT_X = 0.0011f, CLOUD_DRIFT_Z = 0.0004f;

  private:
    // The sun's and moon's places among the stars at a whole hour of universal time. They
    // move slowly (the moon by about half a degree an hour) and cost milliseconds to
    // compute, so they are computed once a game hour and interpolated in between.
    struct Places {
        long long hour = 0;  // whole hours after the Julian epoch
        ln_equ_posn sun{}, moon{};
        double moonPhase = 0.0;
    };
    static Places PlacesAt(long long hour);
    void InterpolatePlaces(double jd);
    double JulianDay() const;

    Vec3 sun_dir_{0, 1, 0};
    Vec3 moon_dir_{0, -1, 0};
    float sun_elevation_ = 90.0f;
    float moon_elevation_ = -90.0f;
    float moon_phase_ = 0.0f;
    SkyColors colors_{};
    Places places_[2];  // the whole hours before and after the clock
    bool places_set_ = false;
    ln_equ_posn sun_equ_{};
    ln_equ_posn moon_equ_{};
    Vec2 cloud_offset_{0.0f};
    double refreshed_jd_ = -1e9;  // the clock and place of the last Refresh
    WorldSettings refreshed_world_{};
};

// SkyTime: runs the sky clock on the same object, 24 hours per dayLengthMinutes of scaled
// game time; it stands still while the time scale is 0.
class SkyTime : public Component {
  public:
    float dayLengthMinutes = 20.0f;  // real minutes per day; 0 stops the clock

    void Awake() override;
    void Update() override;
    // Advances the clock by seconds of game time (what Update does with deltaTime).
    void Advance(float seconds);

  private:
    Sky* sky_ = nullptr;
    // The hour in double precision, so that thousands of small steps do not drift; resynced
    // when someone else sets the clock.
    double exact_hour_ = 0.0;
    float written_hour_ = -1.0f;
};

}  // namespace tt
