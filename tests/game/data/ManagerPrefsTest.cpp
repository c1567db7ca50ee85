// ManagerPrefs over a real store: first start, hidden-car repair, driver and car choice,
// achievements, Delete, and the repair of stored values outside their ranges.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <iomanip>
#include <limits>
#include <map>
#include <sstream>
#include <string>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "platform/app/AppServices.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefsStore.h"

namespace fs = std::filesystem;
using namespace tt;
using K = Constants::Keys;

namespace {

constexpr int MISSING = std::numeric_limits<int>::min();

// The 29 keys and their defaults, English system language.
struct KeyDefault {
    std::string key;
    bool isFloat;
    float value;
};
std::vector<KeyDefault> Defaults(int language) {
    std::vector<KeyDefault> d = {
        {"start", false, 1},     {"language", false, float(language)},
        {"music", true, 0.5f},   {"sound", true, 0.5f},
        {"input", false, 0},     {"rate", false, 0},
        {"consent", false, 0},   {"auto", false, 0},
        {"auto_a", false, 0},    {"auto_b", false, 1},
        {"secret_a", false, -1}, {"secret_b", false, -1},
        {"time", true, 0.5f},
    };
    for (int n = 0; n < 2; ++n) {
        d.push_back({"level_" + std::to_string(n), false, 0});
        d.push_back({"finish_" + std::to_string(n), false, 0});
    }
    for (int i = 0; i < 12; ++i) d.push_back({"achievement_" + std::to_string(i), false, 0});
    return d;
}

void ExpectStoreHoldsDefaults(const PrefsStore& s, int language) {
    auto defaults = Defaults(language);
    ASSERT_EQ(defaults.size(), 29u);
    EXPECT_EQ(s.size(), 29u);
    for (const KeyDefault& d : defaults) {
        if (d.isFloat)
            EXPECT_FLOAT_EQ(s.GetFloat(d.key, -9.f), d.value) << d.key;
        else
            EXPECT_EQ(s.GetInt(d.key, MISSING), static_cast<int>(d.value)) << d.key;
    }
}

// A scene with the settings store, AppServices for a given locale, and the manager.
class ManagerPrefsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tt-mprefs-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        scene.reset();
        fs::remove_all(dir);
    }

    // Builds the scene; `seed` fills the store before the manager wakes.
    ManagerPrefs& Make(const std::string& lang = "en_US.UTF-8",
                       const std::function<void(PrefsStore&)>& seed = {}) {
        env = {{"LANG", lang}};
        scene = std::make_unique<Scene>();
        store = &scene->AddService<PrefsStore>(dir / "prefs.sqlite3");
        if (seed) {
            seed(*store);
            store->Flush();
        }
        AppServices::Options options;
        options.configFile = dir / "none.ini";
        options.env = [this](const char* name) -> const char* {
            auto it = env.find(name);
            return it == env.end() ? nullptr : it->second.c_str();
        };
        scene->AddService<AppServices>(*scene, options);
        prefs = &scene->CreateObject("manager-prefs").AddComponent<ManagerPrefs>();
        scene->Frame(0.02f);  // the manager's first frame: both initialisers and a flush
        return *prefs;
    }
    // Drops the scene and its file: the next Make is a first start.
    void Fresh() {
        scene.reset();
        fs::remove_all(dir);
        fs::create_directory(dir);
    }
    // What is on disk, read by a second store.
    std::unique_ptr<PrefsStore> Reopen() {
        return std::make_unique<PrefsStore>(dir / "prefs.sqlite3");
    }

    fs::path dir;
    std::map<std::string, std::string> env;
    std::unique_ptr<Scene> scene;
    PrefsStore* store = nullptr;
    ManagerPrefs* prefs = nullptr;
};

