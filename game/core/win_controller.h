#pragma once
// Decides what a spin won: every selected pay line against the full pay table, and the scatter rule.
// A plain object owned by the slot controller.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "game/core/pay_line.h"
#include "game/core/win_show_type.h"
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
    bool HasAnyWinn(bool& hasLineWin, bool& hasScatterWin);
    bool HasScatterWin(int scatter_id);
    int GetWinCoins() const;
    void ResetLineWinning();

    // Win presentation entry points used by the spin cycle.
    void WinEffectsShow(bool flashingLines, bool showSymbolParticles);
    void WinZoomCancel();
    void WinLightCancel();
    void HideAllLines();
    // lineWinCallBack(freeSpins, coins) once per winning line; scatterWinCallBack for a scatter win;
    // completeCallBack once at the end.
    void WinSymbolShow(WinShowType winShowType, std::function<void(int, int)> lineWinCallBack,
                       std::function<void()> scatterWinCallBack, std::function<void()> completeCallBack);

    std::vector<eng::Ref<LineBehavior>> lineBehL;
    const std::vector<PayLine>* payTable = nullptr;  // the slot controller's payTableFull itself
    std::vector<eng::Ref<SlotGroupBehavior>> slotGroupsBeh;
    std::vector<eng::Ref<SlotSymbol>> scatterWinSymbols;
    bool hasScatterWinSymbols = false;  // false until the first scatter evaluation
    int scatter_id = 0;
    bool useScatter = false;
    eng::Ref<eng::Transform> topJumpTarget, bottomJumpTarget;
    int contID = 0;
    std::shared_ptr<TweenSeq> contTS;
};

}  // namespace Sorvo
