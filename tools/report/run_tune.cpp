/*
 * Runs one tuning job from command line to tuned file: the arguments are parsed, the machine is
 * loaded, its strips are searched, the new machine file is written and the figures are printed.
 * The machine is held in two forms, as tables that the search and the par sheets work on and as
 * the JSON document read from its file, in which only the strips are replaced. The two meet
 * through symbol and reel indices, so their orders must agree. The file is written before anything
 * is printed to out and before the targets are judged, so a missed target still leaves the closest
 * strips on disk.
 */
#include "tools/report/run_tune.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>

#include "engine/content/assets.h"
#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "game/core/machine_builder.h"
#include "game/core/slot_controller.h"
#include "tools/report/command_line.h"
#include "tools/report/machine_load.h"
#include "tools/report/par_sheet.h"
#include "tools/report/report_table.h"
#include "tools/report/strip_tuner.h"

namespace report {

namespace {

const char* const kUsage =
    "usage: sorvo-tune MACHINE --return R [--hit H] [--volatility V] [-o FILE] [--seed S]\n"
    "                  [--evaluations N] [--threads T] [--content DIR]\n"
    "  MACHINE          a slot machine's scene name from the build list or a machine file\n"
    "  --return R       the coin return to reach, in percent of the total bet (within 0.1)\n"
    "  --hit H          the hit frequency (any win) to reach, in percent (within 0.1)\n"
    "  --volatility V   the volatility index at 90 % to reach (within 0.05)\n"
    "  -o FILE          where the tuned machine file goes (default: NAME_tuned.json here)\n"
    "  --seed S         the search's seed (default 1): the same seed, the same strips\n"
    "  --evaluations N  candidates scored at most (default 600; 12 where each takes a\n"
    "                   whole par sheet through the evaluation)\n"
    "  --threads T      threads for the figures of whole spins (default: every core)\n"
    "  --content DIR    the baked content folder (default: the build's)\n";

// Empty strings and zeros mean "not given" here. The targets are optionals instead, because 0 is a
// value the user may ask for.
struct Options {
    std::string machine, output, contentDir;
    TuneTargets targets;
    uint64_t seed = 1;
    int evaluations = 0;  // 0: the default for the machine
    unsigned threads = 0;
};

// Accepts the whole string or nothing: for "95%" the end pointer stops at the percent sign, so it
// is refused. errno is cleared first because strtod sets it on a range error but never resets it.
// "inf" and "nan" do parse, hence the isfinite test. out is written even when the result is false.
bool Number(const std::string& v, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(v.c_str(), &end);
    return !v.empty() && !*end && errno == 0 && std::isfinite(out);
}

// 0 parsed, 2 a wrong command line, -1 help was asked for.
int Parse(const std::vector<std::string>& args, Options& o, std::ostream& err) {
    auto wrong = [&](const std::string& why) {
        err << "sorvo-tune: " << why << "\n" << kUsage;
        return 2;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "-h" || a == "--help") return -1;
        // This list and the chain of branches below must stay in step: the last branch takes
        // whatever is left as --threads, so an option added only here would be read as a thread
        // count.
        const bool valued = a == "--return" || a == "--hit" || a == "--volatility" || a == "-o" ||
                            a == "--seed" || a == "--evaluations" || a == "--threads" ||
                            a == "--content";
        if (!valued) {
            if (!a.empty() && a[0] == '-') return wrong("unknown option " + a);
            if (!o.machine.empty())
                return wrong("one machine at a time (got " + o.machine + " and " + a + ")");
            o.machine = a;
            continue;
        }
        if (i + 1 >= args.size()) return wrong(a + " needs a value");
        // The value is taken whatever it looks like, so "--return -5" reaches the range check
        // below instead of being called an unknown option. A repeated option overwrites the
        // earlier value.
        const std::string& v = args[++i];
        double x = 0;
        uint64_t n = 0;
        if (a == "-o") {
            o.output = v;
        } else if (a == "--content") {
            o.contentDir = v;
        } else if (a == "--return" || a == "--hit") {
            // Only the hit frequency is capped at 100, being a share of the spins; a coin return
            // may exceed the bet.
            if (!Number(v, x) || x < 0 || (a == "--hit" && x > 100))
                return wrong(a + " takes a percentage" +
                             (a == "--hit" ? " from 0 to 100" : " of 0 or more") + ", not " + v);
            (a == "--return" ? o.targets.coinReturn : o.targets.hitPercent) = x;
        } else if (a == "--volatility") {
            if (!Number(v, x) || x < 0) return wrong("--volatility takes 0 or more, not " + v);
            o.targets.volatility = x;
        } else if (a == "--seed") {
            if (!ParseCount(v, UINT64_MAX, n))
                return wrong("--seed takes a whole number, not " + v);
            o.seed = n;
        } else if (a == "--evaluations") {
            // The upper limit keeps the cast to int lossless, and refusing 0 keeps that value free
            // as the mark for the machine's default.
            if (!ParseCount(v, 1'000'000, n) || n < 1)
                return wrong("--evaluations takes a count from 1 to 1000000, not " + v);
            o.evaluations = static_cast<int>(n);
        } else {
            if (!ParseCount(v, 1024, n) || n < 1)
                return wrong("--threads takes a count from 1 to 1024, not " + v);
            o.threads = static_cast<unsigned>(n);
        }
    }
    if (o.machine.empty()) return wrong("no machine given");
    // Tests whether the optional is set, not its value, so "--return 0" passes.
    if (!o.targets.coinReturn) return wrong("no --return given");
    return 0;
}

std::string Percent(double v) {
    return Fixed(v, 4) + " %";
}

// Each symbol's count on every reel whose counts changed: "reel 2: cherry 3 -> 4, bell 2 -> 1".
std::vector<std::string> CountChanges(const std::vector<std::vector<int>>& before,
                                      const std::vector<std::vector<int>>& after,
                                      const std::vector<std::string>& names) {
    std::vector<std::string> lines;
    // Both sides need the same number of reels, as after is indexed by the size of before.
    for (size_t r = 0; r < before.size(); ++r) {
        std::map<int, std::pair<int, int>> counts;
        // A new map entry starts at 0 and 0, so a symbol found in only one of the strips still
        // gets a line, such as "bell 0 -> 2".
        for (int s : before[r]) ++counts[s].first;
        for (int s : after[r]) ++counts[s].second;
        std::string line;
        for (const auto& [s, c] : counts) {
            if (c.first == c.second) continue;
            const auto id = static_cast<size_t>(s);
            line += (line.empty() ? "" : ", ") +
                    (id < names.size() ? names[id] : std::to_string(s)) + " " +
                    std::to_string(c.first) + " -> " + std::to_string(c.second);
        }
        // The strips are compared in order, not by counts: 1 2 3 turned into 2 1 3 has no count to
        // list but is still a change worth reporting.
        if (before[r] != after[r])
            lines.push_back("reel " + std::to_string(r + 1) + ": " +
                            (line.empty() ? "same counts, other places" : line));
    }
    return lines;
}

// Written beside the target and renamed over it, so a failed write leaves the old file whole.
std::string WriteFile(const std::string& path, const std::string& text) {
    // The temporary file sits in the target's own folder, which keeps the rename within one file
    // system.
    const std::string temp = path + ".partial";
    {
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) return std::strerror(errno);
        f << text;
        // Closing flushes the buffer, so an error such as a full disk may show only now; the
        // stream is therefore tested after the close.
        f.close();
        if (!f) {
            std::remove(temp.c_str());
            return "write failed";
        }
    }
    std::error_code ec;
    // The error_code form returns the failure instead of throwing, so the partial file can be
    // removed first.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        std::remove(temp.c_str());
        return ec.message();
    }
    return {};
}

}  // namespace

