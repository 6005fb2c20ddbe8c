/*
 * Times one integer write plus flush on a store opened in a fresh temporary folder, which is
 * removed at the end.
 */
#include "engine/Log.h"
#include "engine/store/Prefs.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <stdlib.h>
#include <string>

namespace {

// One coin: the profile sets its gold and flushes at once.
void BM_PrefsSetIntAndFlush(benchmark::State& state) {
    // mkdtemp overwrites the six X's in place, so the string must be writable and afterwards holds
    // the real path.
    std::string folder = (std::filesystem::temp_directory_path() / "rollway-bench-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    {
        // The inner block destroys the store before its folder is deleted.
        engine::Prefs prefs;
        if (!prefs.Open(folder + "/prefs.db")) {
            state.SkipWithError("cannot open the store");
        } else {
            int gold = 0;
            for (auto _ : state) {
                // Counting up makes each write a changed value.
                prefs.SetInt("goldCnt", ++gold);
                benchmark::DoNotOptimize(prefs.Flush());
            }
        }
    }
    std::error_code ec;
    // The error_code overload reports failure without throwing; a leftover folder does not fail
    // the bench.
    std::filesystem::remove_all(folder, ec);
}
BENCHMARK(BM_PrefsSetIntAndFlush);

} // namespace
