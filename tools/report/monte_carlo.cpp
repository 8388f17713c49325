#include "tools/report/monte_carlo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <ctime>
#include <thread>
#include <type_traits>

#include "game/core/rng.h"
#include "tools/report/exact_maths.h"
#include "tools/report/level_progress.h"
#include "tools/report/round_chain.h"

namespace report {

// The multiplier is odd and each mixing step can be undone, so two different threads above 0 never
// share a seed. The unsigned arithmetic wraps at 64 bits.
uint64_t ThreadSeed(uint64_t seed, unsigned thread) {
    if (thread == 0) return seed;
    uint64_t z = seed + 0x9E3779B97F4A7C15ull * thread;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double StudentQuantile995(double v) {
    // Cornish-Fisher expansion about the normal quantile; within 1e-3 from 10 degrees on.
    const double z = 2.5758293035489004;
    const double z3 = z * z * z, z5 = z3 * z * z, z7 = z5 * z * z;
    return z + (z3 + z) / (4 * v) + (5 * z5 + 16 * z3 + 3 * z) / (96 * v * v) +
           (3 * z7 + 19 * z5 + 17 * z3 - 15 * z) / (384 * v * v * v);
}

Estimate EstimateOf(const SimRun& run, int levelUpReward, double (*figure)(const Figures&)) {
    auto of = [&](const Tally& t) {
        const double ups =
            t.spins ? static_cast<double>(t.levelUps) / static_cast<double>(t.spins) : 0.0;
        return figure(FiguresOf(t, ups, levelUpReward, run.round));
    };
    Estimate e;
    e.value = e.low = e.high = of(run.total);
    const size_t b = run.batches.size();
    if (b < 2) return e;
    std::vector<double> values;
    for (const Tally& t : run.batches) values.push_back(of(t));
    double mean = 0;
    for (double v : values) mean += v;
    mean /= static_cast<double>(b);
    double square = 0;
    for (double v : values) square += (v - mean) * (v - mean);
    const double error = std::sqrt(square / static_cast<double>(b - 1) / static_cast<double>(b));
    const double half = StudentQuantile995(static_cast<double>(b - 1)) * error;
    e.low = e.value - half;
    e.high = e.value + half;
    return e;
}

namespace {

constexpr uint64_t kProgressChunk = 1 << 16;  // spins between counts of the spins done

// How a run evaluates its spins: every spin through the game's evaluation, by the tables'
// Evaluate, or by the line lookups inlined into the run's loop: kLines plus the reels (3 or 5) on
// plain lines, kFeatureLines plus the reels on a line machine with features.
constexpr int kThroughEvaluation = -1, kByTables = 0, kLines = 100, kFeatureLines = 200;

// One thread's run of spins, the level progress and any free-spin round carried from spin to spin.
class Run {
public:
    Run(const MachineTables& t, uint64_t seed)
        : t_(t), rng_(t.rngType, Reels(t), seed), round_(t.Model().features.freeSpinRound) {
        if (t.Evaluated()) request_ = t.Request();
        if (t.HasLineLookup()) lookup_ = t.Lookup();
        for (size_t r = 0; r < t.Reels() && r < LineLookup::kMaxReels; ++r)
            lengths_[r] = static_cast<int>(t.Strips()[r].size());
    }

    bool InRound() const { return left_ > 0; }
    bool PlaysRounds() const { return round_.On(); }
    int Level() const { return level_; }
    void SetLevel(int level) { level_ = level; }

    template <int kMode>
    void Spin(Tally& tally) {
        constexpr bool kFeatures = kMode == kThroughEvaluation || kMode > kFeatureLines;
        const bool inRound = left_ > 0;
        const int multiplier = inRound ? round_.multiplier : 1;
        SpinValue v;
        int64_t credit = 0;  // with features: what the spin credits, at the round's multiplier
        if constexpr (kMode == kThroughEvaluation) {
            // The spin as the game plays it: inside a round at the round's multiplier.
            rng_.Update();
            request_.stops = rng_.GetRandSymbols();
            request_.roundMultiplier = multiplier;
            const Sorvo::SpinResult r = Sorvo::Evaluate(t_.Model(), request_);
            v = MachineTables::ValueOf(r);
            credit = r.credit;
        } else if constexpr (kMode == kByTables) {
            rng_.Update();
            v = t_.Evaluate(rng_.GetRandSymbols().data());
        } else {
            // The generator's own draw, into stops kept here rather than in its vector.
            constexpr auto kReels = static_cast<size_t>(kMode % 100);
            int stops[kReels];
            if (rng_.rngType == Sorvo::RNGType::Engine) {
                // On a copy, which the draws keep in a register rather than in memory.
                eng::Pcg32 stream = rng_.engineStream;
                Sorvo::RNG::EngineDraw(stream, lengths_, stops, kReels);
                rng_.engineStream = stream;
            } else {
                rng_.Update();
                std::copy_n(rng_.GetRandSymbols().data(), kReels, stops);
            }
            v = lookup_.Spin<kReels, kFeatures>(stops);
            // The evaluation credits the lines and the scatter pays at the spin's multiplier (at a
            // line bet of 1 the line bet multiplies nothing).
            if constexpr (kFeatures) credit = v.Total() * multiplier;
        }
        // Most spins win nothing (no line, hence no coins or free spins, no scatter win, pay or
        // round): counted apart, as Tally::AddQuiet says, the progress moved by its one step.
        const bool quiet = !v.Hit();
        if (quiet)
            ++quiet_;
        else
            tally.Add(v);
        const auto ups =
            static_cast<uint64_t>(quiet ? AdvanceProgress(level_, 0, false)
                                        : AdvanceProgress(level_, v.winningLines, v.scatter));
        tally.levelUps += ups;
        if constexpr (kFeatures) {
            if (!PlaysRounds()) return;
            if (inRound) {
                ++tally.roundSpins;
                tally.roundCoins += static_cast<uint64_t>(credit);
                tally.roundLevelUps += ups;
                left_ = SpinsLeftAfter(round_, left_, v.roundSpins > 0);
                gameCredit_ += credit;
                gameSpins_ += v.freeSpins;
            } else {
                ++tally.baseSpins;
                gameCredit_ = v.Total();
                gameSpins_ = v.freeSpins;
                if (v.roundSpins > 0) {
                    ++tally.rounds;
                    left_ = v.roundSpins;
                }
            }
            if (left_ == 0) tally.AddGame(gameCredit_, gameSpins_);
        }
    }

    // Folds the spins that won nothing into tally.
    void Settle(Tally& tally) {
        tally.AddQuiet(quiet_);
        quiet_ = 0;
    }

private:
    static std::vector<Sorvo::ReelData> Reels(const MachineTables& t) {
        std::vector<Sorvo::ReelData> reels;
        for (const auto& strip : t.Strips()) reels.emplace_back(&strip);
        return reels;
    }

    const MachineTables& t_;
    Sorvo::RNG rng_;
    Sorvo::FreeSpinRound round_;
    Sorvo::SpinRequest request_;
    LineLookup lookup_;
    int lengths_[LineLookup::kMaxReels] = {};  // the strips' lengths
    int level_ = 0;                            // the level progress along this thread's run
    int left_ = 0;                             // spins left in the round being played
    uint64_t quiet_ = 0;                       // spins since the last Settle that won nothing
    // The paid game being played: its spin outside a round and the round it started.
    int64_t gameCredit_ = 0, gameSpins_ = 0;
};

// One block: its own stream, its own level progress from 0, whole rounds.
// Spins a block plays on a stream of its own before its counted spins, only to bring its level
// progress near the long run's: a block that started at 0 % would count too few level-ups.
constexpr uint64_t kWarmUpSpins = 2000;

template <int kMode>
Tally RunBlock(const MachineTables& t, uint64_t spins, uint64_t seed, std::atomic<uint64_t>& done,
               const SimProgress& progress) {
    Run run(t, seed);
    {
        Run warm(t, ThreadSeed(~seed, 1));
        Tally ignored(t);
        for (uint64_t i = 0; i < kWarmUpSpins || warm.InRound(); ++i) warm.Spin<kMode>(ignored);
        run.SetLevel(warm.Level());
    }
    Tally tally(t);
    tally.playedOut = run.PlaysRounds();
    for (uint64_t start = 0; start < spins; start += kProgressChunk) {
        const uint64_t end = std::min(spins, start + kProgressChunk);
        for (uint64_t i = start; i < end; ++i) run.Spin<kMode>(tally);
        run.Settle(tally);
        const uint64_t sum = done.fetch_add(end - start, std::memory_order_relaxed) + end - start;
        if (progress) progress(sum);
    }
    // A block holds whole rounds, so that its figures are those of whole paid spins.
    uint64_t extra = 0;
    for (; run.InRound(); ++extra) run.Spin<kMode>(tally);
    run.Settle(tally);
    done.fetch_add(extra, std::memory_order_relaxed);
    return tally;
}

Tally RunBlock(const MachineTables& t, uint64_t spins, uint64_t seed, std::atomic<uint64_t>& done,
               const SimProgress& progress) {
    // The lookups inlined for machines of 3 to 6 reels.
    auto lookedUp = [&](auto base) -> Tally {
        return WithInlinedReels(t.Reels(), [&](auto reels) {
            return RunBlock<decltype(base)::value + static_cast<int>(decltype(reels)::value)>(
                t, spins, seed, done, progress);
        });
    };
    const bool inlined = InlinedReels(t.Reels());
    if (t.LooksUpFeatures() && inlined)
        return lookedUp(std::integral_constant<int, kFeatureLines>{});
    if (t.Evaluated()) return RunBlock<kThroughEvaluation>(t, spins, seed, done, progress);
    if (t.HasLineLookup() && inlined) return lookedUp(std::integral_constant<int, kLines>{});
    return RunBlock<kByTables>(t, spins, seed, done, progress);
}

}  // namespace

SimRun Simulate(const MachineTables& t, uint64_t spins, unsigned threads, uint64_t seed,
                const SimProgress& progress) {
    SimRun run;
    // The spins are cut into fixed blocks, each with its own stream from the seed and the block's
    // index, and merged in block order: the figures do not depend on how many threads ran them.
    const uint64_t blocks = std::max<uint64_t>(1, std::min<uint64_t>(kMinBatches, spins));
    run.threads = static_cast<unsigned>(
        std::max<uint64_t>(1, std::min<uint64_t>(ThreadCount(threads), blocks)));
    std::vector<Tally> results(blocks, Tally(t));
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    std::atomic<uint64_t> done{0}, next{0};
    auto work = [&](const SimProgress& tell) {
        for (uint64_t b; (b = next.fetch_add(1)) < blocks;) {
            const uint64_t n = spins / blocks + (b < spins % blocks ? 1 : 0);
            results[b] = RunBlock(t, n, ThreadSeed(seed, static_cast<unsigned>(b)), done, tell);
        }
    };
    const SimProgress none;
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < run.threads; ++i) pool.emplace_back([&] { work(none); });
    // This thread tells the progress, still while the others finish.
    work(progress);
    while (progress && done.load(std::memory_order_relaxed) < spins) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        progress(done.load(std::memory_order_relaxed));
    }
    for (auto& th : pool) th.join();
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    run.total = Tally(t);
    run.total.playedOut = t.Model().features.freeSpinRound.On();
    run.round = t.Model().features.freeSpinRound;
    for (Tally& b : results) {
        run.total.Merge(b);
        if (b.spins > 0) run.batches.push_back(std::move(b));
    }
    return run;
}

}  // namespace report
