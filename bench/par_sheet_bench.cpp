// FruitParty's par sheet: building the machine for the tools (no image decoded), its exact return
// (the tuple table from the full pay table, then every symbol tuple of a line), the whole exact par
// sheet (every stop combination on every core), and the fast path's spins on one core and on all.
// A generated 6-reel machine's exact par sheet at three sizes (the time per combination), and
// FruitParty's lines given every feature, simulated. Then a 5x3 ways machine with every feature and
// strips of 30 (24.3 million combinations): its exact par sheet through the evaluation, and its
// simulation with the rounds played out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <map>
#include <random>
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

// Six reels of 30 to 34 stops (1.245 billion combinations), eight paying symbols and a scatter,
// ten lines across the three rows: the exact par sheet on every core. Arg: the strips' lengths in
// percent of those (each rounded), so that the time per combination shows whether the time grows
// linearly with the combinations.
const report::MachineTables& SixReelMachine(int percent) {
    static std::map<int, report::MachineTables> made;
    if (const auto found = made.find(percent); found != made.end()) return found->second;
    std::mt19937 pick(6);
    constexpr int kScatter = 8;
    std::vector<std::vector<int>> strips;
    for (int full : {34, 34, 34, 33, 32, 30}) {
        const int length = std::max(1, (full * percent + 50) / 100);
        std::vector<int> strip;
        for (int i = 0; i < length; ++i) {
            const unsigned roll = pick() % 25;
            strip.push_back(roll < 24 ? static_cast<int>(roll % 8) : kScatter);
        }
        strips.push_back(strip);
    }
    std::vector<Sorvo::PayLine> pays;
    for (int symbol = 0; symbol < 8; ++symbol)
        for (int run = 3; run <= 6; ++run) {
            Sorvo::PayLine entry;
            entry.line.assign(6, -1);
            for (int k = 0; k < run; ++k) entry.line[static_cast<size_t>(k)] = symbol;
            entry.pay = (symbol / 2 + 1) * run * (run - 2);
            entry.freeSpins = symbol == 7 && run == 6 ? 5 : 0;
            pays.push_back(entry);
        }
    std::vector<std::vector<int>> rows;
    for (int line = 0; line < 10; ++line) {
        std::vector<int> row;
        for (int r = 0; r < 6; ++r) row.push_back(line < 3 ? line : static_cast<int>(pick() % 3));
        rows.push_back(row);
    }
    return made
        .emplace(percent, report::MachineTables(std::move(strips), std::move(pays), std::move(rows),
                                                9, kScatter, true))
        .first->second;
}

void BM_SixReelExactParSheet(benchmark::State& state) {
    const auto& t = SixReelMachine(static_cast<int>(state.range(0)));
    report::ParSheetOptions options;
    options.maxCycle = t.CycleSize();
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        const auto began = std::chrono::steady_clock::now();
        const report::ParSheet p = report::MakeParSheet(t, options);
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        cpu += static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
        if (!p.enumerated) state.SkipWithError("not enumerated");
        benchmark::DoNotOptimize(p.figures.totalReturn);
    }
    const double runs = static_cast<double>(state.iterations());
    const double combinations = static_cast<double>(t.CycleSize());
    state.counters["combinations"] = combinations;
    state.counters["threads"] = report::ThreadCount(0);
    // Processor time of all threads per run: what sharing cache lines between them would inflate.
    state.counters["cpu_s"] = cpu / runs;
    // Per combination: the same at every size when the time is linear in the combinations.
    state.counters["ns_per_combination"] = 1e9 * wall / runs / combinations;
    state.counters["cpu_ns_per_combination"] = 1e9 * cpu / runs / combinations;
}
BENCHMARK(BM_SixReelExactParSheet)
    ->Arg(50)
    ->Arg(75)
    ->Arg(100)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Every feature beside ways: an expanding wild that doubles each win it is part of, scatter pays
// and a free-spin round.
void GiveEveryFeature(Sorvo::MachineFeatures& f) {
    f.expandingWild = true;
    f.wildMultiplier = 2;
    f.scatterPays = {{3, 2}, {4, 10}};
    f.freeSpinRound = {3, 8, 2, 40};
}

