// One event, one transaction: a child process runs the real game scene on a file store and is
// killed at each of its writes and syncs during the event; every store left behind must be the
// one from before the event or the one from after it, never a mix.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "content/Scene.h"
#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "game/ui/ManagerMenu.h"
#include "game/world/GameLevel.h"
#include "game/world/WorldFixture.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefsStore.h"

namespace fs = std::filesystem;
using namespace tt;

namespace {

// [SECTION] Kill points: a SQLite file system over the usual one that counts every write,
// truncate and sync of the store's files while armed, and kills the process with SIGKILL just
// before the one it is told to.
namespace killpoint {

sqlite3_vfs* base = nullptr;
sqlite3_vfs shim;
sqlite3_io_methods methods;
bool armed = false;
long at = -1;  // the point to die at, counted from 1; -1 runs to the end
long points = 0;
std::vector<long> syncs;  // which points are syncs

struct File {
    sqlite3_file base;
    sqlite3_file* real;  // the usual file, in the memory that follows
};
sqlite3_file* Real(sqlite3_file* f) {
    return reinterpret_cast<File*>(f)->real;
}
void Point(bool sync) {
    if (!armed) return;
    ++points;
    if (sync) syncs.push_back(points);
    if (points == at) raise(SIGKILL);
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
    return Real(f)->pMethods->xRead(Real(f), b, n, o);
}
int Write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
    Point(false);
    return Real(f)->pMethods->xWrite(Real(f), b, n, o);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Point(false);
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Point(true);
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
int Fetch(sqlite3_file* f, sqlite3_int64 o, int n, void** out) {
    return Real(f)->pMethods->xFetch(Real(f), o, n, out);
}
int Unfetch(sqlite3_file* f, sqlite3_int64 o, void* p) {
    return Real(f)->pMethods->xUnfetch(Real(f), o, p);
}

int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    auto* file = reinterpret_cast<File*>(f);
    file->real = reinterpret_cast<sqlite3_file*>(file + 1);
    int rc = base->xOpen(base, name, file->real, flags, outFlags);
    file->base.pMethods = file->real->pMethods ? &methods : nullptr;
    return rc;
}

// In the child only: every connection opened from here on goes through the counter.
void Install(long killAt) {
    base = sqlite3_vfs_find(nullptr);
    shim = *base;
    shim.zName = "killpoint";
    shim.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
    shim.xOpen = Open;
    methods = {3,
               Close,
               Read,
               Write,
               Truncate,
               Sync,
               FileSize,
               Lock,
               Unlock,
               CheckReservedLock,
               FileControl,
               SectorSize,
               DeviceCharacteristics,
               ShmMap,
               ShmLock,
               ShmBarrier,
               ShmUnmap,
               Fetch,
               Unfetch};
    sqlite3_vfs_register(&shim, 1);
    at = killAt;
}

}  // namespace killpoint

// [SECTION] The game in a child process

// The real scene on a file store, with the small templates of the world tests.
struct Game {
    Scene scene;
    GameSceneRefs refs;

    explicit Game(const fs::path& file) {
        scene.AddService<PrefsStore>(file);
        scene.random.Seed(7);
        refs = BuildGameScene(scene, GameSceneOptions{.templates = false});
        GameLevel& g = *refs.game_level;
        for (Template* car : {&g.prefab_unit_auto_a, &g.prefab_unit_auto_b, &g.prefab_unit_auto_c,
                              &g.prefab_unit_auto_d, &g.prefab_unit_auto_e, &g.prefab_unit_auto_f})
            *car = tt::testing::TestCar();
        std::vector<Template>* roads[] = {&g.prefabs_road_1, &g.prefabs_road_2, &g.prefabs_road_3,
                                          &g.prefabs_road_4, &g.prefabs_road_5, &g.prefabs_road_6,
                                          &g.prefabs_road_7, &g.prefabs_road_8, &g.prefabs_road_9};
        for (int level = 0; level < Constants::Level::COUNT; ++level)
            *roads[level] = tt::testing::TestTiles(level);
        g.prefabs_unit_traffic.clear();
        for (int kind = 0; kind < Constants::Auto::COUNT; ++kind)
            g.prefabs_unit_traffic.push_back(tt::testing::StandingTraffic(kind));
        g.prefab_unit_stop_a = tt::testing::TestStop(UnitStop::Kind::KIND_A);
        g.prefab_unit_stop_b = tt::testing::TestStop(UnitStop::Kind::KIND_B);
        g.prefab_background = tt::testing::TestBackground();
        Frame();  // start-up: settings read, menus initialised
    }
    void Frame() { scene.Frame(Time::FIXED_DELTA_TIME); }
    ManagerPrefs& prefs() { return *refs.manager_prefs; }
    ManagerMenu& menu() { return *refs.manager_menu; }

