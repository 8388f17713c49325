// sorvo-sim's command line, and what it prints for a machine.
#include <gtest/gtest.h>

#include <sstream>

#include "tests/game/core/machine_rig.h"
#include "tools/report/run_report.h"
#include "tools/report/run_sim.h"

namespace report {
namespace {

struct SimRunResult {
    int code;
    std::string out, err;
};

// Runs the command in this process on string streams, so exit code, output and errors can be
// checked separately.
SimRunResult Sim(std::vector<std::string> args) {
    std::ostringstream out, err;
    int code = RunSim(args, out, err);
    return {code, out.str(), err.str()};
}

TEST(SimCommand, WrongCommandLinesExitTwoWithUsage) {
    // The first entry spells out its type because a bare braced list gives auto nothing to deduce
    // from; the others convert to it. In order they cover: no spin count, no machine, zero spins,
    // a count not in plain digits, zero threads, a negative seed, an unknown flag and two
    // machines.
    for (auto args : {std::vector<std::string>{"FruitParty"},
                      {"--spins", "100"},
                      {"FruitParty", "--spins", "0"},
                      {"FruitParty", "--spins", "1e6"},
                      {"FruitParty", "--spins", "100", "--threads", "0"},
                      {"FruitParty", "--spins", "100", "--seed", "-1"},
                      {"FruitParty", "--spins", "100", "--frobnicate"},
                      {"FruitParty", "LuckySevens", "--spins", "100"}}) {
        SimRunResult r = Sim(args);
        EXPECT_EQ(r.code, 2) << args.size();
        EXPECT_NE(r.err.find("usage: sorvo-sim"), std::string::npos);
        EXPECT_TRUE(r.out.empty());
    }
    // This command line is well formed and only the machine is unknown, so the code is 1 and not
    // the 2 of a usage error.
    EXPECT_EQ(Sim({"--content", SORVO_CONTENT_DIR, "NoSuchMachine", "--spins", "5"}).code, 1);
}

TEST(SimCommand, ListsTheFirstSpinsAndEveryFigureBesideTheExactOne) {
    SimRunResult r = Sim({"--content", SORVO_CONTENT_DIR, "LuckySevens", "--spins", "200000",
                          "--threads", "2", "--seed", "3", "--list", "2"});
    ASSERT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find("outcome generator engine, seed 3"), std::string::npos);
    EXPECT_NE(r.out.find("\nspin 1: stops "), std::string::npos);
    EXPECT_NE(r.out.find("\nspin 2: stops "), std::string::npos);
    // The list has to stop at the two spins asked for, though 200000 are played. The newline in
    // front ties each match to the start of a line.
    EXPECT_EQ(r.out.find("\nspin 3: stops "), std::string::npos);
    EXPECT_NE(r.out.find("200000 spins on 2 threads"), std::string::npos);
    EXPECT_NE(r.out.find("figure  "), std::string::npos);
    EXPECT_NE(r.out.find("return to player: line wins"), std::string::npos);
    EXPECT_NE(r.out.find("yes"), std::string::npos);
}

// The tools refuse what the game refuses, in the game's words.
TEST(ReportCommand, AMachineTheGameRefusesIsRefused) {
    Sorvo::testing::BakedContent content;
    nlohmann::json machine = Sorvo::testing::SmallMachine();
    machine.erase("lines");
    std::string file = Sorvo::testing::WriteMachineFile(machine, "nolines");
    // One string serves both tools, so the wording cannot drift apart between them.
    const std::string said = "field 'lines': the machine has no pay lines";
    std::ostringstream out, err;
    EXPECT_EQ(RunReport({file}, out, err), 1);
    EXPECT_NE(err.str().find(said), std::string::npos) << err.str();
    std::ostringstream simOut, simErr;
    // Only failure is required of the simulator, while the report has to exit with exactly 1.
    EXPECT_NE(RunSim({file, "--spins", "1000"}, simOut, simErr), 0);
    EXPECT_NE(simErr.str().find(said), std::string::npos) << simErr.str();
}

}  // namespace
}  // namespace report
