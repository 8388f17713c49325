/*
 * Turns a command line into one printed report, or into a report repeated on each save of the
 * machine's file. Parse fills the Options; without --watch they go straight to PrintReport, with
 * it the machine's file is found first and PrintReport becomes the callback of the watch.
 * PrintReport loads the machine anew on each call, derives its tables and par sheet, draws the
 * plot if one was asked for, and then writes either one JSON document or a run of text tables.
 * Results go to out, warnings and errors to err.
 */
#include "tools/report/run_report.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <stdexcept>

#include "engine/content/assets.h"
#include "engine/services/log.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_reports.h"
#include "game/core/spin_log.h"
#include "tools/report/command_line.h"
#include "tools/report/dead_entries.h"
#include "tools/report/machine_load.h"
#include "tools/report/par_plot.h"
#include "tools/report/par_sheet.h"
#include "tools/report/report_table.h"
#include "tools/report/report_watch.h"
#include "tools/report/special_worth.h"

namespace report {

namespace {

const char* const kUsage =
    "usage: sorvo-report [--csv | --json] [--plot FILE.svg] [--threads T] [--content DIR] "
    "[--watch] MACHINE\n"
    "  MACHINE      a slot machine's scene name from the build list (FruitParty) or a machine "
    "file\n"
    "  --csv        comma-separated tables instead of aligned columns\n"
    "  --json       one JSON document with the same figures\n"
    "  --plot FILE  also draw the win distribution and each symbol's return as an SVG picture\n"
    "  --threads T  threads for the figures of whole spins (default: every core)\n"
    "  --content DIR  the baked content folder (default: the build's)\n"
    "  --watch      print it all again each time the machine's file is saved; a save that\n"
    "               does not load is said and the watch goes on (Ctrl-C ends it)\n";

// What the command line asked for. An empty contentDir or plot means the option was not given, and
// 0 threads stands for the default, since Parse refuses a typed 0.
struct Options {
    bool csv = false, json = false, watch = false;
    unsigned threads = 0;
    std::string contentDir;
    std::string plot;
    std::string machine;
};

// 0 parsed, 2 a wrong command line, -1 help was asked for.
int Parse(const std::vector<std::string>& args, Options& o, std::ostream& err) {
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--csv") {
            o.csv = true;
        } else if (a == "--json") {
            o.json = true;
        } else if (a == "--watch") {
            o.watch = true;
        } else if (a == "-h" || a == "--help") {
            return -1;
        } else if (a == "--content" || a == "--threads" || a == "--plot") {
            if (i + 1 >= args.size()) {
                err << "sorvo-report: " << a << " needs a value\n" << kUsage;
                return 2;
            }
            // The next argument is taken whatever it looks like, so "--plot --csv" draws to a file
            // named --csv and leaves the tables aligned.
            const std::string& v = args[++i];
            if (a == "--content" || a == "--plot") {
                (a == "--content" ? o.contentDir : o.plot) = v;
                continue;
            }
            uint64_t n = 0;
            if (!ParseCount(v, 1024, n) || n < 1) {
                err << "sorvo-report: --threads takes a count from 1 to 1024, not " << v << "\n"
                    << kUsage;
                return 2;
            }
            o.threads = static_cast<unsigned>(n);
        } else if (!a.empty() && a[0] == '-') {
            err << "sorvo-report: unknown option " << a << "\n" << kUsage;
            return 2;
        } else if (o.machine.empty()) {
            o.machine = a;
        } else {
            err << "sorvo-report: one machine at a time (got " << o.machine << " and " << a << ")\n"
                << kUsage;
            return 2;
        }
    }
    // Checked after the loop, so the order of the options does not matter. Help returns from
    // inside the loop and so skips these checks, but a wrong argument before it is reported first.
    if (o.csv && o.json) {
        err << "sorvo-report: --csv or --json, not both\n" << kUsage;
        return 2;
    }
    if (o.machine.empty()) {
        err << "sorvo-report: no machine given\n" << kUsage;
        return 2;
    }
    return 0;
}

// Declared here because RunReport needs it before its definition, which stands in the unnamed
// namespace reopened further down.
int PrintReport(const Options& o, std::ostream& out, std::ostream& err);

// Each row becomes an array of strings. The cells keep their printed form, so a reader of the JSON
// has to parse numbers out of these two tables itself.
nlohmann::json GridJson(const Grid& g) {
    nlohmann::json rows = nlohmann::json::array();
    for (const auto& row : g) rows.push_back(row);
    return rows;
}

}  // namespace

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    return RunReport(args, out, err, WatchControl{});
}