    // As the time screen's Ok does: the driver's level is built and driving starts.
    void StartLevel(int index, int driver, int car) {
        prefs().SetAuto(car, driver);
        prefs().SetLevel(index);
        menu().OnClickTimeOk();
        Frame();
    }
    // Past the level's length: the finish runs in this frame.
    void DriveOverTheFinish() {
        GameLevel& g = *refs.game_level;
        Vec3 p = g.unit_auto->transform().position();
        p.z = static_cast<float>(Constants::Level::DISTANCE[g.level]) + 1.0f +
              GameLevel::POSITION_START_Z_;
        g.unit_auto->transform().SetPosition(p);
        Frame();
    }
};

struct Event {
    const char* name;
    std::function<void(ManagerPrefs&)> before;  // the progress the event starts from
    std::function<void(Game&)> setUp;           // leads up to the event, changing nothing stored
    std::function<void(Game&)> run;             // the event itself
    const char* shows;                          // a line of the store after the event
};

void PrintTo(const Event& event, std::ostream* os) {
    *os << event.name;
}

// Everything stored, as text, read the way the next start reads it.
std::string Dump(const fs::path& file) {
    sqlite3* db = nullptr;
    std::string out;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(db, "SELECT key, quote(value) FROM prefs ORDER BY key", -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW)
            out += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + "=" +
                   reinterpret_cast<const char*>(sqlite3_column_text(s, 1)) + "\n";
        sqlite3_finalize(s);
    }
    sqlite3_close(db);
    return out;
}

