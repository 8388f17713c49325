/*
 * Simulates spins of one machine and sets the measured figures beside the exact ones. RunSim
 * parses the options, settles the seed, loads the machine and builds the tables that the rest
 * reads. It can first list single spins from a generator of its own, then runs Simulate with a
 * progress line on err, and last builds one grid row per figure that applies. The exact columns
 * appear when they are wanted and the machine can be enumerated; each figure is then checked
 * against its interval.
 */
#include "tools/report/run_sim.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <stdexcept>

#include "engine/content/assets.h"
#include "game/core/rng.h"
#include "game/core/slot_controller.h"
#include "tools/report/command_line.h"
#include "tools/report/machine_load.h"
#include "tools/report/par_sheet.h"
#include "tools/report/progress_line.h"
#include "tools/report/report_table.h"
#include "tools/report/round_chain.h"

namespace report {

namespace {

const char* const kUsage =
    "usage: sorvo-sim MACHINE --spins N [--threads T] [--seed S] [--list K] [--no-exact]\n"
    "                 [--csv] [--content DIR]\n"
    "  MACHINE      a slot machine's scene name from the build list (FruitParty) or a machine "
    "file\n"
    "  --spins N    spins to simulate, each with every line selected at a line bet of 1 (ways: a\n"
    "               bet of 1); the free-spin rounds they start are played out after them\n"
    "  --threads T  threads, each with a stream of its own (default: every core)\n"
    "  --seed S     the run's seed; thread 0 deals the game's own spins for it (default: clock)\n"
    "  --list K     first print thread 0's first K spins (stops, symbols, wins)\n"
    "  --no-exact   leave out the exact figures beside the simulated ones\n"
    "  --csv        comma-separated tables instead of aligned columns\n"
    "  --content DIR  the baked content folder (default: the build's)\n";

// The Given flags tell an option left out from one typed. The seed needs its flag because 0 is a
// valid seed; a thread count of 0 can just mean that none was given.
struct Options {
    uint64_t spins = 0;
    bool spinsGiven = false;
    unsigned threads = 0;
    uint64_t seed = 0;
    bool seedGiven = false;
    uint64_t list = 0;
    bool exact = true, csv = false;
    std::string contentDir, machine;
};

// 0 parsed, 2 a wrong command line, -1 help was asked for.
int Parse(const std::vector<std::string>& args, Options& o, std::ostream& err) {
    // Prints the reason and the usage and yields 2, so each wrong argument can be a single return.
    auto fail = [&](const std::string& why) {
        err << "sorvo-sim: " << why << "\n" << kUsage;
        return 2;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") return -1;
        if (a == "--no-exact") {
            o.exact = false;
        } else if (a == "--csv") {
            o.csv = true;
        } else if (a == "--spins" || a == "--threads" || a == "--seed" || a == "--list" ||
                   a == "--content") {
            if (i + 1 >= args.size()) return fail(a + " needs a value");
            // Taken as the value even if it starts with a dash; the loop then goes on behind it.
            const std::string& v = args[++i];
            uint64_t n = 0;
            if (a == "--content") {
                o.contentDir = v;
            } else if (a == "--spins") {
                // Counts up to 2^50 are still exact as doubles, which hold whole numbers up to
                // 2^53, so the rates below lose nothing in the conversion.
                if (!ParseCount(v, uint64_t{1} << 50, n) || n == 0)
                    return fail("--spins takes a count from 1 to 2^50, not " + v);
                o.spins = n;
                o.spinsGiven = true;
            } else if (a == "--threads") {
                if (!ParseCount(v, 1024, n) || n == 0)
                    return fail("--threads takes a count from 1 to 1024, not " + v);
                o.threads = static_cast<unsigned>(n);
            } else if (a == "--seed") {
                if (!ParseCount(v, UINT64_MAX, n))
                    return fail("--seed takes a whole number from 0 to 2^64 - 1, not " + v);
                o.seed = n;
                o.seedGiven = true;
            } else {
                if (!ParseCount(v, 1'000'000, n))
                    return fail("--list takes a count from 0 to 1000000, not " + v);
                o.list = n;
            }
        } else if (!a.empty() && a[0] == '-') {
            return fail("unknown option " + a);
        } else if (o.machine.empty()) {
            o.machine = a;
        } else {
            return fail("one machine at a time (got " + o.machine + " and " + a + ")");
        }
    }
    // Required arguments are checked after the loop, as they may come in any order.
    if (o.machine.empty()) return fail("no machine given");
    if (!o.spinsGiven) return fail("--spins N is required");
    return 0;
}

// Joins numbers with single spaces: {3, 0, 12} gives "3 0 12" and an empty list gives an empty
// text. List uses it for symbol columns as well as stops.
std::string Stops(const std::vector<int>& v) {
    std::string s;
    for (int x : v) s += (s.empty() ? "" : " ") + std::to_string(x);
    return s;
}

// An id outside the names is printed as its number. List relies on this when it passes -1 for a
// win without symbols.
std::string SymbolName(const MachineTables& t, int id) {
    return id >= 0 && static_cast<size_t>(id) < t.symbolNames.size()
               ? t.symbolNames[static_cast<size_t>(id)]
               : std::to_string(id);
}

// Thread 0's first spins as the game plays them, a free-spin round's spins at its multiplier.
void List(const MachineTables& t, uint64_t count, uint64_t seed, std::ostream& out) {
    // The reels are given the addresses of the strips, so t has to outlive the generator.
    std::vector<Sorvo::ReelData> reels;
    for (const auto& strip : t.Strips()) reels.emplace_back(&strip);
    Sorvo::RNG rng(t.rngType, std::move(reels), seed);
    const Sorvo::FreeSpinRound& round = t.Model().features.freeSpinRound;
    // Zero means base play. Spins of a round count towards the listed total like others, so a list
    // can end in the middle of a round.
    int left = 0;  // spins left in the round
    for (uint64_t i = 0; i < count; ++i) {
        rng.Update();
        // Fixed before the spin is described, as left changes at the end of the pass while the
        // multiplier and the wording belong to the state the spin was played in.
        const bool inRound = left > 0;
        Sorvo::SpinResult r = t.Describe(rng.GetRandSymbols(), inRound ? round.multiplier : 1);
        out << "spin " << i + 1 << ": ";
        if (inRound) out << "round spin, " << left << " left, x" << round.multiplier << "; ";
        out << "stops " << Stops(r.stops) << "; symbols";
        for (const auto& column : r.visible) out << " [" << Stops(column) << "]";
        for (const int reel : r.expandedReels) out << "; wild fills reel " << reel + 1;
        // A win with a line number is a line win, printed counting from 1; a negative line marks a
        // ways win, named by its first symbol and its number of ways.
        for (const auto& w : r.lineWins) {
            if (w.line >= 0)
                out << "; line " << w.line + 1 << " pays " << w.coins;
            else
                out << "; " << SymbolName(t, w.symbols.empty() ? -1 : w.symbols[0]) << " " << w.ways
                    << " ways pay " << w.coins;
            if (w.multiplier > 1) out << " (wilds x" << w.multiplier << ")";
            if (w.freeSpins) out << " and " << w.freeSpins << " free spins";
        }
        if (r.scatterWin) out << "; scatter win (" << r.scatterSymbols << " tiles)";
        if (r.scatterCoins > 0) out << "; " << r.scatterCount << " scatters pay " << r.scatterCoins;
        if (r.roundSpins > 0)
            out << (inRound ? "; the round gains " : "; starts a free-spin round of ")
                << r.roundSpins << " spins";
        out << "; total " << (t.Evaluated() ? r.credit : r.lineCoins) << "\n";
        // In a round of 10 spins capped at 50, a spin played with 3 left that retriggers leaves
        // min(50, 2 + 10) = 12; without a retrigger it leaves 2. Outside a round the spins won
        // become the count, unless the machine's round is off, and then left stays 0.
        if (inRound)
            left = SpinsLeftAfter(round, left, r.roundSpins > 0);
        else if (round.On() && r.roundSpins > 0)
            left = r.roundSpins;
    }
}

}  // namespace

int RunSim(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
           bool progress) {
    Options o;
    if (int rc = Parse(args, o, err); rc != 0) return CommandLineExit(rc, kUsage, out);
    // Milliseconds of the system clock. The header below prints the seed, so a run seeded this way
    // can be asked for again with --seed.
    if (!o.seedGiven)
        o.seed = static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch() /
                                       std::chrono::milliseconds(1));

