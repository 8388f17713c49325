#pragma once
// The slot screen's head-up display and the handlers of its buttons. The display is pull-based:
// it reads the player state whenever it is told to refresh, and the player state tells it after
// every change. Any display reference may be absent in a scene; it is then skipped.
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "game/player/slot_player.h"

namespace eng {
class Button;
class Image;
class Text;
}  // namespace eng

namespace Sorvo {

class SlotMenuController : public eng::Component {
public:
    eng::Ref<eng::Image> levelSlider;  // fill amount = progress / 100
    eng::Ref<eng::Text> LevelNumberText;
    eng::Ref<eng::Text> BalanceSumText;
    eng::Ref<eng::Text> LineBetSumText;
    eng::Ref<eng::Text> TotalBetSumText;
    eng::Ref<eng::Text> LinesCountText;
    eng::Ref<eng::Text> FreeSpinText;  // its object shows only while free spins are left
    eng::Ref<eng::Text> FreeSpinCountText;
    eng::Ref<eng::Text> InfoText;             // the win amount or a hint
    eng::Ref<eng::Text> WinText;              // the caption beside the win amount
    eng::Ref<eng::Button> spinButton;         // carries a StartButtonBehavior
    eng::Ref<eng::GameObject> LinesControls;  // hidden on a machine that plays no lines
    eng::Ref<eng::Text> LineBetCaption;       // "BET PER LINE", or "BET" there
    int64_t winCoins = 0;                     // 0 = no win to show
    static eng::Ref<SlotMenuController> Instance;
    std::vector<eng::Ref<eng::Button>> buttons;  // every button below this one, collected at start
    PlayerListener player;                       // redraws after each change of the player's values

    static constexpr int kWinFontSize = 90;
    static constexpr int kHintFontSize = 60;

    template <class F>
    void Fields(F& f) {
        f("levelSlider", levelSlider);
        f("LevelNumberText", LevelNumberText);
        f("BalanceSumText", BalanceSumText);
        f("LineBetSumText", LineBetSumText);
        f("TotalBetSumText", TotalBetSumText);
        f("LinesCountText", LinesCountText);
        f("FreeSpinText", FreeSpinText);
        f("FreeSpinCountText", FreeSpinCountText);
        f("InfoText", InfoText);
        f("WinText", WinText);
        f("spinButton", spinButton);
        f("LinesControls", LinesControls);
        f("LineBetCaption", LineBetCaption);
        f("winCoins", winCoins);
    }

    void Awake() override;
    void Start() override;

    void Refresh();
    void RefreshLevel();
    void RefreshBalance();
    void RefreshBetLines();
    void RefreshSpins();
    void RefreshInfo();
    void SetWinInfo(int64_t coins);
    void SetControlActivity(bool activity);
    void SetControlActivity(bool activity, bool startButtonAcivity);
    void ResetAuto();
    static std::string GetMoneyName(int count);

    // Button handlers, bound in the scene.
    void LinesPlus_Click();
    void LinesMinus_Click();
    void LineBetPlus_Click();
    void LineBetMinus_Click();
    void MaxBet_Click();
    void Lobby_Click();
    void Level_Click();
    void Shop_Click();
    void GameInfo_Click3x3();
    void GameInfo_Click3x5();
};

}  // namespace Sorvo
