// sorvo-report: its table forms, the exact line return, and the command line.
#include <gtest/gtest.h>

#include <sstream>

#include "tools/report/line_return.h"
#include "tools/report/report_table.h"
#include "tools/report/run_report.h"

namespace report {
namespace {

TEST(ReportTable, AlignedColumnsAndQuotedCsv) {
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

Sorvo::PayLine Entry(std::vector<int> cells, int pay, int freeSpins = 0) {
    Sorvo::PayLine p;
    p.line = std::move(cells);
    p.pay = pay;
    p.freeSpins = freeSpins;
    return p;
}

TEST(ReportLineReturn, PaysTheBestEntryOnlyWhereTheSumAddsBoth) {
    // A covers half of reel 1, a quarter of reel 2 and half of reel 3; B fills the rest.
    std::vector<std::vector<float>> p{{0.5f, 0.5f}, {0.25f, 0.75f}, {0.5f, 0.5f}, {0, 1}, {0, 1}};
    std::vector<Sorvo::PayLine> table{Entry({0, 0, -1, -1, -1}, 10),
                                      Entry({0, 0, 0, -1, -1}, 20, 1)};
    LineReturn r = ComputeLineReturn(p, table);
    // The report's sum would be 125 + 125; a line showing A A A is paid 20 only.
    EXPECT_NEAR(r.payPercent, 0.0625 * 10 * 100 + 0.0625 * 20 * 100, 1e-9);
    EXPECT_NEAR(r.hitRate, 0.125, 1e-9);
    EXPECT_NEAR(r.freeSpinsPerSpin, 0.0625, 1e-9);
}

struct ReportRun {
    int code;
    std::string out, err;
};

ReportRun Report(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunReport(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(ReportCommand, WrongCommandLinesExitTwoWithUsage) {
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
    EXPECT_TRUE(r.err.empty()) << r.err;
}

TEST(ReportCommand, MissingMachineExitsOneNamingIt) {
    ReportRun r = Report({"--content", SORVO_CONTENT_DIR, "NoSuchMachine"});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no machine named \"NoSuchMachine\""), std::string::npos);
}

}  // namespace
}  // namespace report
