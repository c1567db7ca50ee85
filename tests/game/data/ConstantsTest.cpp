// The game's tables: road arrays against the level lengths, per-level arrays, composed keys,
// and the configured values reached through AppServices.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "game/data/Constants.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Scene.h"

using tt::Constants;

namespace {

// The tables are checked against figures written out here and against one another, so a change to
// a level's road means changing its row here too. The key test fixes the exact text of composed
// keys, and the last test reads configured values from a scene without AppServices and from one
// whose environment is a local map.
TEST(Constants, RoadArraysMatchTheirLevels) {
    const struct {
        int entries;
        int highestTemplate;
    } levels[] = {{40, 10}, {80, 2},  {134, 14}, {126, 7}, {180, 12},
                  {90, 7},  {190, 7}, {120, 7},  {86, 5}};
    // One row per level, in index order; stopping here on a mismatch keeps levels[level] within
    // the array.
    ASSERT_EQ(std::size(levels), static_cast<size_t>(Constants::Level::COUNT));
    for (int level = 0; level < Constants::Level::COUNT; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto road = Constants::Level::Road(level);
        EXPECT_EQ(static_cast<int>(road.size()), levels[level].entries);
        // Twenty entries do not count towards the distance and each other one adds 100: level 0
        // has 40 entries, so (40 - 20) * 100 = 2000.
        EXPECT_EQ(Constants::Level::DISTANCE[level], (static_cast<int>(road.size()) - 20) * 100);
        EXPECT_EQ(*std::max_element(road.begin(), road.end()), levels[level].highestTemplate);
        EXPECT_TRUE(std::all_of(road.begin(), road.end(), [](int t) { return t >= 0; }));
        // The lead-in and the start tile always use template 0.
        EXPECT_TRUE(std::all_of(road.begin(), road.begin() + 11, [](int t) { return t == 0; }));
    }
    auto first = Constants::Level::Road(0);
    // The highest-template check cannot notice a gap below the maximum of 10, so the absence of 5
    // is counted separately.
    EXPECT_EQ(std::count(first.begin(), first.end(), 5), 0);  // level 0 skips template 5
    // An index just outside either end, 9 or -1, must give an empty road.
    EXPECT_TRUE(Constants::Level::Road(Constants::Level::COUNT).empty());
    EXPECT_TRUE(Constants::Level::Road(-1).empty());
}

TEST(Constants, PerLevelAndPerKindArraysHaveTheirCounts) {
    EXPECT_EQ(Constants::Level::COUNT, 9);
    EXPECT_EQ(Constants::Level::LANES.size(), 9u);
    EXPECT_EQ(Constants::Level::TRAFFIC.size(), 9u);
    EXPECT_EQ(Constants::Speed::FACTOR.size(), 9u);
    EXPECT_EQ(Constants::Auto::COUNT, 10);  // traffic kinds, not player cars
    EXPECT_FLOAT_EQ(Constants::Auto::SIZE[9], 11.4f);
    EXPECT_FLOAT_EQ(Constants::Level::HALF_LANE * 2, Constants::Level::WIDTH_LANE);
    for (int lanes : Constants::Level::LANES) EXPECT_TRUE(lanes >= 2 && lanes <= 4);
    // Road King counts every other achievement.
    EXPECT_EQ(Constants::Achievements::VALUE[Constants::Achievements::INDEX_KING],
              Constants::Achievements::COUNT - 1);
}

// The store keeps progress under these same strings, so another format would leave saved values
// under keys that are no longer read.
TEST(Constants, ComposedKeysHaveNoPaddingOrSeparator) {
    using K = Constants::Keys;
    EXPECT_EQ(K::Indexed(K::LEVEL, 0), "level_0");
    EXPECT_EQ(K::Indexed(K::LEVEL, 1), "level_1");
    EXPECT_EQ(K::Indexed(K::FINISH, 1), "finish_1");
    EXPECT_EQ(K::Indexed(K::ACHIEVEMENT, 0), "achievement_0");
    EXPECT_EQ(K::Indexed(K::ACHIEVEMENT, 11), "achievement_11");
}

TEST(Constants, ConfiguredValuesComeFromAppServices) {
    // Without an AppServices service the lookups must return an empty string.
    tt::Scene bare;
    EXPECT_EQ(Constants::Links::URL_RATE(bare), "");
    EXPECT_EQ(Constants::Ads::APPLICATION_KEY(bare), "");

    const std::string key(48, '7');
    std::map<std::string, std::string> env = {
        {"TENTOWNS_URL_MORE", "https://example.com/more"},
        {"TENTOWNS_URL_RATE", "https://example.com/rate"},
        {"TENTOWNS_URL_VK", "https://example.com/vk"},
        {"TENTOWNS_ADS_APPLICATION_KEY", key},
    };
    tt::Scene scene;
    tt::AppServices::Options options;
    // The file name is meant to match nothing, leaving the map below as the source of the values.
    options.configFile = "no-such-config.ini";
    options.env = [&env](const char* name) -> const char* {
        // The returned pointer refers to a string inside env, which is declared before the scene
        // and therefore outlives it.
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    scene.AddService<tt::AppServices>(scene, options);
    EXPECT_EQ(Constants::Links::URL_MORE(scene), "https://example.com/more");
    EXPECT_EQ(Constants::Links::URL_RATE(scene), "https://example.com/rate");
    EXPECT_EQ(Constants::Links::URL_VK(scene), "https://example.com/vk");
    EXPECT_EQ(Constants::Ads::APPLICATION_KEY(scene), key);
}

}  // namespace
