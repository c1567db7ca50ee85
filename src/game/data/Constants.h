// Constants: every fixed number, key, enumeration and level table of the game, grouped by
// topic. Enumerations are plain ints because the game compares them as integers. The
// advertising key and the link addresses are configuration, read through AppServices.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace tt {

// A forward declaration is enough because Ads and Links only take the scene by reference, so
// including these constants does not pull in the engine's scene header.
class Scene;

struct Constants {
    // Keys of the settings store; LEVEL, FINISH and ACHIEVEMENT are prefixes of composed keys.
    struct Keys {
        // The player's saved values are filed under these texts. After a change to one,
        // ManagerPrefs finds no such key at the next start, writes the default under the new text
        // and leaves the old value behind unread.
        static constexpr std::string_view START = "start";
        static constexpr std::string_view LANGUAGE = "language";
        static constexpr std::string_view MUSIC = "music";
        static constexpr std::string_view SOUND = "sound";
        static constexpr std::string_view INPUT = "input";
        static constexpr std::string_view RATE = "rate";
        static constexpr std::string_view CONSENT = "consent";
        // AUTO, AUTO_A and AUTO_B are three complete keys: the current driver profile and two
        // cars. AUTO is not a prefix for the other two.
        static constexpr std::string_view AUTO = "auto";
        static constexpr std::string_view AUTO_A = "auto_a";
        static constexpr std::string_view AUTO_B = "auto_b";
        static constexpr std::string_view SECRET_A = "secret_a";
        static constexpr std::string_view SECRET_B = "secret_b";
        static constexpr std::string_view TIME = "time";
        // LEVEL and FINISH get one key per driver profile, "level_0" and "level_1"; ACHIEVEMENT
        // gets one per achievement, "achievement_0" to "achievement_11".
        static constexpr std::string_view LEVEL = "level_";
        static constexpr std::string_view FINISH = "finish_";
        static constexpr std::string_view ACHIEVEMENT = "achievement_";
        // The prefix followed by the index in decimal, no leading zeros: "level_1".
        static std::string Indexed(std::string_view prefix, int index) {
            // Builds a new string that the caller owns. Passed straight to a function taking a
            // string_view, the temporary lives until that call ends; a view kept longer would
            // dangle.
            return std::string(prefix) + std::to_string(index);
        }
    };

    // Defaults written when a key is missing. The language has none: it follows the system.
    struct Init {
        // Equals Start::TRUE. ManagerPrefs::SetStart only ever writes FALSE, so this default is
        // what brings the flag back after the store is erased.
        static constexpr int START = 1;
        static constexpr float VALUE_MUSIC = 0.5f;
        static constexpr float VALUE_SOUND = 0.5f;
        static constexpr int INPUT = 0;
        static constexpr int RATE = 0;
        static constexpr int CONSENT = 0;
        static constexpr int AUTO = 0;
        // Defaults are stored without passing through the range check, so each must itself be in
        // range. Both cars are therefore real ones, LADA_2107 and LADA_PRIORA.
        static constexpr int AUTO_A = 0;
        static constexpr int AUTO_B = 1;
        // The same -1 as Auto::NULL_, an empty hidden-car slot. IsSecret accepts it, whereas IsCar
        // would not.
        static constexpr int SECRET_A = -1;
        static constexpr int SECRET_B = -1;
        static constexpr int LEVEL = 0;
        static constexpr int FINISH = 0;
        static constexpr float TIME = 0.5f;  // noon
        static constexpr int ACHIEVEMENT = 0;
        // Sizes the level and finish arrays of ManagerPrefs and bounds the profile number. The
        // cars are kept in just two fields, auto_a and auto_b, so raising this number alone gives
        // a third profile no car of its own.
        static constexpr int COUNT_AUTOS = 2;  // driver profiles
    };

    struct Start {
        static constexpr int FALSE = 0;
        static constexpr int TRUE = 1;
    };
    // Also the index into every two-element text pair.
    struct Language {
        // ManagerPrefs toggles between exactly these two values and accepts only 0 and 1 from the
        // store, so a third language would need both of those places changed.
        static constexpr int ENG = 0;
        static constexpr int RUS = 1;
    };
    struct Input {
        static constexpr int ACCELEROMETER = 0;
        static constexpr int TOUCH = 1;
    };
    // ON is 0 and OFF is 1, the reverse of a boolean. Compare with the names: a plain truth test
    // on the stored value would succeed for OFF.
    struct Rate {
        static constexpr int ON = 0;
        static constexpr int OFF = 1;
    };
    // Reversed in the same way as Rate, so the default of 0 in Init stands for ON.
    struct Consent {
        static constexpr int ON = 0;
        static constexpr int OFF = 1;
    };

