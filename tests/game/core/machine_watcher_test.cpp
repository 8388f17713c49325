// The window's --watch: a running machine whose file is saved plays the new strips and pays from
// the next spin on, never in the middle of one; a save that does not load, or that changes what the
// scene was built from, is said and the old machine plays on.
#include "game/core/machine_watcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/services/log.h"
#include "game/core/ray_caster.h"
#include "game/presentation/slot_symbol.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo::testing {
namespace {

// Every stop shows cherry on all three reels of the one line, so every spin pays the cherry entry.
nlohmann::json AllCherries(int pay) {
    nlohmann::json m = SmallMachine();
    m["reels"][0]["strip"] = std::vector<std::string>(6, "cherry");
    m["reels"][1]["strip"] = std::vector<std::string>(7, "cherry");
    m["reels"][2]["strip"] = std::vector<std::string>(5, "cherry");
    m["payTable"] = nlohmann::json::array({{{"line", {"cherry", "cherry", "cherry"}}, {"pay", pay}},
                                           {{"line", {"lemon", "lemon", "lemon"}}, {"pay", 9}}});
    return m;
}

// As an editor saves: a new file renamed over the old one.
void Save(const std::string& path, const std::string& text) {
    const std::string next = path + ".saving";
    std::ofstream(next) << text;
    ASSERT_EQ(std::rename(next.c_str(), path.c_str()), 0);
}

class WatchedMachine : public ::testing::Test {
protected:
    explicit WatchedMachine(int pay = 5) : rig(AllCherries(pay)) {
        path = WriteMachineFile(AllCherries(pay), "machine_rig");  // the rig's own file
        auto& watcher = rig.world.CreateObject("Watcher").AddComponent<MachineWatcher>();
        watcher.pollSeconds = 0;
        watcher.settleSeconds = 0;
        this->watcher = &watcher;
        rig.player->SetCoins(1'000'000);
        rig.Step(2);  // the watcher finds the machine and its file
    }

    // Coins the next whole spin credits.
    int64_t Spin() {
        rig.sc->SpinPress();
        rig.Step();
        EXPECT_TRUE(rig.RunUntilIdle());
        return rig.sc->LastSpin().credit;
    }
    int64_t LineBet() { return rig.player->LineBet(); }
    int MiddleSymbol(size_t reel) { return rig.Reel(reel).middleRayCaster->GetSymbol()->iconID; }

    MachineRig rig;
    MachineWatcher* watcher = nullptr;
    std::string path;
};

TEST_F(WatchedMachine, ASaveReplacesStripsAndPaysForTheNextSpin) {
    eng::LogCapture log;
    EXPECT_EQ(Spin(), 5 * LineBet());

    nlohmann::json lemons = AllCherries(50);
    for (auto& reel : lemons["reels"]) reel["strip"] = std::vector<std::string>(4, "lemon");
    Save(path, lemons.dump());
    rig.Step(3);
    EXPECT_TRUE(log.Contains("Machine reloaded from " + path)) << log.Lines().back();
    EXPECT_EQ(watcher->LastError(), "");
    EXPECT_EQ(rig.sc->payTable.at(0).pay, 50);  // what the pay-table window lists
    for (size_t r = 0; r < 3; ++r) EXPECT_EQ(MiddleSymbol(r), 1) << "reel " << r + 1;  // lemon
    EXPECT_EQ(Spin(), 9 * LineBet());

    // Strips of mixed symbols and new lengths: what the reels show stays what is paid.
    nlohmann::json mixed = SmallMachine();
    mixed["reels"][0]["strip"] = {"cherry", "lemon", "plum"};
    mixed["reels"][2]["strip"] = {"plum", "cherry", "scatter", "lemon", "bell", "grapes", "wild"};
    Save(path, mixed.dump());
    rig.Step(3);
    ASSERT_EQ(rig.sc->Model().strips[0].size(), 3u);
    for (int spin = 0; spin < 6; ++spin) Spin();
    EXPECT_FALSE(log.Contains("another outcome"));
}

TEST_F(WatchedMachine, ASaveDuringASpinWaitsForItsEnd) {
    eng::LogCapture log;
    rig.sc->SpinPress();
    rig.Step(2);
    ASSERT_TRUE(rig.sc->slotsRunned);
    Save(path, AllCherries(50).dump());
    rig.Step(3);
    EXPECT_TRUE(log.Contains("it plays when this spin ends"));
    ASSERT_TRUE(rig.RunUntilIdle());
    EXPECT_EQ(rig.sc->LastSpin().credit, 5 * LineBet());  // the spin under way: the old table
    EXPECT_EQ(Spin(), 50 * LineBet());
}

TEST_F(WatchedMachine, ABrokenSaveIsSaidAndTheOldMachinePlaysOn) {
    nlohmann::json unknownSymbol = AllCherries(50);
    unknownSymbol["payTable"][0]["line"][1] = "cheri";
    nlohmann::json fourReels = AllCherries(50);
    fourReels["reels"].push_back(fourReels["reels"][0]);
    fourReels["lines"] = {{1, 1, 1, 1}};
    nlohmann::json otherSymbols = AllCherries(50);
    otherSymbols["symbols"][5]["name"] = "star";
    const struct {
        std::string text, error;
    } cases[] = {
        {R"({ "name": "Small", )", "line 1"},
        {unknownSymbol.dump(), "field 'payTable[0].line[1]': unknown symbol 'cheri'"},
        {fourReels.dump(), "it has 4 reels instead of 3"},
        {otherSymbols.dump(), "it has other symbols"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        eng::LogCapture log;
        Save(path, c.text);
        rig.Step(3);
        EXPECT_NE(watcher->LastError().find(path), std::string::npos) << watcher->LastError();
        EXPECT_NE(watcher->LastError().find(c.error), std::string::npos) << watcher->LastError();
        EXPECT_TRUE(log.Contains("machine not reloaded, the old one plays on"));
        EXPECT_EQ(Spin(), 5 * LineBet());
    }
    // A good save after broken ones is played.
    Save(path, AllCherries(7).dump());
    rig.Step(3);
    EXPECT_EQ(watcher->LastError(), "");
    EXPECT_EQ(Spin(), 7 * LineBet());
}

}  // namespace
}  // namespace Sorvo::testing