TEST_F(ManagerPrefsTest, FirstStartWritesEveryKeyWithItsDefault) {
    const struct {
        const char* locale;
        int language;
    } cases[] = {
        {"uk_UA.UTF-8", Constants::Language::RUS}, {"ru_RU.UTF-8", Constants::Language::RUS},
        {"be_BY.UTF-8", Constants::Language::RUS}, {"en_US.UTF-8", Constants::Language::ENG},
        {"de_DE.UTF-8", Constants::Language::ENG}, {"C", Constants::Language::ENG},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale);
        Fresh();
        ManagerPrefs& p = Make(c.locale);
        EXPECT_EQ(p.language, c.language);
        EXPECT_EQ(p.start, 1);
        EXPECT_EQ(p.auto_b, Constants::Auto::LADA_PRIORA);
        EXPECT_EQ(p.secret_a, -1);
        EXPECT_EQ(p.secret_b, -1);
        EXPECT_FLOAT_EQ(p.time, 0.5f);
        ExpectStoreHoldsDefaults(*Reopen(), c.language);  // flushed by the first frame
    }
    // A later start reads what is there and leaves the system language alone.
    EXPECT_EQ(Make("ru_RU.UTF-8", [](PrefsStore& s) { s.SetInt("language", 0); }).language, 0);
}

TEST_F(ManagerPrefsTest, HiddenCarSlotsHoldingTheSameCarAreRepairedAtStart) {
    const struct {
        int a, b, wantA, wantB;
    } cases[] = {
        {5, 5, 4, 5},   {4, 4, 4, 5},   {5, 4, 5, 4},     {4, 5, 4, 5},
        {-1, 4, -1, 4}, {5, -1, 5, -1}, {-1, -1, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + "," + std::to_string(c.b));
        Fresh();
        ManagerPrefs& p = Make("en_US.UTF-8", [&](PrefsStore& s) {
            s.SetInt("secret_a", c.a);
            s.SetInt("secret_b", c.b);
        });
        EXPECT_EQ(p.secret_a, c.wantA);
        EXPECT_EQ(p.secret_b, c.wantB);
        auto disk = Reopen();
        EXPECT_EQ(disk->GetInt("secret_a"), c.wantA);
        EXPECT_EQ(disk->GetInt("secret_b"), c.wantB);
    }
}

TEST_F(ManagerPrefsTest, SetAutoRemembersTheCarOfTheProfileBeingLeft) {
    ManagerPrefs& p = Make();
    ASSERT_EQ(p.auto_, 0);
    ASSERT_EQ(p.auto_a, 0);
    ASSERT_EQ(p.auto_b, 1);
    p.SetAuto(2, 0);  // another car, same driver: auto_b unchanged
    EXPECT_EQ(p.auto_, 0);
    EXPECT_EQ(p.auto_a, 2);
    EXPECT_EQ(p.auto_b, 1);
    p.SetAuto(1, 1);  // the other driver: its car comes in, driver 0's car 2 is remembered
    EXPECT_EQ(p.auto_, 1);
    EXPECT_EQ(p.auto_a, 1);
    EXPECT_EQ(p.auto_b, 2);
    auto disk = Reopen();
    EXPECT_EQ(disk->GetInt("auto"), 1);
    EXPECT_EQ(disk->GetInt("auto_a"), 1);
    EXPECT_EQ(disk->GetInt("auto_b"), 2);
}

