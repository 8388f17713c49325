// One settings write to the SQLite store in a temporary folder: what a player-state change costs.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/services/sqlite/sqlite_settings.h"

namespace {

void BM_SettingsSetInt(benchmark::State& state) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("sorvo_bench_" + std::to_string(getpid()));
    fs::remove_all(dir);
    {
        std::string report;
        auto store = eng::SqliteSettings::Open((dir / "settings.db").string(), &report);
        if (!store) {
            state.SkipWithError(report.c_str());
            return;
        }
        int value = 0;
        for (auto _ : state) store->SetInt("sv_slot_coins", ++value);
    }
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_SettingsSetInt)->Unit(benchmark::kMicrosecond);