    LoadedMachine m;
    if (!LoadForTool("sorvo-sim", o.contentDir, o.machine, m, err)) return 1;
    std::optional<MachineTables> built;
    try {
        built.emplace(MachineTables::FromController(*m.controller, m.lines));
    } catch (const std::runtime_error& e) {
        err << "sorvo-sim: " << o.machine << ": " << e.what() << "\n";
        return 1;
    }
    const MachineTables& t = *built;
    auto format = [&](const Grid& g) { return o.csv ? FormatCsv(g) : FormatAligned(g); };

    out << "machine " << o.machine << ": "
        << (t.Ways() ? std::string("ways to win, bet 1")
                     : std::to_string(t.Lines()) + " lines, line bet 1")
        << ", total bet " << t.TotalBet() << " coins; outcome generator "
        << (t.rngType == Sorvo::RNGType::MersenneTwister ? "Mersenne Twister" : "engine")
        << ", seed " << o.seed << "\n";
    // The list builds its own generator from the seed and Simulate is handed the same seed afresh,
    // so listing spins does not shift the simulated ones.
    if (o.list > 0) {
        List(t, o.list, o.seed, out);
        out << "\n";
    }

    // Drawn on err, so redirected results on out stay free of it. Without progress the callback
    // stays empty and the line is never updated.
    ProgressLine line(err, o.spins);
    const auto start = std::chrono::steady_clock::now();
    SimProgress tell;
    if (progress)
        tell = [&](uint64_t done) {
            line.Update(
                done,
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        };
    const SimRun run = Simulate(t, o.spins, o.threads, o.seed, tell);
    // Must come before the results, so that on a shared terminal they do not land on the progress
    // line.
    line.Finish();
    // A time of 0 gives a rate of 0 instead of a division by zero. For 20,000,000 spins in 0.5 s
    // on 8 threads the line reads 40.00 million spins/s and 5.00 per thread; with 3.2 processor
    // seconds it adds 6.25 per processor second.
    const double rate = run.seconds > 0 ? static_cast<double>(run.total.spins) / run.seconds : 0;
    out << run.total.spins << " spins on " << run.threads << " threads in " << Fixed(run.seconds, 3)
        << " s: " << Fixed(rate / 1e6, 2) << " million spins/s, "
        << Fixed(rate / 1e6 / run.threads, 2) << " million per thread, "
        << Fixed(run.cpuSeconds > 0 ? static_cast<double>(run.total.spins) / run.cpuSeconds / 1e6
                                    : 0.0,
                 2)
        << " million per processor second; " << run.batches.size()
        << " batches for the intervals\n\n";

    ParSheet exact;
    // Where the machine cannot be enumerated the exact columns are dropped without a message, just
    // as with --no-exact.
    const bool withExact = o.exact && Enumerates(t, ParSheetOptions{});
    if (withExact) {
        ParSheetOptions options;
        options.threads = o.threads;
        exact = MakeParSheet(t, options);
    }
    // Three columns, or five with the exact figures. Each row added below has to follow the same
    // choice to stay under its headings.
    Grid g{{"figure", "simulated", "99 % interval"}};
    if (withExact) {
        g[0].push_back("exact");
        g[0].push_back("inside");
    }
    for (const FigureInfo& info : FigureList()) {
        if (!Applies(info, t)) continue;
        // The same reader serves the simulated run here and the exact sheet below, which keeps
        // both columns on one quantity.
        const Estimate e = EstimateOf(run, t.levelUpReward, info.read);
        const bool largest = std::string(info.key) == "maxWin";  // no interval for a maximum
        std::vector<std::string> row{
            Label(info, t), info.text(e.value),
            largest ? "the largest seen" : info.text(e.low) + " .. " + info.text(e.high)};
        if (withExact) {
            const double x = info.read(exact.figures);
            row.push_back(info.text(x));
            // The maximum seen can only be at most the maximum there is.
            const bool inside = largest ? e.value <= x : x >= e.low - 1e-12 && x <= e.high + 1e-12;
            // A 99 % interval misses the true value about once in a hundred, so a lone NO is no
            // proof of an error. The slack of 1e-12 keeps rounding from failing a figure whose
            // interval has shrunk to a point.
            row.push_back(inside ? "yes" : "NO");
        }
        g.push_back(std::move(row));
        // A fixed row placed right after the line return. Its zero, its rule and its "yes" are
        // constants, not results of the run.
        if (std::string(info.key) == "lineReturn") {
            std::vector<std::string> rule{kScatterReturnLabel, "0.0000 %", kScatterReturnRule};
            if (withExact) {
                rule.push_back("0.0000 %");
                rule.push_back("yes");
            }
            g.push_back(std::move(rule));
        }
    }
    // Written once all rows are in, because aligned columns need the widest cell of each.
    out << format(g);
    return 0;
}

}  // namespace report
