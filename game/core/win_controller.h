#pragma once
// Decides what a spin won: every selected pay line against the full pay table, and the scatter
// rule. A plain object owned by the slot controller.
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "game/core/pay_line.h"
#include "game/core/win_show_type.h"
#include "game/tween/simple_tween_object.h"
#include "game/tween/tween_seq.h"

namespace Sorvo {

class SlotController;
class SlotGroupBehavior;
class SlotSymbol;
class LineBehavior;

class WinController {
public:
    WinController(SlotController& sC, std::vector<LineBehavior*> lineBeh);

    void FindWinnSymbols();
    // Also runs the scatter rule (when in play) and logs the spin's wins (LogWins).
    bool HasAnyWinn(bool& hasLineWin, bool& hasScatterWin);
    bool HasScatterWin(int scatter_id);
    int GetWinCoins() const;
    void ResetLineWinning();
    // One log line per winning line (line, symbols, pay, free spins), one for a scatter win.
    void LogWins() const;

    // Win presentation entry points used by the spin cycle.
    void WinEffectsShow(bool flashingLines, bool showSymbolParticles);
    void WinZoomCancel();
    void WinLightCancel();
    void HideAllLines();
    // lineWinCallBack(freeSpins, coins) once per winning line; scatterWinCallBack for a scatter
    // win; completeCallBack once at the end.
    void WinSymbolShow(WinShowType winShowType, std::function<void(int, int)> lineWinCallBack,
                       std::function<void()> scatterWinCallBack,
                       std::function<void()> completeCallBack);

    std::vector<eng::Ref<LineBehavior>> lineBehL;
    const std::vector<PayLine>* payTable = nullptr;  // the slot controller's payTableFull itself
    std::vector<eng::Ref<SlotGroupBehavior>> slotGroupsBeh;
    std::vector<eng::Ref<SlotSymbol>> scatterWinSymbols;
    bool hasScatterWinSymbols = false;  // false until the first scatter evaluation
    int scatter_id = 0;
    bool useScatter = false;
    eng::Ref<eng::Transform> topJumpTarget, bottomJumpTarget;
    std::shared_ptr<eng::Prefab> particlesStars;       // the slot controller's particle template
    const std::vector<SlotIcon>* slotIcons = nullptr;  // the slot controller's symbols, for the log
    TweenId contID = 0;
    std::shared_ptr<TweenSeq> contTS;
};

}  // namespace Sorvo