// Every setter assigns, writes and flushes: a second store on the same file sees the change.
TEST_F(ManagerPrefsTest, SettersWriteAndFlushAtOnce) {
    ManagerPrefs& p = Make();
    p.auto_ = 1;  // level and finish follow the current profile
    const struct {
        const char* name;
        std::function<void()> set;
        const char* key;
        float stored;
        bool isFloat;
    } cases[] = {
        {"SetStart", [&] { p.SetStart(); }, "start", 0, false},
        {"SetLanguage", [&] { p.SetLanguage(); }, "language", 1, false},
        {"SetMusic", [&] { p.SetMusic(0.25f); }, "music", 0.25f, true},
        {"SetSound", [&] { p.SetSound(0.75f); }, "sound", 0.75f, true},
        {"SetInput", [&] { p.SetInput(1); }, "input", 1, false},
        {"SetRate", [&] { p.SetRate(1); }, "rate", 1, false},
        {"SetConsent", [&] { p.SetConsent(1); }, "consent", 1, false},
        {"SetSecretA", [&] { p.SetSecretA(4); }, "secret_a", 4, false},
        {"SetSecretB", [&] { p.SetSecretB(5); }, "secret_b", 5, false},
        {"SetTime", [&] { p.SetTime(0.125f); }, "time", 0.125f, true},
        {"SetLevel", [&] { p.SetLevel(3); }, "level_1", 3, false},
        {"SetFinish", [&] { p.SetFinish(1); }, "finish_1", 1, false},
    };
    for (const auto& c : cases) {
        c.set();
        auto disk = Reopen();
        if (c.isFloat)
            EXPECT_FLOAT_EQ(disk->GetFloat(c.key, -1.f), c.stored) << c.name;
        else
            EXPECT_EQ(disk->GetInt(c.key, MISSING), static_cast<int>(c.stored)) << c.name;
    }
    EXPECT_EQ(p.level[1], 3);
    EXPECT_EQ(p.level[0], 0);  // the other profile is untouched
    EXPECT_EQ(Reopen()->GetInt("level_0", MISSING), 0);
    p.SetLanguage();
    EXPECT_EQ(p.language, 0);  // toggles back
}

TEST_F(ManagerPrefsTest, CompletingAnAchievementMarksProgressAndCountsTowardRoadKing) {
    ManagerPrefs& p = Make("en_US.UTF-8", [](PrefsStore& s) { s.SetInt("achievement_3", 4); });
    ASSERT_EQ(p.start, 1);
    p.SetAchievement(Constants::Achievements::INDEX_STUNT, 1, false);
    EXPECT_EQ(p.achievements[3], 5);
    EXPECT_EQ(p.start, 0);
    EXPECT_EQ(p.achievements[11], 1);
    auto disk = Reopen();
    EXPECT_EQ(disk->GetInt("achievement_3"), 5);
    EXPECT_EQ(disk->GetInt("achievement_11"), 1);
    EXPECT_EQ(disk->GetInt("start"), 0);

    // Below the threshold: counted and stored, nothing else.
    p.SetAchievement(Constants::Achievements::INDEX_PRECISE, 1, true);
    EXPECT_EQ(p.achievements[4], 1);
    EXPECT_EQ(p.achievements[11], 1);
    EXPECT_EQ(Reopen()->GetInt("achievement_4"), 1);
}

TEST_F(ManagerPrefsTest, CompleteAchievementsChangeAndWriteNothing) {
    ManagerPrefs& p = Make("en_US.UTF-8", [](PrefsStore& s) {
        s.SetInt("achievement_3", 5);
        s.SetInt("achievement_11", 2);
    });
    // Mark the store behind the manager's back: a write by SetAchievement would overwrite it.
    store->SetInt("achievement_3", 77);
    for (int value : {1, 0, -5, 1000}) p.SetAchievement(3, value, true);
    EXPECT_EQ(p.achievements[3], 5);
    EXPECT_EQ(p.achievements[11], 2);
    EXPECT_EQ(store->GetInt("achievement_3"), 77);
    // Indices outside the table are ignored rather than written past the array.
    p.SetAchievement(12, 1, true);
    p.SetAchievement(-1, 1, true);
    EXPECT_FALSE(store->HasKey("achievement_12"));
}

TEST_F(ManagerPrefsTest, DistanceOvershootIsStoredAndStillComplete) {
    ManagerPrefs& p = Make("en_US.UTF-8", [](PrefsStore& s) { s.SetInt("achievement_6", 99000); });
    p.SetAchievement(Constants::Achievements::INDEX_ENTHUSIAST, Constants::Level::DISTANCE[4],
                     true);
    EXPECT_EQ(p.achievements[6], 115000);
    EXPECT_EQ(p.achievements[11], 1);
    p.SetAchievement(Constants::Achievements::INDEX_ENTHUSIAST, 2000, true);
    EXPECT_EQ(p.achievements[6], 115000);
    EXPECT_EQ(p.achievements[11], 1);
    EXPECT_EQ(Reopen()->GetInt("achievement_6"), 115000);
}