// FruitParty's reels, lines and pay table with every feature a line machine can have: an
// expanding wild that doubles each win it is part of, scatter pays and a free-spin round.
const report::MachineTables& FeatureLineMachine() {
    static const report::MachineTables tables = [] {
        Sorvo::MachineModel m = FruitParty().Model();
        GiveEveryFeature(m.features);
        return report::MachineTables(std::move(m));
    }();
    return tables;
}

// Arg: threads, 0 = every core. The rounds played out spin by spin.
void BM_FeatureLineSimulation(benchmark::State& state) {
    const auto& t = FeatureLineMachine();
    const unsigned threads = report::ThreadCount(static_cast<unsigned>(state.range(0)));
    const uint64_t spins = 400'000ull * threads;
    double wall = 0;
    for (auto _ : state) {
        const report::SimRun run = report::Simulate(t, spins, threads, 7);
        benchmark::DoNotOptimize(run.total.coins);
        wall += run.seconds;
    }
    const double total = static_cast<double>(spins) * static_cast<double>(state.iterations());
    state.counters["spins_per_s_per_thread"] =
        benchmark::Counter(total / threads, benchmark::Counter::kIsRate);
    // Microseconds of one thread per spin.
    state.counters["us_per_spin"] = wall > 0 ? 1e6 * wall * threads / total : 0;
    state.counters["threads"] = threads;
}
BENCHMARK(BM_FeatureLineSimulation)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// Eight paying symbols, a wild on reels 2 to 4 and a scatter, each reel of 30 drawn at random.
const report::MachineTables& WaysMachine() {
    static const report::MachineTables tables = [] {
        Sorvo::MachineModel m;
        std::mt19937 pick(4);
        constexpr int kWild = 8, kScatter = 9;
        m.symbolCount = 10;
        m.wild = kWild;
        m.scatter = kScatter;
        for (int r = 0; r < 5; ++r) {
            std::vector<int> strip;
            for (int i = 0; i < 30; ++i) {
                const unsigned roll = pick() % 26;
                strip.push_back(roll < 24                        ? static_cast<int>(roll % 8)
                                : roll == 24 && r >= 1 && r <= 3 ? kWild
                                                                 : kScatter);
            }
            m.strips.push_back(strip);
        }
        for (int symbol = 0; symbol < 8; ++symbol)
            for (int run = 3; run <= 5; ++run) {
                Sorvo::PayLine entry;
                entry.line.assign(5, -1);
                for (int k = 0; k < run; ++k) entry.line[static_cast<size_t>(k)] = symbol;
                entry.pay = (symbol / 2 + 1) * run * (run - 2);
                m.payTableFull.push_back(entry);
            }
        m.features.ways = true;
        m.features.waysCost = 25;
        GiveEveryFeature(m.features);
        return report::MachineTables(std::move(m));
    }();
    return tables;
}

void BM_WaysMachineExactParSheet(benchmark::State& state) {
    const auto& t = WaysMachine();
    for (auto _ : state) {
        const report::ParSheet p = report::MakeParSheet(t, report::ParSheetOptions{});
        if (!p.enumerated) state.SkipWithError("not enumerated");
        benchmark::DoNotOptimize(p.figures.totalReturn);
    }
    state.counters["combinations"] = static_cast<double>(t.CycleSize());
    state.counters["threads"] = report::ThreadCount(0);
}
BENCHMARK(BM_WaysMachineExactParSheet)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WaysMachineSimulation(benchmark::State& state) {
    const auto& t = WaysMachine();
    const unsigned threads = report::ThreadCount(0);
    const uint64_t spins = 500'000ull * threads;
    for (auto _ : state) {
        const report::SimRun run = report::Simulate(t, spins, threads, 7);
        benchmark::DoNotOptimize(run.total.coins);
    }
    state.counters["spins_per_s"] =
        benchmark::Counter(static_cast<double>(spins) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
    state.counters["threads"] = threads;
}
BENCHMARK(BM_WaysMachineSimulation)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
