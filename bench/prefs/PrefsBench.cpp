// The settings store on a real file: one changed value written and flushed (what every
// ManagerPrefs.Set... costs), opening the store and reading every key at start, and the
// writes of a finish of the last level flushed one by one or as one transaction.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/data/Constants.h"
#include "game/data/ManagerPrefs.h"
#include "platform/engine/Scene.h"
#include "platform/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

struct TempDir {
    fs::path path;
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "tt-prefs-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) path = pattern;
    }
    ~TempDir() { fs::remove_all(path); }
};

void BM_StoreWriteFlush(benchmark::State& state) {
    TempDir dir;
    tt::PrefsStore store(dir.path / "prefs.sqlite3");
    int i = 0;
    for (auto _ : state) {
        store.SetInt("achievement_6", ++i);
        benchmark::DoNotOptimize(store.Flush());
    }
}
BENCHMARK(BM_StoreWriteFlush)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// Start-up on a second run: open the file (quick_check, load) and read the 29 keys with the
// types ManagerPrefs reads them with.
void BM_StartReadAll29Keys(benchmark::State& state) {
    using K = tt::Constants::Keys;
    std::vector<std::string> ints = {std::string(K::START),    std::string(K::LANGUAGE),
                                     std::string(K::INPUT),    std::string(K::RATE),
                                     std::string(K::CONSENT),  std::string(K::AUTO),
                                     std::string(K::AUTO_A),   std::string(K::AUTO_B),
                                     std::string(K::SECRET_A), std::string(K::SECRET_B)};
    for (int n = 0; n < tt::Constants::Init::COUNT_AUTOS; ++n) {
        ints.push_back(K::Indexed(K::LEVEL, n));
        ints.push_back(K::Indexed(K::FINISH, n));
    }
    for (int i = 0; i < tt::Constants::Achievements::COUNT; ++i)
        ints.push_back(K::Indexed(K::ACHIEVEMENT, i));
    const std::string floats[] = {std::string(K::MUSIC), std::string(K::SOUND),
                                  std::string(K::TIME)};

    TempDir dir;
    fs::path file = dir.path / "prefs.sqlite3";
    {
        tt::PrefsStore first(file);
        for (auto& k : ints) first.SetInt(k, 0);
        for (auto& k : floats) first.SetFloat(k, 0.5f);
    }
    for (auto _ : state) {
        tt::PrefsStore store(file);
        int sum = 0;
        float fsum = 0.0f;
        for (auto& k : ints) sum += store.HasKey(k) ? store.GetInt(k, -1) : 0;
        for (auto& k : floats) fsum += store.HasKey(k) ? store.GetFloat(k, -1.0f) : 0.0f;
        benchmark::DoNotOptimize(sum);
        benchmark::DoNotOptimize(fsum);
        if (store.size() != ints.size() + std::size(floats))
            state.SkipWithError("the store does not hold 29 keys");
    }
}
BENCHMARK(BM_StartReadAll29Keys)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// What a first finish of the last level stores: progress marked, the accident-free, distance
// and Haulier counters, the level wrapped to 0, the clock of the outcome screen and the
// route-finished flag. Argument 0 flushes after each Set..., as every call did alone;
// argument 1 groups them in one transaction, as the finish does.
void BM_FinishOfTheLastLevel(benchmark::State& state) {
    using A = tt::Constants::Achievements;
    const bool grouped = state.range(0) != 0;
    TempDir dir;
    tt::Scene scene;
    scene.AddService<tt::PrefsStore>(dir.path / "prefs.sqlite3");
    auto& prefs = scene.CreateObject("manager-prefs").AddComponent<tt::ManagerPrefs>();
    scene.Frame(0.02f);
    const int distance = tt::Constants::Level::DISTANCE[8];
    float time = 0.0f;
    for (auto _ : state) {
        prefs.level[0] = 8;  // the fields alone: the next finish writes every key again
        prefs.finish[0] = 0;
        for (int index : {A::INDEX_PRECISE, A::INDEX_ENTHUSIAST, A::INDEX_TOURIST, A::INDEX_DRIVER,
                          A::INDEX_HAULIER})
            prefs.achievements[index] = 0;
        std::optional<tt::ManagerPrefs::Transaction> finish;
        if (grouped) finish.emplace(&prefs);
        prefs.SetStart();
        prefs.SetAchievement(A::INDEX_PRECISE, 1, true);
        prefs.SetAchievement(A::INDEX_ENTHUSIAST, distance, true);
        prefs.SetAchievement(A::INDEX_TOURIST, distance, true);
        prefs.SetAchievement(A::INDEX_DRIVER, distance, true);
        prefs.SetAchievement(A::INDEX_HAULIER, 1, true);
        prefs.SetLevel(0);
        prefs.SetTime(time += 1e-4f);
        prefs.SetFinish(1);
    }
    state.SetLabel(grouped ? "one transaction" : "a flush per Set");
}
BENCHMARK(BM_FinishOfTheLastLevel)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
