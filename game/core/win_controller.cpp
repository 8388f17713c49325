/*
 * Reads wins off the stopped reels and turns a spin's evaluated record into tiles to present. The
 * two paths are separate: FindWinnSymbols lets the selected lines look for their wins, after which
 * HasAnyWinn, GetWinCoins and LogWins query those lines, while SetShownWins works from the record
 * alone and finds its tiles through TileAt. The scatter tiles gathered by HasScatterWin stay in
 * scatterWinSymbols for later readers such as LogWins.
 */
#include "game/core/win_controller.h"

#include <string>

#include "engine/services/log.h"
#include "game/core/machine_model.h"
#include "game/core/pay_line_view.h"
#include "game/core/reel_tile.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"

namespace Sorvo {

WinController::WinController(SlotController& sC, const MachineModel& model,
                             std::vector<PayLineView*> lineBeh)
    : machine(&model),
      slotGroupsBeh(sC.slotGroupsBeh),
      topJumpTarget(sC.topJumpTarget),
      bottomJumpTarget(sC.bottomJumpTarget),
      particlesStars(sC.particlesStars),
      slotIcons(&sC.slotIcons) {
    lineBehL.reserve(lineBeh.size());
    for (PayLineView* l : lineBeh) lineBehL.emplace_back(l);
}

void WinController::FindWinnSymbols() {
    for (const auto& line : lineBehL)
        if (line && line->IsSelected()) line->FindWin(machine->payTableFull);
}

bool WinController::HasScatterWin(int scatterId) {
    scatterWinSymbols.clear();
    // Set before the reels are looked at, so it records that the rule was evaluated, not that it
    // won.
    hasScatterWinSymbols = true;
    std::vector<ReelTile*> found;
    for (const auto& reel : slotGroupsBeh) {
        // The scatter must show on every reel: one missing reel ends the search and drops the
        // tiles already gathered, so a partial set is never left behind.
        if (!reel || !reel->HasSymbolInAnyRayCaster(scatterId, found)) {
            scatterWinSymbols.clear();
            return false;
        }
        for (ReelTile* s : found) scatterWinSymbols.emplace_back(s);
    }
    return true;
}

bool WinController::HasAnyWinn(bool& hasLineWin, bool& hasScatterWin) {
    hasLineWin = false;
    hasScatterWin = false;
    for (const auto& line : lineBehL)
        if (line && line->IsWinningLine()) hasLineWin = true;
    // Runs before LogWins, which reads the scatter tiles collected here.
    if (UseScatter() && HasScatterWin(machine->scatter)) hasScatterWin = true;
    LogWins();
    return hasLineWin || hasScatterWin;
}

int WinController::GetWinCoins() const {
    int coins = 0;
    for (const auto& line : lineBehL)
        if (line && line->IsWinningLine()) coins += line->WonCoins();
    return coins;
}

// Replaces the previous spin's wins. A cell with no tile still adds an empty reference, so tiles
// matches win.cells in length and order.
void WinController::SetShownWins(const SpinResult& spin) {
    shownWins.clear();
    for (const LineWinRecord& win : spin.lineWins) {
        ShownWin shown{win.line, {}, win.freeSpins, win.coins};
        for (const Cell& cell : win.cells) shown.tiles.emplace_back(TileAt(cell));
        shownWins.push_back(std::move(shown));
    }
}

ReelTile* WinController::TileAt(const Cell& cell) const {
    const SlotGroupBehavior* reel =
        cell.reel >= 0 && static_cast<size_t>(cell.reel) < slotGroupsBeh.size()
            ? slotGroupsBeh[static_cast<size_t>(cell.reel)].Get()
            : nullptr;
    return reel ? reel->TileInRow(cell.row) : nullptr;
}

bool WinController::UseScatter() const {
    // Zero is a valid symbol id; only a negative one turns the scatter rule off.
    return machine->scatter >= 0;
}

void WinController::ResetLineWinning() {
    for (const auto& line : lineBehL)
        if (line) line->ResetLineWinning();
}

namespace {

std::string SymbolName(const std::vector<std::string>& names, int id) {
    // An id without a name is printed as its number: with three names, id 1 gives the second name
    // and id 5 gives "5".
    return id >= 0 && id < static_cast<int>(names.size()) ? names[id] : std::to_string(id);
}

std::string SymbolList(const std::vector<std::string>& names,
                       const std::vector<eng::Ref<ReelTile>>& tiles) {
    std::string text;
    for (const auto& tile : tiles) {
        if (!text.empty()) text += ' ';
        // A reference that no longer holds a tile prints as "?", so the log still shows how many
        // symbols the win had.
        text += tile ? SymbolName(names, tile->iconID) : "?";
    }
    return text;
}

}  // namespace

void WinController::LogWins() const {
    for (size_t i = 0; i < lineBehL.size(); ++i) {
        const PayLineView* line = lineBehL[i].Get();
        if (!line || !line->IsWinningLine()) continue;
        eng::Log("line win: line " + std::to_string(i + 1) + " (" + line->name() + "), symbols " +
                 SymbolList(machine->symbolNames, line->win->Symbols()) + ", pay " +
                 std::to_string(line->WonCoins()) + ", free spins " +
                 std::to_string(line->WonSpins()));
    }
    if (UseScatter() && !scatterWinSymbols.empty())
        eng::Log("scatter win: " + std::to_string(scatterWinSymbols.size()) + " symbols " +
                 SymbolList(machine->symbolNames, scatterWinSymbols));
}

}  // namespace Sorvo
