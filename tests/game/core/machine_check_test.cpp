// What a machine's configuration must not hold, caught when its controller wakes.
#include "game/core/machine_check.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/content/content_error.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"

namespace Sorvo {
namespace {

// Wakes a small hand-built machine and compares the complete error text, or the log, with what is
// expected. The fixture stages two reels over three symbols with one pay line, a machine that is
// accepted as it stands. Because staged objects stay asleep, a test can first spoil one field and
// then call Wake, which activates the root and turns a ContentError into its text.
class MachineCheckTest : public ::testing::Test {
protected:
    // A staged machine of two reels over three symbols, woken by Wake().
    MachineCheckTest() : root(world.CreateStagedObject("Machine")) {
        for (int r = 0; r < 2; ++r) {
            auto& reelObject =
                world.CreateStagedObject("Reel" + std::to_string(r + 1), &root.transform());
            reels.push_back(&reelObject.AddComponent<SlotGroupBehavior>());
            reels.back()->symbOrder = {0, 1, 2};
        }
        sc = &root.AddComponent<SlotController>();
        sc->slotIcons.resize(3);
        for (auto* reel : reels) sc->slotGroupsBeh.emplace_back(reel);
        PayLine pair;
        pair.line = {0, 0};
        sc->payTable = {pair};
    }

    // The error text, or "" when the machine was accepted.
    std::string Wake() {
        try {
            world.Activate(root);
        } catch (const eng::ContentError& e) {
            return e.what();
        }
        return "";
    }

    // Declared ahead of root because the constructor binds root to an object of this world, and
    // members are initialised in the order of declaration.
    eng::World world;
    eng::GameObject& root;
    std::vector<SlotGroupBehavior*> reels;
    SlotController* sc = nullptr;
};

TEST_F(MachineCheckTest, AcceptsAWellFormedMachine) {
    EXPECT_EQ(Wake(), "");
}

TEST_F(MachineCheckTest, RejectsAnEmptyStripNamingTheReel) {
    reels[1]->symbOrder.clear();
    EXPECT_EQ(Wake(),
              "content: object 'Machine': field 'reel 2 (Machine/Reel2)': the strip is empty");
}

TEST_F(MachineCheckTest, RejectsAStripSymbolOutsideTheSet) {
    // Three symbols have the ids 0 to 2, so 3 is the first one outside. In the text reels count
    // from 1, but strip positions from 0.
    reels[0]->symbOrder = {0, 3, 1};
    EXPECT_EQ(Wake(),
              "content: object 'Machine': field 'reel 1 (Machine/Reel1) strip position 1': symbol "
              "id 3 is outside "
              "the symbol set (0 .. 2)");
}

TEST_F(MachineCheckTest, RejectsAPayTableCellNamingNoSymbol) {
    sc->payTable[0].line = {0, 5};
    EXPECT_EQ(Wake(),
              "content: object 'Machine': field 'payTable[0] [0, 5]': cell 1 names symbol id 5, "
              "which does not "
              "exist (0 .. 2)");
}

TEST_F(MachineCheckTest, WarnsOnceAboutAnEntryThatCanNeverMatch) {
    PayLine tooLong;
    tooLong.line = {1, 1, 1};
    sc->payTable.push_back(tooLong);
    // Three cells on two reels cannot match, yet the machine still wakes: the outcome is one
    // warning and no error.
    eng::LogCapture log;
    EXPECT_EQ(Wake(), "");
    EXPECT_EQ(log.Lines(),
              (std::vector<std::string>{
                  "Machine: payTable[1] [1, 1, 1] has 3 cells for 2 reels: this entry never "
                  "matches"}));
    EXPECT_EQ(log.Levels(), (std::vector<eng::LogLevel>{eng::LogLevel::Warning}));
}

}  // namespace
}  // namespace Sorvo