int RunReport(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const WatchControl& watch) {
    Options o;
    if (int rc = Parse(args, o, err); rc != 0) return CommandLineExit(rc, kUsage, out);
    if (!o.watch) return PrintReport(o, out, err);
    // The root must be set before MachineFileOf, which reads the build list and scenes. Without
    // --watch this is skipped, as PrintReport hands the folder to LoadForTool itself.
    if (!o.contentDir.empty()) eng::Assets::SetRoot(o.contentDir);
    std::string why;
    // Resolved once for the whole watch: if the scene is later edited to name another machine
    // file, the watch stays on the first one.
    const std::string file = MachineFileOf(o.machine, &why);
    if (file.empty()) {
        err << "sorvo-report: cannot watch " << o.machine << ": " << why << "\n";
        return 1;
    }
    // Capturing by reference works because WatchAndPrint runs the callback on this thread and
    // returns before o goes out of scope. A failed print's exit code is dropped there, so a watch
    // that ends returns 0.
    return WatchAndPrint(
        file, [&] { return PrintReport(o, out, err); }, out, err, watch);
}

namespace {

// The return at one line bet: the coins are the same at every bet, the level-up reward is a fixed
// number of coins, so its share of the bet falls as the bet rises.
struct BetReturn {
    int lineBet;
    double coins, levelUps;  // percent of the total bet
};

std::vector<BetReturn> ReturnByLineBet(const Figures& f, int maxLineBet) {
    std::vector<BetReturn> rows;
    // At least one row comes out, even for a highest bet of 0. With a coin return of 95 % and a
    // level-up return of 0.6 % at a bet of 1, the row for a bet of 3 holds 95 % and 0.6 / 3 = 0.2
    // %.
    for (int b = 1; b <= std::max(1, maxLineBet); ++b)
        rows.push_back({b, f.coinReturn, f.levelUpReturn / b});
    return rows;
}

// Prints one report from a freshly loaded machine. Each return of 1 comes before the first write
// to out, so a failure reported that way leaves no half report there; keep new checks that can
// fail above the output.
int PrintReport(const Options& o, std::ostream& out, std::ostream& err) {
    LoadedMachine m;
    if (!LoadForTool("sorvo-report", o.contentDir, o.machine, m, err)) return 1;
    Sorvo::SlotController& sc = *m.controller;
    // Optional, so that the try covers the building of the tables alone while the tables outlive
    // it.
    std::optional<MachineTables> built;
    try {
        built.emplace(MachineTables::FromController(sc, m.lines));
    } catch (const std::runtime_error& e) {
        err << "sorvo-report: " << o.machine << ": " << e.what() << "\n";
        return 1;
    }
    const MachineTables& tables = *built;
    std::vector<std::string> symbolNames;
    for (size_t s = 0; s < sc.slotIcons.size(); ++s)
        symbolNames.push_back(Sorvo::SymbolName(sc.slotIcons, static_cast<int>(s)));
    const std::vector<DeadEntry> dead = DeadEntries(tables.Model(), sc.payTable, symbolNames);
    // Warnings go to err in each format, which keeps CSV and JSON on out parseable. The JSON
    // document repeats them under "warnings".
    for (const DeadEntry& d : dead) err << "warning: " << d.why << "\n";

    // Opened before the figures are computed, so a path that cannot be written fails at once.
    std::ofstream plot;
    if (!o.plot.empty()) {
        if (!tables.Plays()) {
            err << "sorvo-report: cannot plot " << o.machine << ": the machine has no pay lines\n";
            return 1;
        }
        // This empties an existing picture at once. A machine that fails to load has returned
        // earlier, so during a watch a broken save leaves the last picture in place.
        plot.open(o.plot, std::ios::binary | std::ios::trunc);
        if (!plot) {
            err << "sorvo-report: cannot write the plot " << o.plot << ": " << std::strerror(errno)
                << "\n";
            return 1;
        }
    }

    Grid probabilities = Sorvo::CreatePropabilityTable(tables.Model());
    // Set up before CreatePayTable so that what it logs can be printed under the pay table in the
    // text report. The JSON branch does not output these lines.
    eng::LogCapture payLog;
    float sum = 0;
    Grid payTable = Sorvo::CreatePayTable(tables.Model(), sum);
    ParSheetOptions options;
    options.threads = o.threads;
    ParSheet sheet = MakeParSheet(tables, options);
    const LineMaths& line = sheet.line;
    const std::vector<BetReturn> byLineBet = ReturnByLineBet(sheet.figures, sc.maxLineBet);
    if (plot.is_open()) {
        plot << ParSheetSvg(sheet, tables, o.machine);
        // Closing flushes the buffer, so a full disk shows in the stream's state here; a check
        // before the close could miss it.
        plot.close();
        if (!plot) {
            err << "sorvo-report: cannot write the plot " << o.plot << ": " << std::strerror(errno)
                << "\n";
            return 1;
        }
    }

    if (o.json) {
        nlohmann::json j;
        // The machine's own name; the file or scene it was read from beside it.
        j["machine"] = sc.machineName.empty() ? o.machine : sc.machineName;
        j["source"] = o.machine;
        j["reels"] = sc.slotGroupsBeh.size();
        j["symbols"] = sc.slotIcons.size();
        j["hitProbabilities"] = GridJson(probabilities);
        j["payTable"] = GridJson(payTable);
        j["payTableSumPercent"] = sum;
        // Set to an array explicitly, here and for the other lists below, so that an empty list is
        // written as [] and not as null.
        j["warnings"] = nlohmann::json::array();
        for (const DeadEntry& d : dead) j["warnings"].push_back(d.why);
        // Present just for machines whose tables are not Evaluated, so a reader must allow for the
        // key to be missing. The text report makes the same choice.
        if (!tables.Evaluated())
            j["lineReturn"] = {{"payPercent", line.payPercent},
                               {"hitRate", line.hitRate},
                               {"freeSpinsPerLine", line.freeSpinsPerLine}};
        j["parSheet"] = ParSheetJson(sheet, tables);
        j["specialWorth"] = nlohmann::json::array();
        for (const SpecialWorth& w : SpecialWorths(tables, sheet, options))
            j["specialWorth"].push_back({{"symbol", w.name},
                                         {"coinsPercent", w.coinReturn},
                                         {"totalPercent", w.totalReturn}});
        j["levelUpReward"] = tables.levelUpReward;
        j["levelUpsPerSpin"] = sheet.figures.levelUpsPerSpin;
        j["returnByLineBet"] = nlohmann::json::array();
        for (const BetReturn& r : byLineBet)
            j["returnByLineBet"].push_back({{"lineBet", r.lineBet},
                                            {"coinsPercent", r.coins},
                                            {"levelUpPercent", r.levelUps},
                                            {"totalPercent", r.coins + r.levelUps}});
        out << j.dump(2) << "\n";
        return 0;
    }

    // One formatter for all the text tables. The headings and sentences between them are written
    // as they are, even with --csv, so the output is a series of tables and not one CSV file.
    auto format = [&](const Grid& g) { return o.csv ? FormatCsv(g) : FormatAligned(g); };
    out << "machine " << o.machine << ": " << sc.slotGroupsBeh.size() << " reels, "
        << sc.slotIcons.size() << " symbols, "
        << (tables.Ways() ? std::string("ways to win")
                          : std::to_string(tables.Lines()) + " pay lines")
        << "\n\n";
    out << "hit probabilities\n" << format(probabilities) << "\n";
    out << "pay table (" << sc.payTable.size() << " entries, " << tables.Model().payTableFull.size()
        << " with wild variants)\n"
        << format(payTable);
    for (const std::string& l : payLog.Lines()) out << l << "\n";
    // payPercent is already a percentage, while hitRate is a fraction: 0.125 prints as 12.50 %.
    // The JSON document carries the fraction unscaled.
    if (!tables.Evaluated())
        out << "\nline return (best entry per line) = " << Fixed(line.payPercent, 2)
            << " % of the line bet, hit rate " << Fixed(line.hitRate * 100, 2)
            << " %, free spins per line spin " << Fixed(line.freeSpinsPerLine, 5) << "\n";

    // Still a success: the probabilities and pay table above are the whole report for such a
    // machine. The JSON branch has no such early end and writes its par sheet entry regardless.
    if (!tables.Plays()) {
        out << "\nno par sheet: the machine has no pay lines\n";
        return 0;
    }
    out << "\npar sheet: " << SpinText(tables) << ", total bet " << tables.TotalBet()
        << " coins; level-up reward " << tables.levelUpReward << " coins\n"
        << format(FiguresGrid(sheet, tables));
    out << "\nreturn by line bet (level-up rewards are fixed coins, "
        << Fixed(sheet.figures.levelUpsPerSpin, 6) << " level-ups per spin)\n";
    // The first row holds the headings; the rows pushed below must keep the same four columns.
    Grid byBet = {{"line bet", "coins", "level-up rewards", "total"}};
    for (const BetReturn& r : byLineBet)
        byBet.push_back({std::to_string(r.lineBet), Fixed(r.coins, 4) + " %",
                         Fixed(r.levelUps, 4) + " %", Fixed(r.coins + r.levelUps, 4) + " %"});
    out << format(byBet);
    const std::vector<SpecialWorth> worth = SpecialWorths(tables, sheet, options);
    // With no special symbols the section is left out, heading included, where JSON keeps an empty
    // array.
    if (!worth.empty()) {
        out << "\nworth of the special symbols (the return lost without it)\n";
        Grid grid = {{"symbol", "coins", "total"}};
        for (const SpecialWorth& w : worth)
            grid.push_back({w.name, Fixed(w.coinReturn, 4) + " %", Fixed(w.totalReturn, 4) + " %"});
        out << format(grid);
    }
    if (tables.Evaluated())
        out << "\nsymbols that return the most (the wins each leads)\n"
            << format(SymbolReturnsGrid(sheet, tables));
    else
        out << "\nentries that return the most\n" << format(TopEntriesGrid(sheet, tables));
    // Measured times, converted from seconds to milliseconds, so two reports of an unchanged
    // machine can differ in this line.
    out << "\nfigures of lines in " << Fixed(sheet.lineSeconds * 1000, 1)
        << " ms, of whole spins in " << Fixed(sheet.spinSeconds * 1000, 1) << " ms\n";
    if (!o.plot.empty()) out << "plot drawn to " << o.plot << "\n";
    return 0;
}

}  // namespace

}  // namespace report
