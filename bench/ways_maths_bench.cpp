// CoralCove's figures from each reel on its own: what the tuner scores each candidate strip by
// (its coin return, hit frequency and volatility index), against its whole exact par sheet
// through the evaluation.
#include <benchmark/benchmark.h>

#include "engine/content/assets.h"
#include "tools/report/machine_load.h"
#include "tools/report/par_sheet.h"
#include "tools/report/strip_tuner.h"
#include "tools/report/ways_maths.h"

namespace {

const report::MachineTables& CoralCove() {
    static const report::MachineTables tables = [] {
        eng::Assets::SetRoot(SORVO_CONTENT_DIR);
        report::LoadedMachine m;
        if (!report::LoadMachine("CoralCove", m).empty()) std::abort();
        return report::MachineTables::FromController(*m.controller, m.lines);
    }();
    return tables;
}

void BM_CoralCoveWaysMaths(benchmark::State& state) {
    const auto& t = CoralCove();
    for (auto _ : state) benchmark::DoNotOptimize(report::WaysMaths(t.Model()).standardDeviation);
}
BENCHMARK(BM_CoralCoveWaysMaths)->Unit(benchmark::kMicrosecond);

// One tuner candidate: the tables of other strips, then its targeted figures.
void BM_CoralCoveTuneCandidate(benchmark::State& state) {
    const auto& t = CoralCove();
    report::TuneTargets targets;
    targets.coinReturn = 94;
    targets.hitPercent = 36;
    targets.volatility = 27;
    auto strips = t.Strips();
    std::swap(strips[2][3], strips[2][4]);
    for (auto _ : state) {
        const auto candidate = report::WithStrips(t, strips);
        benchmark::DoNotOptimize(report::MeasureFigures(candidate, targets, 0).coinReturn);
    }
}
BENCHMARK(BM_CoralCoveTuneCandidate)->Unit(benchmark::kMicrosecond);

void BM_CoralCoveExactParSheet(benchmark::State& state) {
    const auto& t = CoralCove();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            report::MakeParSheet(t, report::ParSheetOptions{}).figures.coinReturn);
}
BENCHMARK(BM_CoralCoveExactParSheet)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