TEST_F(ManagerPrefsTest, EleventhCompletionCompletesRoadKingOnce) {
    ManagerPrefs& p = Make("en_US.UTF-8", [](PrefsStore& s) {
        for (int i = 0; i < 10; ++i)
            s.SetInt(K::Indexed(K::ACHIEVEMENT, i), Constants::Achievements::VALUE[i]);
        s.SetInt("achievement_10", 17);
        s.SetInt("achievement_11", 10);
    });
    p.SetAchievement(Constants::Achievements::INDEX_HAULIER, 1, true);
    EXPECT_EQ(p.achievements[10], 18);
    // King reached 11 and its own completion's extra count changed nothing.
    EXPECT_EQ(p.achievements[11], 11);
    EXPECT_EQ(Reopen()->GetInt("achievement_11"), 11);
}

TEST_F(ManagerPrefsTest, DeleteResetsProgressAndSettings) {
    ManagerPrefs& p = Make("uk_UA.UTF-8");
    p.SetLanguage();  // 1 -> 0
    p.SetMusic(0.1f);
    p.SetSound(0.9f);
    p.SetInput(1);
    p.SetRate(1);
    p.SetConsent(1);
    p.SetAuto(3, 1);
    p.SetSecretA(4);
    p.SetTime(0.9f);
    p.SetLevel(5);
    p.SetFinish(1);
    p.SetAchievement(9, 1, false);
    store->SetInt("stray_key", 1);

    p.Delete();
    EXPECT_EQ(p.language, Constants::Language::RUS);  // from the system language again
    EXPECT_EQ(p.start, 1);
    EXPECT_FLOAT_EQ(p.music, 0.5f);
    EXPECT_EQ(p.input, 0);
    EXPECT_EQ(p.rate, 0);
    EXPECT_EQ(p.consent, 0);
    EXPECT_EQ(p.auto_, 0);
    EXPECT_EQ(p.auto_a, 0);
    EXPECT_EQ(p.auto_b, 1);
    EXPECT_EQ(p.secret_a, -1);
    EXPECT_EQ(p.level, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(p.finish, (std::array<int, 2>{0, 0}));
    for (int counter : p.achievements) EXPECT_EQ(counter, 0);
    ExpectStoreHoldsDefaults(*Reopen(), Constants::Language::RUS);
}

// Stored values that would index past arrays later (written by other software, a damaged
// sync, an older build) are replaced by their default on load, and the default written back.
TEST_F(ManagerPrefsTest, OutOfRangeValuesAreRepairedOnLoad) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    testing::internal::CaptureStderr();
    ManagerPrefs& p = Make("en_US.UTF-8", [&](PrefsStore& s) {
        s.SetInt("level_1", 12);
        s.SetInt("level_0", 8);  // in range: kept
        s.SetInt("auto_a", 9);
        s.SetInt("auto_b", -1);
        s.SetInt("language", 7);
        s.SetInt("secret_a", 3);
        s.SetInt("secret_b", 5);  // in range: kept
        s.SetFloat("music", 5.0f);
        s.SetFloat("sound", -0.5f);
        s.SetFloat("time", 1.5f);
        s.SetInt("auto", 2);
        s.SetInt("finish_0", 2);
        s.SetInt("achievement_4", -3);
        s.SetInt("achievement_6", 250000);  // overshoot is legitimate: kept
        s.SetFloat("start", 1.0f);          // the other type
        s.SetInt("input", 1);
    });
    // NaN cannot live in the file (SQLite stores it as NULL); check it on the live store.
    std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(p.level[1], 0);
    EXPECT_EQ(p.level[0], 8);
    EXPECT_EQ(p.auto_a, 0);
    EXPECT_EQ(p.auto_b, 1);
    EXPECT_EQ(p.language, 0);
    EXPECT_EQ(p.secret_a, -1);
    EXPECT_EQ(p.secret_b, 5);
    EXPECT_FLOAT_EQ(p.music, 0.5f);
    EXPECT_FLOAT_EQ(p.sound, 0.5f);
    EXPECT_FLOAT_EQ(p.time, 0.5f);
    EXPECT_EQ(p.auto_, 0);
    EXPECT_EQ(p.finish[0], 0);
    EXPECT_EQ(p.achievements[4], 0);
    EXPECT_EQ(p.achievements[6], 250000);
    EXPECT_EQ(p.start, 1);
    EXPECT_EQ(p.input, 1);
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 12) << err;  // one line per repair
    EXPECT_NE(err.find("PREFS: \"level_1\" held 12"), std::string::npos) << err;

    auto disk = Reopen();  // defaults written back and flushed
    EXPECT_EQ(disk->GetInt("level_1", MISSING), 0);
    EXPECT_EQ(disk->GetInt("auto_a", MISSING), 0);
    EXPECT_EQ(disk->GetInt("language", MISSING), 0);
    EXPECT_EQ(disk->GetInt("secret_a", MISSING), -1);
    EXPECT_FLOAT_EQ(disk->GetFloat("music", -1.f), 0.5f);
    EXPECT_EQ(disk->GetInt("start", MISSING), 1);
    EXPECT_EQ(disk->GetInt("achievement_6", MISSING), 250000);

    store->SetFloat("sound", nan);
    store->SetFloat("time", std::numeric_limits<float>::infinity());
    testing::internal::CaptureStderr();
    p.InitPrefsSettings();
    p.InitPrefsGame();
    testing::internal::GetCapturedStderr();
    EXPECT_FLOAT_EQ(p.sound, 0.5f);
    EXPECT_FLOAT_EQ(p.time, 0.5f);
    EXPECT_FLOAT_EQ(store->GetFloat("sound", -1.f), 0.5f);
}

