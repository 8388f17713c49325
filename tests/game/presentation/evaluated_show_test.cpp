// The line-win show of a real machine presents the spin's evaluated record: the tiles at the
// evaluated cells, win after win in the record's order. Here the first reel is made to show its
// strip one place on from what the evaluation reads, so the read points disagree with the record:
// the spin says so once in the log, and the show and the credit still follow the record.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/content/scene_manager.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/services/settings.h"
#include "game/core/pay_line_view.h"
#include "game/core/reel_tile.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/win_controller.h"
#include "game/player/slot_player.h"
#include "game/windows/press_yes.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo {
namespace {

using CellSet = std::set<std::pair<int, int>>;  // (reel, row)

TEST(EvaluatedShowTest, ALineShowZoomsTheEvaluatedCellsInOrderWhateverTheReelsShow) {
    testing::BakedContent content;
    eng::SceneManager::LoadBuildList();
    eng::MemorySettings store;
    eng::SetSettings(&store);
    eng::Random::Seed(20270102);
    eng::LogCapture log;
    eng::World world;
    eng::SceneManager::LoadScene(world, "FruitParty");  // a zoom show
    world.Step(1.0f / 60);
    SlotController* sc = SlotController::Instance.Get();
    SlotPlayer* player = SlotPlayer::Instance.Get();
    ASSERT_TRUE(sc && player);
    ASSERT_EQ(sc->winShowType, WinShowType::Zoom);
    player->SetCoins(10'000'000);
    std::vector<int>& strip = sc->slotGroupsBeh[0]->symbOrder;
    std::rotate(strip.begin(), strip.begin() + 1, strip.end());

    bool evaluated = false;
    sc->spinEvaluated.Add([&](const SpinResult&) { evaluated = true; });
    bool checked = false;
    for (int spin = 0; spin < 400 && !checked; ++spin) {
        const size_t logged = log.Lines().size();
        const int64_t coins = player->Coins();
        const int level = player->Level();
        evaluated = false;
        // The tiles zoomed while each win is shown: a win's step ends as the ledger credits it.
        std::vector<CellSet> zoomed(1);
        int64_t seen = 0;
        sc->SpinPress();
        for (int frame = 0; frame < 3600 && (sc->slotsRunned || PressYesOnOpenMessages(world) > 0);
             ++frame) {
            world.Step(1.0f / 60);
            if (!evaluated) {
                seen = player->Coins();
                continue;
            }
            if (player->Coins() != seen) {
                seen = player->Coins();
                zoomed.emplace_back();
            }
            for (int reel = 0; reel < static_cast<int>(sc->slotGroupsBeh.size()); ++reel)
                for (int row = 0; row < 3; ++row)
                    if (const ReelTile* tile = sc->slotGroupsBeh[reel]->TileInRow(row);
                        tile && tile->transform().localScale().x > 1.0001f)
                        zoomed.back().insert({reel, row});
        }
        ASSERT_FALSE(sc->slotsRunned) << "spin " << spin << " did not end";
        const SpinResult& r = sc->LastSpin();
        const auto warnings = std::count_if(
            log.Lines().begin() + static_cast<std::ptrdiff_t>(logged), log.Lines().end(),
            [](const std::string& l) { return l.find("another outcome") != std::string::npos; });
        ASSERT_LE(warnings, 1) << "spin " << spin;
        // A spin of several paying line wins, one of which the read points of its line do not
        // see; no wild filled a reel (its zoom would mix in) and no scatter joined the show.
        const bool allPay = std::all_of(r.lineWins.begin(), r.lineWins.end(),
                                        [](const LineWinRecord& w) { return w.coins > 0; });
        const bool unseen =
            std::any_of(r.lineWins.begin(), r.lineWins.end(), [&](const LineWinRecord& w) {
                return !sc->winController->lineBehL[static_cast<size_t>(w.line)]->IsWinningLine();
            });
        if (r.lineWins.size() < 2 || !allPay || !unseen || !r.expandedReels.empty() ||
            r.scatterWin || r.scatterCoins > 0)
            continue;
        EXPECT_EQ(warnings, 1) << "spin " << spin;
        checked = true;
        std::vector<CellSet> expected;
        for (const LineWinRecord& win : r.lineWins) {
            CellSet cells;
            for (const Cell& c : win.cells) cells.insert({c.reel, c.row});
            expected.push_back(cells);
        }
        expected.emplace_back();  // nothing after the last win
        zoomed.resize(std::max(zoomed.size(), expected.size()));
        EXPECT_EQ(zoomed, expected) << "spin " << spin;
        const int64_t reward = int64_t{player->Level() - level} * sc->levelUpReward;
        EXPECT_EQ(player->Coins() - coins, r.credit - r.bet + reward) << "spin " << spin;
    }
    EXPECT_TRUE(checked) << "no spin of several line wins that the reels misread";
    eng::SetSettings(nullptr);
}

}  // namespace
}  // namespace Sorvo
