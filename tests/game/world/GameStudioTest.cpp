// The day clock: starting time, time-of-day states, the saved time and the light delay.
#include "game/world/WorldFixture.h"
#include "platform/sky/Sky.h"

namespace tt::testing {
namespace {

using TimeC = Constants::Time;

class GameStudioTest : public WorldFixture {};

struct StartCase {
    float stored;
    float time;  // right after SetStudio
    int state;
    int firstMinute;  // on the first frame
    int firstState;
};

class GameStudioStartTest : public GameStudioTest,
                            public ::testing::WithParamInterface<StartCase> {};

TEST_P(GameStudioStartTest, StartsAtTheStoredTime) {
    const StartCase& c = GetParam();
    prefs().SetTime(c.stored);
    StartLevel(0);
    EXPECT_FLOAT_EQ(studio().time, c.time);
    EXPECT_EQ(studio().state, c.state);
    EXPECT_GE(studio().time_light_delta, TimeC::LIGHT_DELTA_MIN);
    EXPECT_LT(studio().time_light_delta, TimeC::LIGHT_DELTA_MAX);
    Frame();
    EXPECT_EQ(studio().time, static_cast<float>(c.firstMinute));
    EXPECT_EQ(studio().state, c.firstState);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, GameStudioStartTest,
    ::testing::Values(
        StartCase{0.5f, 720.0f, TimeC::STATE_DAY, 720, TimeC::STATE_DAY},
        StartCase{0.1875f, 270.0f, TimeC::STATE_SUNRISE, 270, TimeC::STATE_SUNRISE},
        // 269.5 minutes is still night; the first frame reads whole minutes.
        StartCase{269.5f / 1440.0f, 269.5f, TimeC::STATE_NIGHT, 269, TimeC::STATE_NIGHT},
        StartCase{1259.0f / 1440.0f, 1259.0f, TimeC::STATE_SUNSET, 1259, TimeC::STATE_SUNSET},
        StartCase{1260.0f / 1440.0f, 1260.0f, TimeC::STATE_NIGHT, 1260, TimeC::STATE_NIGHT},
        // 1.0 sets the hour to 24, read as 00:00 of the next day.
        StartCase{1.0f, 1440.0f, TimeC::STATE_NIGHT, 0, TimeC::STATE_NIGHT}));

TEST_F(GameStudioTest, PlaceAndDateAreSetOnTheFirstFrameOnly) {
    StartLevel(0);
    Frame();
    Sky& sky = *studio().sky;
    EXPECT_DOUBLE_EQ(sky.world.latitude, 45.0);
    EXPECT_DOUBLE_EQ(sky.world.longitude, 34.0);
    EXPECT_DOUBLE_EQ(sky.world.utcOffset, 3.0);
    const DateTime first = sky.now();
    EXPECT_EQ(first.year, 1981);
    EXPECT_EQ(first.month, 6);
    EXPECT_EQ(first.day, 13);
    // A later level keeps the date the clock has reached.
    sky.clock.day = 14;
    menu().ClearLevel();
    StartLevel(1);
    Frame();
    EXPECT_EQ(sky.now().day, 14);
}

TEST_F(GameStudioTest, SaveTimeStoresTheFractionAndTheNextLevelStartsThere) {
    prefs().SetTime(1259.0f / 1440.0f);  // 20:59
    StartLevel(0);
    Frame();
    studio().SaveTime();
    EXPECT_FLOAT_EQ(prefs().time, 1259.0f / 1440.0f);
    menu().ClearLevel();
    StartLevel(0);
    EXPECT_EQ(studio().state, TimeC::STATE_SUNSET);
}

TEST_F(GameStudioTest, ClockRunsADayInTwentyMinutesAndPublishesTheMinute) {
    prefs().SetTime(0.5f);
    StartLevel(0);
    for (int i = 0; i < 50 * 60; ++i) Frame();  // one real minute of 0.02 s frames
    // 20 real minutes per day: 72 game minutes per real minute.
    EXPECT_NEAR(studio().time, 720.0f + 72.0f, 1.0f);
}

}  // namespace
}  // namespace tt::testing