// The edges of each range, read from the file: both ends are kept, one step past either end is
// reset with a message that names the stored value (the extremes of int included).
TEST_F(ManagerPrefsTest, RangeEndsAreKeptAndOneStepBeyondIsReset) {
    constexpr int LOWEST = std::numeric_limits<int>::min(),
                  HIGHEST = std::numeric_limits<int>::max();
    const struct {
        const char* key;
        bool isFloat;
        double stored;
        double expected;  // what the field and the file hold afterwards
    } cases[] = {
        {"level_0", false, 8, 8},
        {"level_1", false, 9, 0},
        {"finish_0", false, 1, 1},
        {"finish_1", false, -1, 0},
        {"auto_a", false, 5, 5},
        {"auto_b", false, 6, 1},
        {"achievement_0", false, HIGHEST, HIGHEST},
        {"achievement_1", false, LOWEST, 0},
        {"music", true, 0.0, 0.0},
        {"sound", true, 1.0, 1.0},
        {"time", true, 1.0000001, 0.5},
    };
    testing::internal::CaptureStderr();
    ManagerPrefs& p = Make("en_US.UTF-8", [&](PrefsStore& s) {
        for (const auto& c : cases)
            c.isFloat ? s.SetFloat(c.key, static_cast<float>(c.stored))
                      : s.SetInt(c.key, static_cast<int>(c.stored));
    });
    std::string err = testing::internal::GetCapturedStderr();
    const std::map<std::string, double> fields = {
        {"level_0", p.level[0]},
        {"level_1", p.level[1]},
        {"finish_0", p.finish[0]},
        {"finish_1", p.finish[1]},
        {"auto_a", p.auto_a},
        {"auto_b", p.auto_b},
        {"achievement_0", p.achievements[0]},
        {"achievement_1", p.achievements[1]},
        {"music", p.music},
        {"sound", p.sound},
        {"time", p.time},
    };
    auto disk = Reopen();
    int resets = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(fields.at(c.key), c.expected);
        if (c.isFloat)
            EXPECT_EQ(disk->GetFloat(c.key, -9.f), static_cast<float>(c.expected));
        else
            EXPECT_EQ(disk->GetInt(c.key, -9), static_cast<int>(c.expected));
        if (c.stored == c.expected) continue;
        ++resets;
        // Said as the value it is, never as a value of another type.
        std::ostringstream held;
        held << "PREFS: \"" << c.key << "\" held " << std::setprecision(9);
        if (c.isFloat)
            held << static_cast<float>(c.stored);
        else
            held << static_cast<long long>(c.stored);
        EXPECT_NE(err.find(held.str()), std::string::npos) << held.str() << "\n" << err;
    }
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), resets) << err;
}

