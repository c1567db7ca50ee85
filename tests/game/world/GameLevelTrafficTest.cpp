// Traffic spawning: the pipe, the number of cars per tile, the lane choice, the spacing rule
// and the three help operations.
#include <cmath>
#include <map>

#include "game/world/WorldFixture.h"

namespace tt::testing {
namespace {

using Level = Constants::Level;

class GameLevelTrafficTest : public WorldFixture {};

TEST_F(GameLevelTrafficTest, PipeHoldsEachKindByItsWeightInOrder) {
    for (int index : {0, 8}) {
        StartLevel(index);
        const auto& pipe = level().trafficPipe();
        int total = 0;
        for (int kind = 0; kind < Constants::Auto::COUNT; ++kind)
            total += GameLevel::PIPE_TRAFFIC_[10 * index + kind];
        ASSERT_EQ(static_cast<int>(pipe.size()), total);
        EXPECT_TRUE(std::is_sorted(pipe.begin(), pipe.end()));
        for (int kind = 0; kind < Constants::Auto::COUNT; ++kind)
            EXPECT_EQ(std::count(pipe.begin(), pipe.end(), kind),
                      GameLevel::PIPE_TRAFFIC_[10 * index + kind]);
        menu().ClearLevel();
    }
    EXPECT_EQ(
        std::count(GameLevel::PIPE_TRAFFIC_.begin(), GameLevel::PIPE_TRAFFIC_.begin() + 10, 0),
        2);  // kinds 8 and 9 never on level 0
}

// Level 0 (TRAFFIC 2) makes exactly one attempt per new tile, level 7 (TRAFFIC 3) one or
// two, level 8 (TRAFFIC 4) two or three. The road is cleared before each tile step, so only
// cars of the same batch could block one another, which is rare.
TEST_F(GameLevelTrafficTest, AttemptsPerTileFollowTheLevelsTrafficBound) {
    for (auto [index, lo, hi] : {std::tuple{0, 1, 1}, std::tuple{7, 1, 2}, std::tuple{8, 2, 3}}) {
        StartLevel(index);
        std::map<int, int> seen;
        float p = 0.0f;
        for (int step = 0; step < 19; ++step, p += 100.0f) {  // short of level 0's finish
            level().HelpRemoveTraffic();
            DriveTo(p);
            ++seen[static_cast<int>(level().traffic().size())];
        }
        EXPECT_EQ(seen.rbegin()->first, hi) << "level " << index;
        EXPECT_GT(seen[lo], 0) << "level " << index;
        EXPECT_EQ(seen[0], 0) << "level " << index;
        EXPECT_GE(seen[lo] + seen[hi], 17) << "level " << index;  // blocked attempts are rare
        menu().ClearLevel();
    }
}

// A seeded run of many attempts on an emptied road: lanes with the player two times in three,
// each lane of a direction equally often, and kinds by their pipe weights.
TEST_F(GameLevelTrafficTest, LaneAndKindFollowTheirOdds) {
    struct Case {
        int level;
        std::vector<float> laneShare;  // expected share of attempts per lane
    };
    for (const Case& c : {Case{0, {2.0f / 3, 1.0f / 3}}, Case{6, {1.0f / 3, 1.0f / 3, 1.0f / 3}},
                          Case{1, {1.0f / 3, 1.0f / 3, 1.0f / 6, 1.0f / 6}}}) {
        scene.random.Seed(1234 + c.level);
        StartLevel(c.level);
        std::vector<int> lanes(c.laneShare.size(), 0);
        std::vector<int> kinds(Constants::Auto::COUNT, 0);
        constexpr int N = 6000;
        int centred = 0;
        for (int i = 0; i < N; ++i) {
            level().HelpRemoveTraffic();
            level().AddTraffic(12, Constants::Direction::ANY);
            ASSERT_EQ(level().traffic().size(), 1u);
            const UnitTraffic& unit = *level().traffic()[0];
            ASSERT_GE(unit.lane, 0);
            ASSERT_LT(unit.lane, static_cast<int>(lanes.size()));
            ++lanes[unit.lane];
            ++kinds[unit.kind];
            // At its lane's centre, but for the one car in a hundred parked at the roadside.
            const int n = Level::LANES[c.level];
            const float centre = Level::WIDTH_LANE * (n * 0.5f - unit.lane) - Level::HALF_LANE;
            if (unit.transform().position().x == centre) ++centred;
            const float z = unit.transform().position().z;
            EXPECT_GE(z, 100.0f * 12 - 1010.0f);
            EXPECT_LE(z, 100.0f * 12 - 910.0f);
            if (i % 500 == 0) Frame();  // let destroyed cars be freed
        }
        // Four standard deviations of a binomial share, so a fault of a few percent shows.
        auto near = [&](int count, double p) {
            const double sd = std::sqrt(N * p * (1 - p));
            return std::fabs(count - N * p) < 4 * sd;
        };
        for (std::size_t l = 0; l < lanes.size(); ++l)
            EXPECT_TRUE(near(lanes[l], c.laneShare[l]))
                << "level " << c.level << " lane " << l << ": " << lanes[l];
        EXPECT_GT(centred, N * 95 / 100);
        const auto& pipe = level().trafficPipe();
        for (int k = 0; k < Constants::Auto::COUNT; ++k) {
            const double p = static_cast<double>(GameLevel::PIPE_TRAFFIC_[10 * c.level + k]) /
                             static_cast<double>(pipe.size());
            if (p == 0.0)
                EXPECT_EQ(kinds[k], 0) << "level " << c.level << " kind " << k;
            else
                EXPECT_TRUE(near(kinds[k], p)) << "level " << c.level << " kind " << k;
        }
        menu().ClearLevel();
    }
}

TEST_F(GameLevelTrafficTest, SpacingGivesUpInTheSameLaneOnly) {
    StartLevel(0);  // two lanes: lane 0 with the player, lane 1 against
    level().HelpRemoveTraffic();
    // Fill tile 12 densely through repeated attempts; no two cars of a lane may overlap.
    for (int i = 0; i < 200; ++i) level().AddTraffic(12, Constants::Direction::ANY);
    const auto& units = level().traffic();
    ASSERT_GT(units.size(), 4u);
    int sameLaneNeighbours = 0;
    for (std::size_t a = 0; a < units.size(); ++a)
        for (std::size_t b = a + 1; b < units.size(); ++b) {
            const float dz =
                std::fabs(units[a]->transform().position().z - units[b]->transform().position().z);
            if (units[a]->lane == units[b]->lane) {
                EXPECT_GE(dz, units[a]->size + units[b]->size);
                ++sameLaneNeighbours;
            }
        }
    EXPECT_GT(sameLaneNeighbours, 0);
    // The shortest kind is 3.72 m: a 100 m tile holds at most 14 cars per lane.
    EXPECT_LE(units.size(), 2u * 14u);

    // One car in lane 0 mid-tile: attempts that draw lane 1 succeed wherever they land, even
    // right beside it; those that draw lane 0 succeed only clear of it.
    scene.random.Seed(99);
    constexpr int N = 3000;
    int firsts = 0, across = 0, acrossBeside = 0;
    for (int i = 0; i < N; ++i) {
        level().HelpRemoveTraffic();
        level().AddTraffic(12, Constants::Direction::ANY);
        UnitTraffic& first = *level().traffic()[0];
        first.transform().SetPosition(Vec3(1.875f, 0.74f, 100.0f * 12 - 960.0f));
        if (first.lane != 0) continue;
        ++firsts;
        level().AddTraffic(12, Constants::Direction::ANY);
        if (level().traffic().size() < 2) continue;
        const UnitTraffic& second = *level().traffic()[1];
        const float dz = std::fabs(second.transform().position().z - (100.0f * 12 - 960.0f));
        if (second.lane == 0) {
            EXPECT_GE(dz, first.size + second.size);
        } else {
            ++across;
            if (dz < 4.0f) ++acrossBeside;
        }
        if (i % 500 == 0) Frame();
    }
    // A third of the second attempts go across, and none of them is refused.
    EXPECT_NEAR(across, firsts / 3.0, 4.0 * std::sqrt(firsts * (1.0 / 3.0) * (2.0 / 3.0)));
    EXPECT_GT(acrossBeside, 0);
}

TEST_F(GameLevelTrafficTest, HelpClearsTheRoadSetsTheCarBackAndLaysANewBatchAhead) {
    StartLevel(8, 0, 1);  // three lanes, a car kind with start height 0.8
    Frame();
    DriveTo(450.0f);
    DriveTo(450.0f);
    // The car has rolled off the road on its side and stopped.
    car().SetPositionAndRotation(Vec3(9.0f, 0.3f, 445.0f), QuatFromEuler(Vec3(0, 30, 160)));
    Frame();
    const float position = level().position();
    const int current = level().indexCurrent();
    std::vector<Ref<UnitTraffic>> old(level().traffic().begin(), level().traffic().end());
    ASSERT_FALSE(old.empty());

    level().HelpRemoveTraffic();
    level().HelpAReplaceUnitAuto();
    level().HelpAddTraffic();

    for (const auto& unit : old) EXPECT_FALSE(unit);
    const Vec3 at = car().position();
    EXPECT_FLOAT_EQ(at.x, Level::WIDTH_SIDE + Level::WIDTH_LANE * 3 * 0.5f);
    EXPECT_FLOAT_EQ(at.y, GameLevel::POSITION_START_Y_[1]);
    EXPECT_FLOAT_EQ(at.z, position);
    EXPECT_EQ(car().eulerAngles(), Vec3(0.0f));
    EXPECT_EQ(menu().input_brake, 1.0f);
    EXPECT_EQ(menu().input_throttle, 0.0f);
    EXPECT_EQ(menu().input_steer, 0.0f);
    EXPECT_EQ(menu().input_stop, 0.0f);
    EXPECT_TRUE(level().unit_auto->GetComponent<UnitAuto>()->flag_stop);

    // Only the new batch, all of it on the tile two ahead of the car's: 90 to 200 m ahead.
    ASSERT_FALSE(level().traffic().empty());
    EXPECT_LE(level().traffic().size(), 3u);
    const float z0 = 100.0f * (current + 2) - 1010.0f;
    for (const auto& unit : level().traffic()) {
        ASSERT_TRUE(unit);
        EXPECT_GE(unit->transform().position().z, z0);
        EXPECT_LE(unit->transform().position().z, z0 + 100.0f);
        EXPECT_GT(unit->transform().position().z, at.z);
    }
}

// Starting and restarting a level, from the pause menu and from the defeat screen, lays its
// traffic on the seven tiles around the car, but none within 40 m of the car in any lane:
// nothing stands beside it or just ahead. Farther off the road is as busy as ever.
TEST_F(GameLevelTrafficTest, ALevelAndEveryRestartBeginWithTheRoadAroundTheCarClear) {
    int nearby = 0;
    for (int index : {0, 4, 8}) {
        StartLevel(index);
        for (int restart = 0; restart < 25; ++restart) {
            const float z = car().position().z;
            for (const auto& unit : level().traffic()) {
                ASSERT_TRUE(unit);
                const float dz = unit->transform().position().z - z;
                EXPECT_GE(std::fabs(dz), 40.0f) << "level " << index << ", restart " << restart
                                                << ": lane " << unit->lane << " at " << dz << " m";
                if (std::fabs(dz) < 150.0f) ++nearby;
            }
            Frame();  // the old level's objects go at the end of the frame
            if (restart % 2 == 0) {
                menu().OnClickGameMenu();
                menu().OnClickMenuRestart();
                menu().OnClickRestartYes();
            } else {
                menu().SetStateDefeat();
                menu().OnClickDefeatRestart();
            }
            ASSERT_EQ(menu().state(), Constants::Menu::GAME);
        }
        menu().ClearLevel();
        Frame();
    }
    EXPECT_GT(nearby, 30) << "traffic just beyond the clear stretch";
}

TEST_F(GameLevelTrafficTest, RemoveTrafficTakesTheCarOutOfTheList) {
    StartLevel(8);
    ASSERT_GE(level().traffic().size(), 2u);
    Ref<UnitTraffic> gone = level().traffic()[0];
    const std::size_t before = level().traffic().size();
    level().RemoveTraffic(gone.Get());
    EXPECT_FALSE(gone);
    EXPECT_EQ(level().traffic().size(), before - 1);
    // A replacement on a tile outside the road array is no car at all.
    level().AddTraffic(-1, Constants::Direction::FORWARD);
    level().AddTraffic(static_cast<int>(Level::Road(8).size()), Constants::Direction::BACKWARD);
    EXPECT_EQ(level().traffic().size(), before - 1);
}

}  // namespace
}  // namespace tt::testing
