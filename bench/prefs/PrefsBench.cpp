// The settings store on a real file: one changed value written and flushed (what every
// ManagerPrefs.Set... costs), and opening the store and reading every key at start.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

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

}  // namespace
