#pragma once
// Presents what a spin won, as its evaluation says: the winning lines' drawings and the tiles of
// every win, in the record's order. It also reads what the pay lines' read points show (every
// selected line against the full pay table, and the scatter rule), the check that the reels show
// what was evaluated. A plain object owned by the slot controller; the win shows are defined with
// the rest of the win presentation, in game/presentation/win_shows.cpp.
#include <functional>
#include <memory>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/core/handle.h"
#include "engine/core/transform.h"
#include "game/core/pay_line.h"
#include "game/core/spin_result.h"
#include "game/core/win_show_type.h"
#include "game/tween/simple_tween_object.h"
#include "game/tween/tween_seq.h"

namespace Sorvo {

struct MachineModel;
class PayLineView;
class ReelTile;
class SlotController;
class SlotGroupBehavior;

class WinController {
public:
    // machine: the model the spin was evaluated on (the slot controller's own), read at every use.
    WinController(SlotController& sC, const MachineModel& machine,
                  std::vector<PayLineView*> lineBeh);
    ~WinController();
    WinController(const WinController&) = delete;
    WinController& operator=(const WinController&) = delete;

    // What the read points of every selected line show.
    void FindWinnSymbols();
    // Also runs the scatter rule (when in play) and logs the spin's wins (LogWins).
    bool HasAnyWinn(bool& hasLineWin, bool& hasScatterWin);
    bool HasScatterWin(int scatter_id);
    int GetWinCoins() const;
    void ResetLineWinning();
    // One log line per winning line (line, symbols, pay, free spins), one for a scatter win.
    void LogWins() const;
    // The wins the show presents: the spin's wins in its order, each with the tiles under the
    // read points of its evaluated cells (whatever those tiles show).
    void SetShownWins(const SpinResult& spin);
    // The tile under the read point of a cell; nullptr off the reels.
    ReelTile* TileAt(const Cell& cell) const;

    // What the spin's features did to the reels, shown once they stop and before they are checked
    // (game/presentation/feature_steps.cpp): a wild that landed fills its reel.
    void ShowFeatureSteps(const SpinResult& spin);

    // Win shows. Effects: the lines of the shown wins visible and flashing, particles on their
    // tiles and the scatter's; (false, false) clears them all.
    void WinEffectsShow(bool flashingLines, bool showSymbolParticles);
    // Every line: flashing off, burn stopped, dots hidden.
    void HideAllLines();
    // The show of the given style: the shown wins one after the other, then the scatter tiles
    // together. lineWinCallBack(freeSpins, coins) as each line's animation ends,
    // scatterWinCallBack when the scatter tiles are done, completeCallBack at the end of the pass.
    // Zoom and light then replay, without callbacks, every 10 s until cancelled.
    void WinSymbolShow(WinShowType winShowType, std::function<void(int, int)> lineWinCallBack,
                       std::function<void()> scatterWinCallBack,
                       std::function<void()> completeCallBack);
    // One pass each; the jump pass is the whole jump show.
    void WinSymbolJumpsShow(std::function<void(int, int)> lineWinCallBack,
                            std::function<void()> scatterWinCallBack,
                            std::function<void()> completeCallBack);
    void WinSymbolZoomShow(std::function<void(int, int)> lineWinCallBack,
                           std::function<void()> scatterWinCallBack,
                           std::function<void()> completeCallBack);
    void WinSymbolLightShow(std::function<void(int, int)> lineWinCallBack,
                            std::function<void()> scatterWinCallBack,
                            std::function<void()> completeCallBack);
    // The reporting pass, then replays every 10 s.
    void WinSymbolZoomShowContinuous(std::function<void(int, int)> lineWinCallBack,
                                     std::function<void()> scatterWinCallBack,
                                     std::function<void()> completeCallBack);
    void WinSymbolLightShowCont(std::function<void(int, int)> lineWinCallBack,
                                std::function<void()> scatterWinCallBack,
                                std::function<void()> completeCallBack);
    // Stop a zoom or light show and its replays; a stopped pass reports nothing more.
    void WinZoomCancel();
    void WinLightCancel();
    // Finishes the running reporting pass at once, at the player's wish: its animations stop, and
    // every line it has not reported yet is reported now, in order, through the same
    // lineWinCallBack with the same (free spins, coins) as the full pass; then scatterWinCallBack
    // and completeCallBack. Replays of the zoom and light styles follow as after a full pass.
    // False when no reporting pass runs.
    bool FinishShow();
    bool ShowRunning() const;

    std::vector<eng::Ref<PayLineView>> lineBehL;
    // A win as the show presents it: the line it lies on (-1 for a ways win) and its tiles in
    // the order they animate, with what it credits.
    struct ShownWin {
        int line = -1;
        std::vector<eng::Ref<ReelTile>> tiles;
        int freeSpins = 0;
        int coins = 0;
    };
    std::vector<ShownWin> shownWins;
    const MachineModel* machine = nullptr;
    std::vector<eng::Ref<SlotGroupBehavior>> slotGroupsBeh;
    std::vector<eng::Ref<ReelTile>> scatterWinSymbols;
    bool hasScatterWinSymbols = false;  // false until the first scatter evaluation
    eng::Ref<eng::Transform> topJumpTarget, bottomJumpTarget;
    std::shared_ptr<eng::Prefab> particlesStars;       // the slot controller's particle template
    const std::vector<SlotIcon>* slotIcons = nullptr;  // the slot controller's symbol sprites
    TweenId contID = 0;
    std::shared_ptr<TweenSeq> contTS;

private:
    // The scatter rule is in play.
    bool UseScatter() const;
    enum class Pass { Jumps, Zoom, Light };
    // A pass that reports (the one that credits): what it has reported so far, so that finishing it
    // reports the rest exactly once.
    struct Reporting {
        Pass pass = Pass::Jumps;
        std::vector<ShownWin> wins;  // in show order
        size_t reported = 0;         // wins reported so far
        bool scatter = false;        // it has a scatter step
        bool finished = false;       // reported in full, or finished early
        std::function<void(int, int)> lineWinCallBack;
        std::function<void()> scatterWinCallBack;
        std::function<void()> completeCallBack;
    };
    // Stops a pass's animation on a tile.
    static void Cancel(ReelTile& tile, Pass pass);
    // Every tile of wins, then the scatter tiles if withScatter and the scatter rule is in play.
    void ForEachTile(const std::vector<ShownWin>& wins, bool withScatter,
                     const std::function<void(ReelTile&)>& f) const;
    static constexpr int kPulses = 5;              // zoom pulses and light blinks per tile
    static constexpr float kReplayPeriod = 10.0f;  // seconds between replays

    // One pass: a step per shown win, then one for the scatter tiles, then the end.
    void RunPass(Pass pass, std::function<void(int, int)> lineWinCallBack,
                 std::function<void()> scatterWinCallBack, std::function<void()> completeCallBack);
    std::shared_ptr<Reporting> reporting_;  // the last reporting pass
    // The reporting pass, then a cycled 10-second tween whose every end replays the pass.
    void RunContinuous(Pass pass, std::function<void(int, int)> lineWinCallBack,
                       std::function<void()> scatterWinCallBack,
                       std::function<void()> completeCallBack);
};

}  // namespace Sorvo