    struct Auto {
        // Player car kinds. NULL_ is the documented NULL, a name C++ keeps for itself.
        static constexpr int NULL_ = -1;
        static constexpr int LADA_2107 = 0;
        static constexpr int LADA_PRIORA = 1;
        static constexpr int LADA_SAMARA = 2;
        static constexpr int LADA_4X4 = 3;
        static constexpr int GAZELLE = 4;
        static constexpr int G_CLASS = 5;
        // Route-map points (town index) where the hidden cars are found.
        static constexpr int INDEX_SECRET_A = 3;
        static constexpr int INDEX_SECRET_B = 6;
        // The levels whose finish reaches those points (level i ends at town i + 1).
        static constexpr int LEVEL_SECRET_A = INDEX_SECRET_A - 1;
        static constexpr int LEVEL_SECRET_B = INDEX_SECRET_B - 1;
        // Length along the road, metres, of traffic kinds A..J.
        static constexpr auto SIZE = std::to_array<float>(
            {4.145f, 4.006f, 4.265f, 4.885f, 3.72f, 4.025f, 4.44f, 5.5f, 7.0f, 11.4f});
        // Follows the table, so a length added to SIZE raises the count by itself. The cast keeps
        // comparisons with int kinds signed.
        static constexpr int COUNT = static_cast<int>(SIZE.size());  // traffic kinds
    };

    struct Direction {
        static constexpr int FORWARD = 0;
        static constexpr int BACKWARD = 1;
        static constexpr int ANY = 2;
    };

    // Traffic speeds.
    struct Speed {
        static constexpr float SLOW = 33.6f;
        static constexpr float FAST = 36.4f;
        // Nine entries, as many as Level::COUNT; the two sizes are not tied together at compile
        // time.
        static constexpr auto FACTOR =
            std::to_array<float>({1.2f, 1.2f, 1.3f, 1.3f, 1.3f, 1.4f, 1.4f, 1.4f, 1.4f});
        static constexpr float TARGET_MIN = 1.12f;
        static constexpr float TARGET_MAX = 5.6f;
        static constexpr float FACTOR_LERP = 0.5f;
    };

    // Day cycle; times are minutes after midnight.
    struct Time {
        static constexpr int CYCLE_MINUTES = 20;
        // 24 x 60. The stored time is a fraction of the day, so 0.5 corresponds to minute 720 and
        // 0.25 to minute 360, 06:00.
        static constexpr int DAY_MINUTS = 1440;  // so spelled
        // The four boundaries ascend through the day: sunrise from 04:30 to 05:30, sunset from
        // 20:00 to 21:00. Night runs from 21:00 across midnight to 04:30, so no single range of
        // minutes covers it.
        static constexpr int SUNRISE_START = 270;
        static constexpr int SUNRISE_END = 330;
        static constexpr int SUNSET_START = 1200;
        static constexpr int SUNSET_END = 1260;
        // With the upper end excluded, whole minutes in this range run from 10 to 29.
        static constexpr int LIGHT_DELTA_MIN = 10;  // included
        static constexpr int LIGHT_DELTA_MAX = 30;  // excluded
        static constexpr int STATE_NIGHT = 0;
        static constexpr int STATE_SUNRISE = 1;
        static constexpr int STATE_DAY = 2;
        static constexpr int STATE_SUNSET = 3;
    };

    // The open screen.
    struct Menu {
        // The values are indices into ManagerMenu's table of back-key actions, which has 18
        // entries for 0 to 17. They must stay without gaps, and a new screen needs an entry there
        // and a larger count. MAIN is 0, the value the menu's state starts with.
        static constexpr int MAIN = 0;
        static constexpr int EXIT = 1;
        static constexpr int SETTINGS = 2;
        static constexpr int CREDITS = 3;
        static constexpr int NEW_GAME = 4;
        static constexpr int MAP = 5;
        static constexpr int ACHIEVEMENTS = 6;
        static constexpr int ACHIEVEMENT = 7;
        static constexpr int TIME = 8;
        static constexpr int FEEDBACK = 9;
        static constexpr int GAME = 10;
        static constexpr int HELP = 11;
        static constexpr int MENU = 12;
        static constexpr int QUIT = 13;
        static constexpr int RESTART = 14;
        static constexpr int DEFEAT = 15;
        static constexpr int CHECKPOINT = 16;
        static constexpr int CONGRATULATIONS = 17;
    };

