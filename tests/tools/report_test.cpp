// sorvo-report: its table forms, the exact line return, and the command line.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "tests/game/core/machine_rig.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tiny_machine.h"
#include "tools/report/exact_maths.h"
#include "tools/report/machine_load.h"
#include "tools/report/par_sheet.h"
#include "tools/report/report_table.h"
#include "tools/report/run_report.h"

namespace report {
namespace {

TEST(ReportTable, AlignedColumnsAndQuotedCsv) {
    // In the aligned form each column is as wide as its widest cell and two spaces part the
    // columns: "reel #1" has 7 characters, so "any" is followed by 6 spaces. The last column gets
    // no padding. The CSV form quotes a cell only when it holds a comma or a quote, and doubles
    // the quotes inside it.
    Grid g{{"PayLine / reel", "reel #1", "Payout"},
           {"Payline #1", "any", "5"},
           {"x", "a,b", "say \"hi\""}};
    EXPECT_EQ(FormatAligned(g),
              "PayLine / reel  reel #1  Payout\n"
              "Payline #1      any      5\n"
              "x               a,b      say \"hi\"\n");
    EXPECT_EQ(FormatCsv(g),
              "PayLine / reel,reel #1,Payout\n"
              "Payline #1,any,5\n"
              "x,\"a,b\",\"say \"\"hi\"\"\"\n");
}

// Cells hold one symbol index per reel, from reel 1; -1 accepts any symbol.
Sorvo::PayLine Entry(std::vector<int> cells, int pay, int freeSpins = 0) {
    Sorvo::PayLine p;
    p.line = std::move(cells);
    p.pay = pay;
    p.freeSpins = freeSpins;
    return p;
}

TEST(ReportLineReturn, PaysTheBestEntryOnlyWhereTheSumAddsBoth) {
    // A (0) covers half of reel 1, a quarter of reel 2 and half of reel 3; B (1) fills the rest.
    MachineTables t({{0, 1}, {0, 1, 1, 1}, {0, 1}, {1}, {1}},
                    {Entry({0, 0, -1, -1, -1}, 10), Entry({0, 0, 0, -1, -1}, 20, 1)},
                    {{1, 1, 1, 1, 1}}, 2, 1, false);
    // Reels 4 and 5 show only B. A A leads on 1/2 x 1/4 = 1/8 of the stops, and reel 3 splits that
    // evenly: 1/16 shows A A A and is paid 20, 1/16 shows A A B and is paid 10. The return is 62.5
    // + 125 = 187.5 %.
    LineMaths r = ExactLineMaths(t);
    // The report's sum would be 125 + 125; a line showing A A A is paid 20 only.
    EXPECT_NEAR(r.payPercent, 0.0625 * 10 * 100 + 0.0625 * 20 * 100, 1e-9);
    // A line is paid by one entry at most, so the hit rate is the plain sum 1/16 + 1/16.
    EXPECT_NEAR(r.hitRate, 0.125, 1e-9);
    EXPECT_NEAR(r.freeSpinsPerLine, 0.0625, 1e-9);
    // This is the chance that the entry is the one paid, not that it matches: the first entry
    // matches on 1/8 of the stops but loses half of them to A A A.
    EXPECT_NEAR(r.entryProbability[0], 0.0625, 1e-12);
    EXPECT_NEAR(r.entryProbability[1], 0.0625, 1e-12);
}

struct ReportRun {
    int code;
    std::string out, err;
};

// Runs the command inside the test process, with its two output streams kept apart so that a test
// can require either to be empty. The arguments start after the program name.
ReportRun Report(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunReport(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(ReportCommand, WrongCommandLinesExitTwoWithUsage) {
    // An unknown option, no machine at all, and two machines. The first case spells out its type
    // because the bare braces after it cannot give one.
    for (auto args : {std::vector<std::string>{"--frobnicate", "FruitParty"},
                      {},
                      {"FruitParty", "LuckySevens"}}) {
        ReportRun r = Report(args);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find("usage: sorvo-report"), std::string::npos);
        EXPECT_TRUE(r.out.empty());
    }
}

TEST(ReportCommand, PrintsBothReportsOfAMachineScene) {
    ReportRun r = Report({"--content", SORVO_CONTENT_DIR, "FruitParty"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("machine FruitParty: 5 reels, 14 symbols, 20 pay lines"),
              std::string::npos);
    EXPECT_NE(r.out.find("reel / icon"), std::string::npos);
    EXPECT_NE(r.out.find("PayLine / reel"), std::string::npos);
    EXPECT_NE(r.out.find("\nsum % = "), std::string::npos);
    EXPECT_NE(r.out.find("line return (best entry per line) = "), std::string::npos);
    EXPECT_NE(r.out.find("par sheet: every line selected (20), line bet 1, total bet 20 coins"),
              std::string::npos);
    EXPECT_NE(r.out.find("exact: all 30965760 stop combinations"), std::string::npos);
    EXPECT_NE(r.out.find("entries that return the most"), std::string::npos);
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(ReportCommand, JsonHoldsTheSameFiguresAsTheText) {
    ReportRun text = Report({"--content", SORVO_CONTENT_DIR, "LuckySevens"});
    ReportRun json = Report({"--content", SORVO_CONTENT_DIR, "--json", "LuckySevens"});
    ASSERT_EQ(json.code, 0) << json.err;
    nlohmann::json j = nlohmann::json::parse(json.out);
    const auto& figures = j["parSheet"]["figures"];
    Sorvo::testing::BakedContent content;
    LoadedMachine loaded;
    ASSERT_EQ(LoadMachine("LuckySevens", loaded), "");
    const MachineTables tables = MachineTables::FromController(*loaded.controller, loaded.lines);
    for (const FigureInfo& info : FigureList()) {
        // A machine without features has none of the features' figures.
        ASSERT_EQ(figures.contains(info.key), Applies(info, tables)) << info.key;
        if (!Applies(info, tables)) continue;
        // JSON carries the bare number, so it goes through the figure's own formatter before it is
        // looked for in the text report.
        const std::string shown = info.text(figures[info.key]["value"].get<double>());
        EXPECT_NE(text.out.find(shown), std::string::npos) << info.key << " " << shown;
    }
    // 22 x 22 x 22 = 10,648 stop combinations.
    EXPECT_EQ(j["parSheet"]["cycle"].get<uint64_t>(), 22u * 22u * 22u);
    EXPECT_EQ(j["parSheet"]["topEntries"].size(), 10u);
    ReportRun csv = Report({"--content", SORVO_CONTENT_DIR, "--csv", "LuckySevens"});
    EXPECT_NE(csv.out.find("figure,value,method\n"), std::string::npos);
    // Two output formats at once, or zero threads, count as a wrong command line: exit code 2.
    EXPECT_EQ(Report({"--csv", "--json", "LuckySevens"}).code, 2);
    EXPECT_EQ(Report({"--threads", "0", "LuckySevens"}).code, 2);
}

// Levels are reached whatever they pay: a reward of 0 leaves the rate as it is.
TEST(ReportCommand, LevelUpsPerSpinDoNotDependOnTheReward) {
    Sorvo::testing::BakedContent content;
    eng::testing_support::TempDir dir;
    auto rate = [&](int reward) {
        nlohmann::json m = TinyMachine();
        m["controller"]["levelUpReward"] = reward;
        // The reward is part of the file name, so each call writes and reads its own machine.
        const std::string path = dir.File("tiny_" + std::to_string(reward) + ".json");
        // The unnamed stream is closed at the end of this statement, which puts the whole file on
        // disk before the report opens it.
        std::ofstream(path) << m.dump();
        ReportRun r = Report({"--json", path});
        // An ASSERT here would not compile, since it returns without a value and this lambda
        // returns a double.
        EXPECT_EQ(r.code, 0) << r.err;
        return nlohmann::json::parse(r.out)["levelUpsPerSpin"].get<double>();
    };
    const double paid = rate(2);
    // Without this check two rates of zero would pass as equal.
    EXPECT_GT(paid, 0);
    EXPECT_DOUBLE_EQ(rate(0), paid);
}

TEST(ReportCommand, PlotIsDrawnOrItsPathNamedInTheError) {
    const std::string dir = eng::testing_support::ProcessTempDir();
    const std::string file = dir + "lucky_sevens.svg";
    ReportRun r = Report({"--content", SORVO_CONTENT_DIR, "--plot", file, "LuckySevens"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("plot drawn to " + file), std::string::npos);
    std::ifstream in(file);
    // The extra parentheses around the first iterator keep this from being read as a function
    // declaration.
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg.find("LuckySevens  ·  return to player"), std::string::npos);
    EXPECT_NE(svg.rfind("</svg>\n"), std::string::npos);

    // A folder that is missing, and a folder where the file should be.
    for (const std::string& bad : {dir + "no_such_folder/plot.svg", dir}) {
        // An unwritable plot is a failure at run time, hence code 1 and not 2, and the report
        // itself is then not printed either.
        ReportRun e = Report({"--content", SORVO_CONTENT_DIR, "--plot", bad, "LuckySevens"});
        EXPECT_EQ(e.code, 1) << bad;
        EXPECT_NE(e.err.find("cannot write the plot " + bad + ": "), std::string::npos) << e.err;
        EXPECT_TRUE(e.out.empty()) << bad;
    }
    // The option comes last, with no path after it.
    EXPECT_EQ(Report({"LuckySevens", "--plot"}).code, 2);
}

TEST(ReportCommand, MissingMachineExitsOneNamingIt) {
    ReportRun r = Report({"--content", SORVO_CONTENT_DIR, "NoSuchMachine"});
    // The command line is well formed, so an unknown machine gives 1, where a usage error gives 2.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no machine named \"NoSuchMachine\""), std::string::npos);
}

}  // namespace
}  // namespace report
