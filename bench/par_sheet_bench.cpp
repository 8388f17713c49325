// FruitParty's par sheet: building the machine for the tools (no image decoded), its exact return
// (the tuple table from the full pay table, then every symbol tuple of a line), the whole exact par
// sheet (every stop combination on every core), and the fast path's spins on one core and on all.
#include <benchmark/benchmark.h>

#include <thread>

#include "engine/content/assets.h"
#include "game/core/slot_controller.h"
#include "tools/report/exact_maths.h"
#include "tools/report/machine_load.h"
#include "tools/report/monte_carlo.h"
#include "tools/report/par_sheet.h"

namespace {

const report::MachineTables& FruitParty() {
    static const report::MachineTables tables = [] {
        eng::Assets::SetRoot(SORVO_CONTENT_DIR);
        report::LoadedMachine m;
        if (!report::LoadMachine("FruitParty", m).empty()) std::abort();
        return report::MachineTables::FromController(*m.controller, m.lines);
    }();
    return tables;
}

void BM_FruitPartyLoadForTools(benchmark::State& state) {
    eng::Assets::SetRoot(SORVO_CONTENT_DIR);
    for (auto _ : state) {
        report::LoadedMachine m;
        if (!report::LoadMachine("FruitParty", m).empty()) state.SkipWithError("no FruitParty");
        benchmark::DoNotOptimize(m.controller);
    }
}
BENCHMARK(BM_FruitPartyLoadForTools)->Unit(benchmark::kMillisecond);

// From the built controller: tables (with the tuple table), then the line maths.
void BM_FruitPartyExactReturn(benchmark::State& state) {
    eng::Assets::SetRoot(SORVO_CONTENT_DIR);
    report::LoadedMachine m;
    if (!report::LoadMachine("FruitParty", m).empty()) state.SkipWithError("no FruitParty");
    for (auto _ : state) {
        const auto t = report::MachineTables::FromController(*m.controller, m.lines);
        benchmark::DoNotOptimize(report::ExactLineMaths(t).payPercent);
    }
}
BENCHMARK(BM_FruitPartyExactReturn)->Unit(benchmark::kMillisecond);

void BM_FruitPartyExactParSheet(benchmark::State& state) {
    const auto& t = FruitParty();
    for (auto _ : state) {
        const report::ParSheet p = report::MakeParSheet(t, report::ParSheetOptions{});
        benchmark::DoNotOptimize(p.figures.totalReturn);
    }
    state.counters["threads"] = report::ThreadCount(0);
}
BENCHMARK(BM_FruitPartyExactParSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

// Arg: threads, 0 = every core. Spins per second of wall time over the whole run, per thread.
void BM_FruitPartyFastPath(benchmark::State& state) {
    const auto& t = FruitParty();
    const unsigned threads = report::ThreadCount(static_cast<unsigned>(state.range(0)));
    const uint64_t spins = 4'000'000ull * threads;
    double cpu = 0;
    for (auto _ : state) {
        const report::SimRun run = report::Simulate(t, spins, threads, 7);
        benchmark::DoNotOptimize(run.total.coins);
        cpu += run.cpuSeconds;
    }
    const double total = static_cast<double>(spins) * static_cast<double>(state.iterations());
    state.counters["spins_per_s"] = benchmark::Counter(total, benchmark::Counter::kIsRate);
    state.counters["spins_per_s_per_thread"] =
        benchmark::Counter(total / threads, benchmark::Counter::kIsRate);
    // Per second of processor time over all threads: a core's rate when the machine is shared.
    state.counters["spins_per_cpu_s"] = cpu > 0 ? total / cpu : 0;
    state.counters["threads"] = threads;
}
BENCHMARK(BM_FruitPartyFastPath)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