    struct Tags {
        static constexpr std::string_view AUTO = "Auto";
        static constexpr std::string_view TRAFFIC = "Traffic";
        static constexpr std::string_view STOP = "Stop";
    };

    // Rich-text colour openers, each closed by "</color>".
    struct Color {
        static constexpr std::string_view BLACK = "<color=#000000>";
        static constexpr std::string_view WHITE = "<color=#FFFFFF>";
    };

    // An achievement's index selects its threshold in VALUE and is part of its stored key.
    // Reordering the indices would hand a player's saved counters to other achievements.
    struct Achievements {
        static constexpr int COUNT = 12;
        static constexpr int INDEX_TRAINEE = 0;
        static constexpr int INDEX_SCORCHER = 1;
        static constexpr int INDEX_RACER = 2;
        static constexpr int INDEX_STUNT = 3;
        static constexpr int INDEX_PRECISE = 4;
        static constexpr int INDEX_SLEEPWALKER = 5;
        static constexpr int INDEX_ENTHUSIAST = 6;
        static constexpr int INDEX_TOURIST = 7;
        static constexpr int INDEX_DRIVER = 8;
        static constexpr int INDEX_ENGINE = 9;
        static constexpr int INDEX_HAULIER = 10;
        // Its threshold is 11, the number of the other achievements (12 - 1), because ManagerPrefs
        // adds one here for each of them completed. Adding an achievement means raising that
        // threshold as well.
        static constexpr int INDEX_KING = 11;
        // Thresholds: achievement i is earned when its counter reaches VALUE[i].
        static constexpr auto VALUE =
            std::to_array<int>({60, 120, 160, 5, 5, 10, 100000, 200000, 300000, 1, 18, 11});
        // SetAchievement checks an index against COUNT and then reads VALUE with it. This stops
        // the build if a threshold is missing, which would otherwise leave a zero or a read past
        // the end.
        static_assert(VALUE.size() == COUNT);
    };

    struct Ads {
        // 48 lower-case hex digits from configuration; empty when none is configured.
        static std::string_view APPLICATION_KEY(const Scene& scene);
        static constexpr float PROBABILITY_A = 0.8f;
        static constexpr float PROBABILITY_B = 0.8f;
        static constexpr float PROBABILITY_C = 0.7f;
    };

    // Main-menu links from configuration; empty when none is configured.
    struct Links {
        static std::string_view URL_MORE(const Scene& scene);
        static std::string_view URL_RATE(const Scene& scene);
        static std::string_view URL_VK(const Scene& scene);
    };

    // The route: level i joins town i and town i + 1.
    struct Level {
        static constexpr float WIDTH_LANE = 3.75f;
        static constexpr float HALF_LANE = WIDTH_LANE / 2;
        static constexpr float WIDTH_SIDE = 0.5625f;
        static constexpr auto DISTANCE =
            std::to_array<int>({2000, 6000, 11400, 10600, 16000, 7000, 17000, 10000, 6600});
        static constexpr int COUNT = static_cast<int>(DISTANCE.size());
        static constexpr auto LANES = std::to_array<int>({2, 4, 2, 2, 2, 2, 3, 2, 3});
        // Upper bound (excluded) of the cars laid per new tile; the lower bound is half of it.
        static constexpr auto TRAFFIC = std::to_array<int>({2, 3, 2, 2, 2, 2, 2, 3, 4});
        // The levels that run in sight of the background panorama.
        static constexpr int BACKGROUND_FIRST = 2;
        static constexpr int BACKGROUND_LAST = 6;
        static constexpr bool HasBackground(int level) {
            return level >= BACKGROUND_FIRST && level <= BACKGROUND_LAST;
        }
        // A road array's shape: the car starts on entry INDEX_START, after the lead-in
        // tiles; the finish lies at the start of the first of the last TILES_BEYOND_FINISH.
        static constexpr int INDEX_START = 10;
        static constexpr int TILES_BEYOND_FINISH = 10;
        // The stop markers' tiles: A on the last lead-in tile, B on the first beyond the finish.
        static constexpr int INDEX_STOP_A = INDEX_START - 1;
        static constexpr int IndexStopB(int entries) { return entries - TILES_BEYOND_FINISH + 1; }