class EventAtomicityTest : public ::testing::TestWithParam<Event> {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "tt-atomic-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        file = dir / "prefs.sqlite3";
        saved = dir / "before.sqlite3";
    }
    void TearDown() override { fs::remove_all(dir); }

    // The store as it was before the event, with no journal beside it.
    void Restore() {
        for (const char* suffix : {"-wal", "-shm"}) fs::remove(file.string() + suffix);
        fs::copy_file(saved, file, fs::copy_options::overwrite_existing);
    }

    // Runs the event in a child killed at point `at` (-1: never); returns, when it ran whole,
    // how many points it had and which of them were syncs.
    std::pair<long, std::vector<long>> RunChild(long at) {
        int report[2];
        if (pipe(report) != 0) return {-1, {}};
        pid_t pid = fork();
        if (pid == 0) {
            close(report[0]);
            killpoint::Install(at);
            Game game(file);
            GetParam().setUp(game);
            killpoint::armed = true;
            GetParam().run(game);
            killpoint::armed = false;
            std::vector<long> counts = {killpoint::points};
            counts.insert(counts.end(), killpoint::syncs.begin(), killpoint::syncs.end());
            const ssize_t size = static_cast<ssize_t>(counts.size() * sizeof(long));
            if (write(report[1], counts.data(), size) != size) _exit(3);
            _exit(0);  // no destructors: the store's closing flush is not part of the event
        }
        close(report[1]);
        std::vector<long> counts;
        for (long n; read(report[0], &n, sizeof n) == sizeof n;) counts.push_back(n);
        close(report[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        if (at > 0) {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "point " << at;
        } else {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        if (counts.empty()) return {-1, {}};
        return {counts[0], std::vector<long>(counts.begin() + 1, counts.end())};
    }

    fs::path dir, file, saved;
};

TEST_P(EventAtomicityTest, EveryKillLeavesTheStoreBeforeOrAfterTheEvent) {
    {
        Scene scene;
        scene.AddService<PrefsStore>(file);
        ManagerPrefs& prefs = scene.CreateObject("manager-prefs").AddComponent<ManagerPrefs>();
        scene.Frame(0.02f);
        GetParam().before(prefs);
    }
    fs::copy_file(file, saved);
    const std::string before = Dump(file);

    auto [points, syncs] = RunChild(-1);
    const std::string after = Dump(file);
    ASSERT_GT(points, 0);
    ASSERT_FALSE(syncs.empty());
    ASSERT_NE(after.find(GetParam().shows), std::string::npos) << after;
    ASSERT_EQ(before.find(GetParam().shows), std::string::npos) << before;

    int asBefore = 0, asAfter = 0, syncsAsBefore = 0, syncsAsAfter = 0;
    for (long at = 1; at <= points; ++at) {
        Restore();
        RunChild(at);
        const std::string left = Dump(file);
        const bool sync = std::find(syncs.begin(), syncs.end(), at) != syncs.end();
        if (left == before) {
            ++asBefore;
            syncsAsBefore += sync;
        } else if (left == after) {
            ++asAfter;
            syncsAsAfter += sync;
        } else {
            ADD_FAILURE() << "killed at point " << at << " of " << points
                          << ", the store holds neither state:\n"
                          << left;
        }
    }
    // The figures for the notes: how many kill points the event has and where they led.
    std::printf(
        "%s: %ld kill points, %d before and %d after; of them %zu syncs, %d before and %d "
        "after\n",
        GetParam().name, points, asBefore, asAfter, syncs.size(), syncsAsBefore, syncsAsAfter);
    EXPECT_EQ(asBefore + asAfter, points);
}

// Driver A has played levels 0 to 7: the last level is next.
void PlayedSevenLevels(ManagerPrefs& p) {
    using A = Constants::Achievements;
    p.SetAuto(Constants::Auto::LADA_SAMARA, 0);
    p.SetLevel(8);
    p.SetStart();
    p.SetSecretA(Constants::Auto::GAZELLE);
    p.SetSecretB(Constants::Auto::G_CLASS);
    for (int index : {A::INDEX_ENTHUSIAST, A::INDEX_TOURIST, A::INDEX_DRIVER})
        p.SetAchievement(index, 60000, true);
    p.SetAchievement(A::INDEX_PRECISE, 4, true);
}

INSTANTIATE_TEST_SUITE_P(
    Events, EventAtomicityTest,
    ::testing::Values(Event{"finish of the last level", PlayedSevenLevels,
                            [](Game& g) { g.StartLevel(8, 0, Constants::Auto::LADA_SAMARA); },
                            [](Game& g) { g.DriveOverTheFinish(); }, "finish_0=1\n"},
                      Event{"finish that uncovers a hidden car",
                            [](ManagerPrefs& p) {
                                p.SetAuto(Constants::Auto::LADA_PRIORA, 1);
                                p.SetLevel(2);
                            },
                            [](Game& g) { g.StartLevel(2, 1, Constants::Auto::LADA_PRIORA); },
                            [](Game& g) { g.DriveOverTheFinish(); }, "secret_b=4\n"},
                      Event{"an achievement completed while driving",
                            [](ManagerPrefs& p) {
                                p.SetAchievement(Constants::Achievements::INDEX_STUNT, 4, false);
                            },
                            [](Game&) {},
                            [](Game& g) {
                                g.prefs().SetAchievement(Constants::Achievements::INDEX_STUNT, 1,
                                                         false);
                            },
                            "achievement_11=1\n"},
                      Event{"new game", PlayedSevenLevels, [](Game&) {},
                            [](Game& g) { g.menu().OnClickNewGameYes(); }, "level_0=0\n"}),
    [](const ::testing::TestParamInfo<Event>& test) {
        std::string name;
        for (const char* c = test.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
        return name;
    });

}  // namespace
