// sorvo-tune: a reachable target met on a small machine, as its par sheet read again confirms;
// targets that cannot hold together are named; nothing but the strips changes.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "tests/game/core/machine_rig.h"
#include "tests/support/temp_dir.h"
#include "tests/tools/tiny_machine.h"
#include "tools/report/machine_load.h"
#include "tools/report/par_sheet.h"
#include "tools/report/run_tune.h"
#include "tools/report/strip_tuner.h"

namespace report {
namespace {

// The tiny machine with strips of six, each symbol twice or more where it can be taken away, and
// lemons paying coins only. Line return: 100 x (10 a1 (a2 + w) a3 / 216 + 2 b1 (b2 + w) / 36)
// with a, b, w the cherries, lemons and wilds per reel: these strips return 100 x (10 x 2 x 3 x 2
// / 216 + 2 x 3 x 3 / 36) = 105.5556 %; a1 = a3 = 4, a2 = 3, b1 = b2 = 1 return 307.4074 %.
nlohmann::json SmallMachine() {
    nlohmann::json m = TinyMachine();
    m["reels"] = nlohmann::json::parse(R"([
      { "strip": ["cherry", "lemon", "scatter", "cherry", "lemon", "lemon"] },
      { "strip": ["cherry", "wild", "lemon", "scatter", "cherry", "lemon"] },
      { "strip": ["cherry", "lemon", "scatter", "cherry", "lemon", "lemon"] } ])");
    m["payTable"][1]["freeSpins"] = 0;
    return m;
}

struct TuneRun {
    int code;
    std::string out, err;
    nlohmann::json written;
};

TuneRun Tune(const std::string& machine, std::vector<std::string> args, const std::string& output) {
    args.insert(args.begin(), machine);
    args.insert(args.end(), {"-o", output});
    std::ostringstream out, err;
    TuneRun r{RunTune(args, out, err), out.str(), err.str(), {}};
    std::ifstream f(output);
    if (f) r.written = nlohmann::json::parse(f);
    return r;
}

ParSheet SheetOf(const std::string& file) {
    LoadedMachine m;
    EXPECT_EQ(LoadMachine(file, m), "");
    return MakeParSheet(MachineTables::FromController(*m.controller, m.lines), ParSheetOptions{});
}

TEST(Tune, ReachesAReachableReturnAndChangesOnlyTheStrips) {
    Sorvo::testing::BakedContent content;
    eng::testing_support::TempDir dir;
    const nlohmann::json original = SmallMachine();
    const std::string file = Sorvo::testing::WriteMachineFile(original, "tune_small");
    EXPECT_NEAR(SheetOf(file).figures.coinReturn, 105.5556, 1e-4);

    for (const std::vector<std::string>& targets :
         {std::vector<std::string>{"--return", "307.4"}, {"--return", "307.4", "--seed", "9"}}) {
        SCOPED_TRACE(targets.size());
        const std::string output = (dir.Path() / "tuned.json").string();
        const TuneRun r = Tune(file, targets, output);
        ASSERT_EQ(r.code, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("return to player: coins   307.4000 %  105.5556 %"), std::string::npos)
            << r.out;
        // The written machine, read as sorvo-report reads it, has the figures the table claims.
        const ParSheet tuned = SheetOf(output);
        EXPECT_NEAR(tuned.figures.coinReturn, 307.4, kReturnTolerance);
        // Strips of the same lengths, every symbol still on each reel that had it; the rest as it
        // was.
        nlohmann::json rest = r.written, before = original;
        for (size_t reel = 0; reel < 3; ++reel) {
            const auto& strip = rest["reels"][reel]["strip"];
            const auto& old = before["reels"][reel]["strip"];
            EXPECT_EQ(strip.size(), old.size());
            for (const auto& s : old)
                EXPECT_NE(std::find(strip.begin(), strip.end(), s), strip.end()) << s;
            rest["reels"][reel].erase("strip");
            before["reels"][reel].erase("strip");
        }
        EXPECT_EQ(rest, before);
        // The same seed, the same strips.
        EXPECT_EQ(Tune(file, targets, (dir.Path() / "again.json").string()).written, r.written);
    }
}

TEST(Tune, SaysWhichTargetsCannotBeMetTogether) {
    Sorvo::testing::BakedContent content;
    eng::testing_support::TempDir dir;
    const std::string file = Sorvo::testing::WriteMachineFile(SmallMachine(), "tune_small");
    // 307 % needs three cherries in nearly a third of the spins: a hit frequency of 10 % cannot go
    // with it.
    const TuneRun r =
        Tune(file, {"--return", "307.4", "--hit", "10"}, (dir.Path() / "t.json").string());
    EXPECT_EQ(r.code, 3) << r.out;
    EXPECT_NE(r.err.find("the targets cannot be met together"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("hit frequency 10.0000 % (closest "), std::string::npos) << r.err;
    EXPECT_FALSE(r.written.is_null());  // the closest strips found are still written
}

// A ways machine with an expanding wild at x2 and a free-spin round that retriggers to its cap:
// its candidates are scored from the reels one by one, the strips found by the par sheet.
nlohmann::json WaysRoundMachine() {
    return nlohmann::json::parse(R"({
      "name": "TuneWaysRound",
      "symbols": [ { "name": "cherry" }, { "name": "lemon" }, { "name": "plum" },
                   { "name": "wild" }, { "name": "scatter" } ],
      "wild": "wild", "scatter": "scatter",
      "reels": [
        { "strip": ["cherry", "lemon", "plum", "scatter", "lemon", "plum", "cherry", "lemon",
                    "plum", "lemon"] },
        { "strip": ["cherry", "wild", "plum", "lemon", "scatter", "lemon", "plum", "cherry",
                    "lemon", "plum"] },
        { "strip": ["cherry", "lemon", "scatter", "plum", "plum", "lemon", "cherry", "plum",
                    "lemon", "lemon"] } ],
      "payTable": [ { "line": ["cherry", "cherry", "cherry"], "pay": 20 },
                    { "line": ["lemon", "lemon", "lemon"], "pay": 3 },
                    { "line": ["plum", "plum", "plum"], "pay": 2 } ],
      "features": { "ways": { "cost": 5 }, "expandingWild": true, "wildMultiplier": 2,
                    "freeSpinRound": { "scatters": 3, "spins": 2, "multiplier": 2, "cap": 3 } },
      "controller": { "tileTemplate": "prefabs/slot_tile.json", "useAsScatterMajor": true,
                      "levelUpReward": 0 },
      "layout": { "reelPrefab": "prefabs/reel.json" }
    })");
}

TEST(Tune, AWaysMachineWithARoundReachesItsReturnOrNamesWhatItMisses) {
    Sorvo::testing::BakedContent content;
    eng::testing_support::TempDir dir;
    const std::string file = Sorvo::testing::WriteMachineFile(WaysRoundMachine(), "tune_ways");
    const ParSheet original = SheetOf(file);
    EXPECT_NEAR(original.figures.coinReturn, 689.8629, 1e-4);

    const std::string output = (dir.Path() / "tuned.json").string();
    const TuneRun r = Tune(file, {"--return", "150"}, output);
    ASSERT_EQ(r.code, 0) << r.out << r.err;
    // The figures shown are the par sheet's of the strips written.
    const ParSheet tuned = SheetOf(output);
    EXPECT_NEAR(tuned.figures.coinReturn, 150, kReturnTolerance);
    EXPECT_NE(r.out.find("return to player: coins   150.0000 %  689.8629 %     " +
                         Fixed(tuned.figures.coinReturn, 4) + " %"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("hit frequency             -           98.4000 %      " +
                         Fixed(100 * tuned.figures.hitFrequency, 4) + " %"),
              std::string::npos)
        << r.out;

    // Every reel keeps a cherry, and the second its wild: three cherries pay in some spins.
    const TuneRun none = Tune(file, {"--return", "0"}, (dir.Path() / "none.json").string());
    EXPECT_EQ(none.code, 3) << none.out;
    EXPECT_NE(none.out.find("strips tuned in 600 candidates scored"), std::string::npos)
        << none.out;
    EXPECT_NE(none.err.find("return to player: coins 0.0000 % (closest "), std::string::npos)
        << none.err;
}

TEST(Tune, WrongCommandLinesExitTwo) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"FruitParty"},
                                                 {"FruitParty", "--return", "lots"},
                                                 {"FruitParty", "--return", "95", "--hit", "120"},
                                                 {"--return", "95"}}) {
        std::ostringstream out, err;
        EXPECT_EQ(RunTune(args, out, err), 2) << args.size();
        EXPECT_NE(err.str().find("usage: sorvo-tune"), std::string::npos);
    }
}

}  // namespace
}  // namespace report