        // Template index per 100 m tile in driving order: 10 lead-in tiles, the start tile
        // (entry 10), the level, then 10 tiles beyond the finish.
        static constexpr auto ROAD_1 = std::to_array<int>({
            0, 0, 0, 0, 0, 0, 0,  0, 0, 0,  0, 1, 2, 0, 2, 3, 4, 6, 4, 4,
            4, 6, 4, 7, 8, 9, 10, 8, 9, 10, 8, 8, 8, 8, 8, 8, 8, 8, 8, 8,
        });
        // A road has DISTANCE / 100 + 20 entries, the start tile counting as the first of the
        // level. Here 6000 / 100 + 20 = 80, using templates 0 to 2.
        static constexpr auto ROAD_2 = std::to_array<int>({
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 1, 2, 1, 0, 1, 2, 0, 1, 1, 2, 0, 1, 2,
            0, 1, 0, 1, 0, 1, 0, 2, 1, 0, 0, 2, 0, 0, 1, 2, 0, 1, 2, 1, 0, 1, 2, 0, 1, 1, 2,
            0, 1, 2, 0, 1, 0, 1, 0, 1, 0, 2, 1, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        });
        // 114 + 20 = 134 entries, using templates 0 to 14, the widest range of the nine roads. It
        // ends on template 7, not 0.
        static constexpr auto ROAD_3 = std::to_array<int>({
            0,  0,  0,  0,  0,  0, 0, 0, 0, 0, 0, 1, 2, 5,  1,  2,  3,  4,  5, 1,  5,  2,  1,
            0,  1,  2,  0,  4,  3, 5, 1, 2, 3, 4, 5, 3, 4,  3,  2,  1,  2,  3, 5,  1,  4,  0,
            1,  2,  5,  1,  2,  3, 4, 5, 1, 0, 1, 2, 5, 1,  0,  4,  3,  5,  3, 4,  3,  0,  1,
            2,  0,  1,  2,  5,  1, 2, 3, 4, 5, 1, 6, 7, 8,  9,  7,  9,  8,  9, 10, 11, 12, 13,
            11, 13, 12, 14, 7,  8, 9, 8, 9, 7, 9, 8, 9, 10, 11, 12, 13, 14, 7, 8,  9,  7,  8,
            10, 11, 13, 12, 14, 9, 8, 7, 9, 7, 7, 7, 7, 7,  7,  7,  7,  7,  7,
        });
        // 106 + 20 = 126 entries, using templates 0 to 7.
        static constexpr auto ROAD_4 = std::to_array<int>({
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 0, 2, 1, 2, 1, 1, 3, 5,
            6, 5, 4, 7, 0, 1, 2, 3, 6, 5, 6, 4, 7, 0, 2, 3, 4, 5, 6, 5, 4, 6, 7, 0, 2, 0,
            1, 2, 3, 6, 4, 5, 7, 2, 1, 2, 3, 4, 5, 6, 4, 5, 6, 7, 0, 1, 2, 3, 5, 4, 6, 7,
            0, 1, 0, 2, 1, 3, 4, 5, 6, 5, 4, 7, 2, 3, 6, 5, 6, 4, 5, 6, 7, 0, 2, 0, 1, 2,
            3, 5, 4, 7, 2, 1, 3, 5, 4, 6, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        });
        // 160 + 20 = 180 entries, using templates 0 to 12. The first tile beyond the finish, entry
        // 170, is a 12; the nine after it are 0.
        static constexpr auto ROAD_5 = std::to_array<int>({
            0, 0,  0,  0, 0,  0,  0,  0,  0,  0,  0,  1,  2,  3, 4,  5,  6,  7,  0,  2,  1,  2,  1,
            1, 3,  5,  6, 5,  4,  7,  0,  1,  2,  3,  6,  5,  6, 4,  7,  0,  8,  9,  10, 11, 9,  12,
            0, 2,  1,  1, 2,  3,  4,  5,  6,  5,  4,  6,  7,  0, 2,  0,  1,  2,  3,  6,  4,  5,  7,
            2, 0,  1,  8, 9,  10, 11, 10, 9,  11, 12, 2,  0,  1, 2,  3,  6,  4,  5,  7,  2,  1,  2,
            1, 1,  3,  5, 6,  5,  4,  7,  8,  9,  10, 11, 10, 9, 11, 12, 0,  1,  2,  0,  2,  1,  3,
            6, 5,  4,  7, 2,  8,  9,  10, 11, 10, 9,  11, 12, 0, 1,  8,  10, 11, 10, 9,  9,  11, 10,
            9, 10, 10, 9, 10, 11, 10, 9,  11, 10, 9,  12, 0,  1, 2,  3,  4,  5,  6,  7,  0,  2,  8,
            9, 10, 11, 9, 11, 9,  9,  10, 11, 12, 0,  0,  0,  0, 0,  0,  0,  0,  0,
        });
        // 70 + 20 = 90 entries, using templates 0 to 7.
        static constexpr auto ROAD_6 = std::to_array<int>({
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 0, 2, 1, 2, 1,
            1, 3, 5, 6, 5, 4, 7, 0, 1, 2, 3, 6, 5, 6, 4, 7, 0, 2, 3, 4, 5, 6, 5,
            4, 6, 7, 0, 2, 0, 1, 2, 3, 6, 4, 5, 7, 2, 1, 2, 3, 4, 5, 6, 4, 5, 6,
            7, 0, 1, 2, 3, 5, 4, 6, 7, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        });
        // The longest road: 170 + 20 = 190 entries, using templates 0 to 7.
        static constexpr auto ROAD_7 = std::to_array<int>({
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 0, 2, 1, 2, 1, 1, 3, 5, 6, 5,
            4, 7, 0, 1, 2, 3, 6, 5, 6, 4, 7, 0, 2, 3, 4, 5, 6, 5, 4, 6, 7, 0, 2, 0, 1, 2, 3, 6,
            4, 5, 7, 2, 1, 2, 3, 4, 5, 6, 4, 5, 6, 7, 0, 1, 2, 3, 5, 4, 6, 7, 0, 1, 0, 2, 1, 3,
            4, 5, 6, 5, 4, 7, 2, 3, 6, 5, 6, 4, 5, 6, 7, 0, 2, 0, 1, 2, 3, 5, 4, 7, 2, 1, 0, 1,
            2, 3, 4, 5, 6, 7, 0, 2, 0, 1, 2, 3, 6, 5, 6, 4, 7, 0, 2, 0, 1, 2, 3, 6, 4, 5, 7, 2,
            1, 2, 3, 4, 5, 6, 4, 5, 6, 7, 0, 1, 2, 3, 4, 5, 6, 7, 0, 2, 0, 1, 2, 3, 5, 4, 6, 7,
            0, 1, 2, 1, 2, 3, 6, 5, 6, 4, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        });
        // 100 + 20 = 120 entries, using templates 0 to 7.
        static constexpr auto ROAD_8 = std::to_array<int>({
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 0, 2, 1, 2, 1, 1,
            3, 5, 6, 5, 4, 7, 0, 1, 2, 3, 6, 5, 6, 4, 7, 0, 2, 3, 4, 5, 6, 5, 4, 6,
            7, 0, 2, 0, 1, 2, 3, 6, 4, 5, 7, 2, 1, 2, 3, 4, 5, 6, 4, 5, 6, 7, 0, 1,
            2, 3, 5, 4, 6, 7, 0, 1, 0, 2, 1, 3, 4, 5, 6, 5, 4, 7, 2, 3, 6, 5, 6, 4,
            5, 6, 7, 0, 2, 0, 1, 2, 3, 5, 4, 7, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        });
        // 66 + 20 = 86 entries, using templates 0 to 5. All ten tiles beyond the finish are
        // template 3.
        static constexpr auto ROAD_9 = std::to_array<int>({
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 0, 1, 2, 0, 1, 2, 1, 2, 0, 1, 2, 0, 1, 2, 1,
            0, 0, 1, 2, 1, 2, 1, 0, 1, 2, 0, 3, 4, 5, 4, 3, 5, 5, 3, 4, 5, 5, 4, 3, 5, 3, 4, 5, 3,
            4, 5, 5, 5, 3, 4, 5, 3, 4, 5, 4, 3, 3, 4, 5, 3, 4, 5, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
        });
        // The road array of level 0..COUNT-1.
        static constexpr std::span<const int> Road(int level) {
            // The arrays differ in length and so in type; a span gives them one return type
            // without copying. They have static storage, so the span stays valid for the whole
            // run.
            switch (level) {
                case 0:
                    return ROAD_1;
                case 1:
                    return ROAD_2;
                case 2:
                    return ROAD_3;
                case 3:
                    return ROAD_4;
                case 4:
                    return ROAD_5;
                case 5:
                    return ROAD_6;
                case 6:
                    return ROAD_7;
                case 7:
                    return ROAD_8;
                case 8:
                    return ROAD_9;
                default:
                    // Any other level, negative ones included, yields an empty span. Callers must
                    // check its size before reading an entry.
                    return {};
            }
        }
    };
};

}  // namespace tt
