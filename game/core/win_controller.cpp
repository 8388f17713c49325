#include "game/core/win_controller.h"

#include <string>

#include "engine/services/log.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/slot_symbol.h"
#include "game/tween/simple_tween.h"

namespace Sorvo {

WinController::WinController(SlotController& sC, std::vector<LineBehavior*> lineBeh)
    : payTable(&sC.payTableFull),
      slotGroupsBeh(sC.slotGroupsBeh),
      scatter_id(sC.scatter_id),
      useScatter(sC.useAsScatterMajor),
      topJumpTarget(sC.topJumpTarget),
      bottomJumpTarget(sC.bottomJumpTarget),
      particlesStars(sC.particlesStars),
      slotIcons(&sC.slotIcons) {
    lineBehL.reserve(lineBeh.size());
    for (LineBehavior* l : lineBeh) lineBehL.emplace_back(l);
}

void WinController::FindWinnSymbols() {
    if (!payTable) return;
    for (const auto& line : lineBehL)
        if (line && line->IsSelected()) line->FindWin(*payTable);
}

bool WinController::HasScatterWin(int scatterId) {
    scatterWinSymbols.clear();
    hasScatterWinSymbols = true;
    std::vector<SlotSymbol*> found;
    for (const auto& reel : slotGroupsBeh) {
        if (!reel || !reel->HasSymbolInAnyRayCaster(scatterId, found)) {
            scatterWinSymbols.clear();
            return false;
        }
        for (SlotSymbol* s : found) scatterWinSymbols.emplace_back(s);
    }
    return true;
}

bool WinController::HasAnyWinn(bool& hasLineWin, bool& hasScatterWin) {
    hasLineWin = false;
    hasScatterWin = false;
    for (const auto& line : lineBehL)
        if (line && line->IsWinningLine()) hasLineWin = true;
    if (useScatter && HasScatterWin(scatter_id)) hasScatterWin = true;
    LogWins();
    return hasLineWin || hasScatterWin;
}

int WinController::GetWinCoins() const {
    int coins = 0;
    for (const auto& line : lineBehL)
        if (line && line->IsWinningLine()) coins += line->WonCoins();
    return coins;
}

void WinController::ResetLineWinning() {
    for (const auto& line : lineBehL)
        if (line) line->ResetLineWinning();
}

namespace {

// Every tile of the current win: the winning lines' tiles in line order, then the scatter tiles.
template <class F>
void ForEachWinTile(const WinController& wc, F&& f) {
    for (const auto& line : wc.lineBehL)
        if (line && line->IsWinningLine())
            for (const auto& tile : line->win->Symbols())
                if (tile) f(*tile);
    if (wc.useScatter)
        for (const auto& tile : wc.scatterWinSymbols)
            if (tile) f(*tile);
}

std::string SymbolName(const std::vector<SlotIcon>* icons, int id) {
    if (icons && id >= 0 && id < static_cast<int>(icons->size()) && (*icons)[id].iconSprite)
        return (*icons)[id].iconSprite->name;
    return std::to_string(id);
}

std::string SymbolList(const std::vector<SlotIcon>* icons,
                       const std::vector<eng::Ref<SlotSymbol>>& tiles) {
    std::string text;
    for (const auto& tile : tiles) {
        if (!text.empty()) text += ' ';
        text += tile ? SymbolName(icons, tile->iconID) : "?";
    }
    return text;
}

}  // namespace

void WinController::LogWins() const {
    for (size_t i = 0; i < lineBehL.size(); ++i) {
        const LineBehavior* line = lineBehL[i].Get();
        if (!line || !line->IsWinningLine()) continue;
        eng::Log("line win: line " + std::to_string(i + 1) + " (" + line->name() + "), symbols " +
                 SymbolList(slotIcons, line->win->Symbols()) + ", pay " +
                 std::to_string(line->WonCoins()) + ", free spins " +
                 std::to_string(line->WonSpins()));
    }
    if (useScatter && !scatterWinSymbols.empty())
        eng::Log("scatter win: " + std::to_string(scatterWinSymbols.size()) + " symbols " +
                 SymbolList(slotIcons, scatterWinSymbols));
}

// --- Presentation entry points of the spin cycle. Line drawing (visibility, flashing, burns) and
// the animated shows come with the pay-line visuals.

void WinController::HideAllLines() {
    // Flashing off, burns stopped and dots hidden belong to the pay-line visuals.
}

void WinController::WinEffectsShow(bool flashingLines, bool showSymbolParticles) {
    HideAllLines();
    ForEachWinTile(*this,
                   [&](SlotSymbol& s) { s.ShowParticles(showSymbolParticles, particlesStars); });
}

void WinController::WinSymbolShow(WinShowType winShowType,
                                  std::function<void(int, int)> lineWinCallBack,
                                  std::function<void()> scatterWinCallBack,
                                  std::function<void()> completeCallBack) {
    // Every style credits the lines in line order, then the scatter win, then completes.
    for (const auto& line : lineBehL)
        if (line && line->IsWinningLine() && lineWinCallBack)
            lineWinCallBack(line->WonSpins(), line->WonCoins());
    if (useScatter && !scatterWinSymbols.empty() && scatterWinCallBack) scatterWinCallBack();
    if (completeCallBack) completeCallBack();
}

void WinController::WinZoomCancel() {
    if (contTS) contTS->Break();
    ForEachWinTile(*this, [](SlotSymbol& s) { s.WinZoomCancel(); });
    SimpleTween::Cancel(contID, false);
}

void WinController::WinLightCancel() {
    if (contTS) contTS->Break();
    ForEachWinTile(*this, [](SlotSymbol& s) { s.WinLightCancel(); });
    SimpleTween::Cancel(contID, false);
}

}  // namespace Sorvo