// Values no writer of the game stores (another program's, a damaged sync) are reset with a
// message naming the key, like a value out of range, never taken silently for a missing key.
TEST_F(ManagerPrefsTest, ValuesOfAnotherTypeAreResetWithAMessage) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
    sqlite3_exec(db,
                 "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;"
                 "INSERT INTO prefs VALUES('level_0', 'eight'), ('auto', x'01'),"
                 "('music', NULL), ('achievement_3', 1099511627776), ('time', 1),"
                 "('sound', 0.25)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    testing::internal::CaptureStderr();
    ManagerPrefs& p = Make();
    std::string err = testing::internal::GetCapturedStderr();
    for (const char* key : {"level_0", "auto", "music", "achievement_3", "time"})
        EXPECT_NE(err.find("PREFS: \"" + std::string(key) + "\""), std::string::npos) << key << "\n"
                                                                                      << err;
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 5) << err;
    EXPECT_EQ(p.level[0], 0);
    EXPECT_EQ(p.auto_, 0);
    EXPECT_FLOAT_EQ(p.music, 0.5f);
    EXPECT_EQ(p.achievements[3], 0);
    EXPECT_FLOAT_EQ(p.time, 0.5f);
    EXPECT_FLOAT_EQ(p.sound, 0.25f);
    auto disk = Reopen();
    EXPECT_EQ(disk->GetInt("level_0", MISSING), 0);
    EXPECT_FLOAT_EQ(disk->GetFloat("time", -1.f), 0.5f);
}

// The Set... calls of one event reach the file together, at the end of the outermost
// transaction; outside one, each flushes at once.
TEST_F(ManagerPrefsTest, ATransactionFlushesOnceAtTheEndOfTheOutermost) {
    ManagerPrefs& p = Make();
    {
        ManagerPrefs::Transaction event(&p);
        p.SetLevel(3);
        {
            ManagerPrefs::Transaction inner(&p);
            p.SetStart();
        }
        auto disk = Reopen();
        EXPECT_EQ(disk->GetInt("level_0", MISSING), 0);
        EXPECT_EQ(disk->GetInt("start", MISSING), 1);
        EXPECT_EQ(p.level[0], 3);  // the fields change at once
    }
    auto disk = Reopen();
    EXPECT_EQ(disk->GetInt("level_0", MISSING), 3);
    EXPECT_EQ(disk->GetInt("start", MISSING), 0);
    p.SetLevel(4);
    EXPECT_EQ(Reopen()->GetInt("level_0", MISSING), 4);
}

TEST_F(ManagerPrefsTest, WithoutAStoreServiceItKeepsOneInMemory) {
    Scene bare;
    ManagerPrefs& p = bare.CreateObject("manager-prefs").AddComponent<ManagerPrefs>();
    bare.Frame(0.02f);
    EXPECT_EQ(p.store().size(), 29u);
    EXPECT_FALSE(p.store().persistent());
    EXPECT_EQ(p.language, Constants::Language::ENG);  // no AppServices: English
}

}  // namespace