int RunTune(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    Options o;
    if (int rc = Parse(args, o, err); rc != 0) return CommandLineExit(rc, kUsage, out);
    LoadedMachine m;
    if (!LoadForTool("sorvo-tune", o.contentDir, o.machine, m, err)) return 1;
    // The builder holds the path of the machine file. Without one there is no document to put new
    // strips into, even if the machine itself loaded.
    const auto* builder = m.world.FindObjectOfType<Sorvo::MachineBuilder>(true);
    if (!builder) {
        err << "sorvo-tune: " << o.machine << " is not built from a machine file\n";
        return 1;
    }
    nlohmann::json doc;
    // Optional so that the tables can be built inside the try block and still be used after it.
    std::optional<MachineTables> built;
    try {
        doc = eng::ContentLoader::ParseFile(builder->machine);
        built.emplace(MachineTables::FromController(*m.controller, m.lines));
    } catch (const std::exception& e) {
        err << "sorvo-tune: " << o.machine << ": " << e.what() << "\n";
        return 1;
    }
    const MachineTables& tables = *built;
    if (!tables.Plays()) {
        err << "sorvo-tune: " << o.machine << ": the machine has no pay lines\n";
        return 1;
    }

    TuneOptions options;
    options.seed = o.seed;
    options.threads = o.threads;
    // Each par sheet of a machine with features takes seconds, where figures from the tuples or
    // the reels take milliseconds or less.
    options.maxEvaluations = o.evaluations > 0 ? o.evaluations
                             : ScoredQuickly(tables, o.targets) || !tables.Evaluated() ? 600
                                                                                       : 12;
    // The time covers the par sheets made for the table as well as the search.
    const auto start = std::chrono::steady_clock::now();
    TuneResult result;
    // The table shows every figure the par sheet has exactly, targeted or not.
    TuneTargets shown = o.targets;
    ParSheetOptions sheetOptions;
    sheetOptions.threads = o.threads;
    const bool allShown = Enumerates(tables, sheetOptions);
    // This zero never acts as a goal: the search and the table's target column both read
    // o.targets, where the hit frequency stays unset.
    if (allShown && !shown.hitPercent) shown.hitPercent = 0;
    TuneFigures before, after;
    try {
        result = TuneStrips(tables, o.targets, options);
        // Figures the search already took from a par sheet are reused; otherwise a sheet is made
        // here, for the old strips and then for the new ones.
        before = result.beforeBySheet ? result.before : SheetFigures(tables, shown, o.threads);
        after = result.afterBySheet
                    ? result.after
                    : SheetFigures(WithStrips(tables, result.strips), shown, o.threads);
    } catch (const std::exception& e) {
        err << "sorvo-tune: " << o.machine << ": " << e.what() << "\n";
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // The new strips by symbol name; everything else of the file as it was.
    for (size_t r = 0; r < result.strips.size(); ++r) {
        nlohmann::json strip = nlohmann::json::array();
        // A strip holds symbol ids, which are positions in the file's symbol list, while the file
        // names its symbols.
        for (int s : result.strips[r])
            strip.push_back(doc["symbols"][static_cast<size_t>(s)]["name"]);
        doc["reels"][r]["strip"] = strip;
    }
    std::string output = o.output;
    // The stem drops folder and extension, so "machines/fruit.json" gives "fruit_tuned.json" in
    // the working directory.
    if (output.empty())
        output = std::filesystem::path(builder->machine).stem().string() + "_tuned.json";
    if (std::string why = WriteFile(output, doc.dump(2) + "\n"); !why.empty()) {
        err << "sorvo-tune: cannot write " << output << ": " << why << "\n";
        return 1;
    }

    auto target = [](const std::optional<double>& t, const char* unit) {
        return t ? Fixed(*t, 4) + unit : std::string("-");
    };
    Grid grid = {{"figure", "target", "before", "after"}};
    grid.push_back({"return to player: coins", target(o.targets.coinReturn, " %"),
                    Percent(before.coinReturn), Percent(after.coinReturn)});
    // These rows need figures from an enumerated cycle. Without one they are left out, even if a
    // target was given for them.
    if (allShown) {
        grid.push_back({"hit frequency", target(o.targets.hitPercent, " %"),
                        Percent(before.hitPercent), Percent(after.hitPercent)});
        grid.push_back({"volatility index at 90 %", target(o.targets.volatility, " x bet"),
                        Fixed(before.volatility, 4) + " x bet",
                        Fixed(after.volatility, 4) + " x bet"});
    }
    out << "machine " << o.machine << ": strips tuned in " << result.evaluations
        << " candidates scored, " << Fixed(seconds, 1) << " s (seed " << o.seed << ")\n"
        << FormatAligned(grid);
    std::vector<std::string> names;
    // Kept in file order, so that the index of a name is its symbol id; a symbol without a name
    // keeps its place with an empty one.
    for (const auto& symbol : doc["symbols"]) names.push_back(symbol.value("name", ""));
    for (const std::string& line : CountChanges(tables.Strips(), result.strips, names))
        out << line << "\n";
    out << "written to " << output << "\n";
    if (result.met) return 0;

    std::string missed;
    // Adds one entry per missed target, such as "hit frequency 20.0000 % (closest 18.5000 %)".
    // Within has to accept an unset target, because the target is dereferenced right after it.
    auto miss = [&](const char* name, const std::optional<double>& t, double value,
                    double tolerance, const char* unit) {
        if (Within(t, value, tolerance)) return;
        missed += std::string(missed.empty() ? "" : "; ") + name + " " + Fixed(*t, 4) + unit +
                  " (closest " + Fixed(value, 4) + unit + ")";
    };
    // The misses are measured on the search's own figures, which may differ from the table's
    // "after" column when that came from a separate sheet.
    miss("return to player: coins", o.targets.coinReturn, result.after.coinReturn, kReturnTolerance,
         " %");
    miss("hit frequency", o.targets.hitPercent, result.after.hitPercent, kHitTolerance, " %");
    miss("volatility index at 90 %", o.targets.volatility, result.after.volatility,
         kVolatilityTolerance, " x bet");
    // Replaces the list instead of adding to it: with free spins that never end on average, the
    // distances to the targets say nothing.
    if (!result.after.bounded) missed = "free spins never end on average with these strips";
    err << "sorvo-tune: the targets cannot be met together on these pay table and strip lengths "
           "(searched "
        << result.evaluations << " candidates): " << missed << "\n";
    return 3;
}

}  // namespace report
