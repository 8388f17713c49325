// The win shows of the win controller: effects on the winning lines and tiles, the passes that
// animate the evaluated wins one after the other and credit each as it ends, and the replays of
// the zoom and light styles.
#include <string>

#include "engine/core/world.h"
#include "engine/services/log.h"
#include "game/common/instance.h"
#include "game/core/pay_line_view.h"
#include "game/core/reel_tile.h"
#include "game/core/slot_controller.h"
#include "game/core/win_controller.h"
#include "game/tween/parallel_tween.h"
#include "game/tween/simple_tween.h"

namespace Sorvo {

WinController::~WinController() {
    // A replay still pending in the tween engine must find its show over.
    if (contTS) contTS->Break();
    // The replay callback holds a raw this, so the cycled timer must not outlive the controller.
    SimpleTween::Cancel(contID, false);
}

// Stops flashing and burning on every line view that still exists. It makes no SetLineVisible call
// of its own; that is done in WinEffectsShow, and for the winning lines alone.
void WinController::HideAllLines() {
    for (const auto& line : lineBehL)
        if (line) {
            line->LineFlashing(false);
            line->LineBurn(false, 0, nullptr);
        }
}

// Resets all lines before touching the winning ones, so flashing left from an earlier win cannot
// stay on a line that does not win now. Calling it with both flags false switches the effects off.
void WinController::WinEffectsShow(bool flashingLines, bool showSymbolParticles) {
    HideAllLines();
    for (const ShownWin& win : shownWins) {
        if (win.line < 0) continue;  // a ways win has no line and no particles
        const size_t index = static_cast<size_t>(win.line);
        if (PayLineView* line = index < lineBehL.size() ? lineBehL[index].Get() : nullptr) {
            line->SetLineVisible(flashingLines);
            line->LineFlashing(flashingLines);
        }
    }
    ForEachTile(shownWins, true,
                [&](ReelTile& tile) { tile.ShowParticles(showSymbolParticles, particlesStars); });
}

// There is no default case, so a new Pass value needs its own case here as well as in the animate
// lambda of RunPass; without one its tiles would keep animating after a cancel.
void WinController::Cancel(ReelTile& tile, Pass pass) {
    switch (pass) {
        case Pass::Jumps:
            return tile.WinJumpCancel();
        case Pass::Zoom:
            return tile.WinZoomCancel();
        case Pass::Light:
            return tile.WinLightCancel();
    }
}

// Visits tiles per win, not per distinct tile: a tile where two winning lines cross is passed to f
// twice, so f must tolerate repeats. Scatter tiles come last, and only while UseScatter holds.
void WinController::ForEachTile(const std::vector<ShownWin>& wins, bool withScatter,
                                const std::function<void(ReelTile&)>& f) const {
    for (const ShownWin& win : wins)
        for (const auto& tile : win.tiles)
            if (tile) f(*tile);
    if (withScatter && UseScatter())
        for (const auto& tile : scatterWinSymbols)
            if (tile) f(*tile);
}

// Zoom and light go on replaying after their first pass, jumps run once. For every style
// completeCallBack marks the end of the first pass, not the end of the replays.
void WinController::WinSymbolShow(WinShowType winShowType,
                                  std::function<void(int, int)> lineWinCallBack,
                                  std::function<void()> scatterWinCallBack,
                                  std::function<void()> completeCallBack) {
    switch (winShowType) {
        case WinShowType::Zoom:
            WinSymbolZoomShowContinuous(std::move(lineWinCallBack), std::move(scatterWinCallBack),
                                        std::move(completeCallBack));
            return;
        case WinShowType::LightFlashing:
            WinSymbolLightShowCont(std::move(lineWinCallBack), std::move(scatterWinCallBack),
                                   std::move(completeCallBack));
            return;
        case WinShowType::JumpSymbols:
            break;
        default:
            // The spin cycle waits for the show's end, so an unknown style still shows jumps.
            eng::LogWarning("unknown win show type " +
                            std::to_string(static_cast<int>(winShowType)) + ": showing jumps");
            break;
    }
    WinSymbolJumpsShow(std::move(lineWinCallBack), std::move(scatterWinCallBack),
                       std::move(completeCallBack));
}

// Chains one step per win, then the scatter step, then a closing step, each started by the next()
// of the one before. Two wins and a scatter therefore report in the order line, line, scatter,
// complete.
void WinController::RunPass(Pass pass, std::function<void(int, int)> lineWinCallBack,
                            std::function<void()> scatterWinCallBack,
                            std::function<void()> completeCallBack) {
    // Held by the steps themselves, so a step that ends after a newer pass has replaced reporting_
    // still checks the finished flag of its own pass.
    auto state = std::make_shared<Reporting>();
    state->pass = pass;
    state->lineWinCallBack = std::move(lineWinCallBack);
    state->scatterWinCallBack = std::move(scatterWinCallBack);
    state->completeCallBack = std::move(completeCallBack);
    // Replays report nothing and leave the reporting pass alone.
    if (state->lineWinCallBack || state->scatterWinCallBack || state->completeCallBack)
        reporting_ = state;

    TweenSeq seq;
    // Copied so that the steps need no this: one that runs after the controller is destroyed
    // touches none of its members.
    eng::Ref<eng::Transform> top = topJumpTarget, bottom = bottomJumpTarget;
    // The pass's animation of one tile; order lifts a line's later jump copies above its earlier.
    auto animate = [pass, top, bottom](eng::Ref<ReelTile> s, int order,
                                       std::function<void()> next) {
        if (!s) return next();  // a tile that is gone has nothing left to show
        switch (pass) {
            case Pass::Jumps:
                return s->WinJump(next, top.Get(), bottom.Get(), order, 0);
            case Pass::Zoom:
                return s->WinZoom(next, 0, kPulses);
            case Pass::Light:
                return s->WinLight(next, 0, kPulses);
        }
    };
    // A snapshot, because shownWins may change while the pass runs. The step indices and the rest
    // that FinishShow credits both refer to this copy.
    state->wins = shownWins;
    for (size_t index = 0; index < state->wins.size(); ++index) {
        const ShownWin win = state->wins[index];
        seq.Add([win, animate, state, index](std::function<void()> next) {
            auto report = [state, index, next, win] {
                if (state->finished) return;  // finished early: reported already
                // Counted before the callback runs, so a FinishShow made from inside it does not
                // credit this win again. After the second of three wins (index 1) the count is 2,
                // and FinishShow would go on at wins[2].
                state->reported = index + 1;
                if (state->lineWinCallBack) state->lineWinCallBack(win.freeSpins, win.coins);
                next();
            };
            // A group without steps never completes: a win without tiles (an entry of "any"
            // cells only) is over at once rather than holding the show for ever.
            if (win.tiles.empty()) return report();
            ParallelTween tiles;
            for (size_t t = 0; t < win.tiles.size(); ++t) {
                // On a line win the tiles get orders 0, 1, 2 and so on from the first tile; a ways
                // win gives 0 to all. The jump pass alone uses the value.
                const int order = win.line >= 0 ? static_cast<int>(t) : 0;
                tiles.Add([tile = win.tiles[t], order, animate](std::function<void()> done) {
                    animate(tile, order, done);
                });
            }
            // The tiles animate side by side, and the win is reported once, when the last of them
            // has called done.
            tiles.Start(report);
        });
    }
    // The check for an empty list is needed for the same reason as with the wins: a group without
    // steps would never call next, and the closing step would not be reached.
    if (UseScatter() && !scatterWinSymbols.empty()) {
        // Set while the step is still waiting its turn, so a FinishShow during the line wins knows
        // that a scatter report is owed.
        state->scatter = true;
        ParallelTween tiles;
        for (const auto& tile : scatterWinSymbols) {
            eng::Ref<ReelTile> s = tile;
            tiles.Add([s, animate](std::function<void()> next) { animate(s, 0, next); });
        }
        seq.Add([tiles, state](std::function<void()> next) mutable {
            tiles.Start([state, next] {
                if (state->finished) return;
                // Cleared before the callback, so a FinishShow made from inside it does not report
                // the scatter twice.
                state->scatter = false;  // reported
                if (state->scatterWinCallBack) state->scatterWinCallBack();
                next();
            });
        });
    }
    // With no wins and no scatter this is the only step, so completion is still reported.
    seq.Add([state](std::function<void()> next) {
        if (state->finished) return;
        // Set before the callback, which therefore already sees ShowRunning() as false and can
        // start another show.
        state->finished = true;
        if (state->completeCallBack) state->completeCallBack();
        next();
    });
    seq.Start();
}

// True during a pass that reports, not during the replays that follow it, since those never become
// reporting_.
bool WinController::ShowRunning() const {
    return reporting_ && !reporting_->finished;
}

// Ends the reporting pass early without losing credit, and returns false when there is nothing
// left to finish.
bool WinController::FinishShow() {
    // The local copy keeps the state alive if a callback below starts a new pass and replaces
    // reporting_.
    std::shared_ptr<Reporting> state = reporting_;
    if (!state || state->finished) return false;
    state->finished = true;  // the pass's own steps report nothing from here on
    ForEachTile(state->wins, true, [pass = state->pass](ReelTile& tile) { Cancel(tile, pass); });
    // What the full pass would have reported, in its order and with its values.
    const size_t all = state->wins.size();
    // With one of three wins reported, the loop credits wins[1] and wins[2]; the scatter and the
    // completion follow.
    for (size_t i = state->reported; i < all && state->lineWinCallBack; ++i)
        state->lineWinCallBack(state->wins[i].freeSpins, state->wins[i].coins);
    state->reported = all;
    if (state->scatter && state->scatterWinCallBack) state->scatterWinCallBack();
    state->scatter = false;
    // In a zoom or light show this is the wrapper made in RunContinuous, so finishing early still
    // leads on to the replay timer.
    if (state->completeCallBack) state->completeCallBack();
    return true;
}

// A sequence of two steps: the reporting pass, then a cycled timer that starts a silent pass at
// the end of each period.
void WinController::RunContinuous(Pass pass, std::function<void(int, int)> lineWinCallBack,
                                  std::function<void()> scatterWinCallBack,
                                  std::function<void()> completeCallBack) {
    auto seq = std::make_shared<TweenSeq>();
    contTS = seq;
    seq->Add([this, pass, lineWinCallBack, scatterWinCallBack,
              completeCallBack](std::function<void()> next) {
        // The wrapper is never empty, so RunPass records this pass in reporting_ even if the
        // caller gave no callbacks, and FinishShow can end it.
        RunPass(pass, lineWinCallBack, scatterWinCallBack, [completeCallBack, next] {
            if (completeCallBack) completeCallBack();
            next();
        });
    });
    // Reached only while contTS runs: a cancel or the destructor breaks it first.
    seq->Add([this, pass, seq](std::function<void()>) {
        eng::Ref<eng::GameObject> owner;
        float timeFactor = 1;
        WithInstance<SlotController>([&](SlotController& sc) {
            owner = &sc.gameObject();
            timeFactor = sc.TimeFactor();
        });
        // The ID is kept for the cancels and the destructor, which stop the timer through it. A
        // time factor of 0.5 halves the period; without a SlotController the factor stays 1.
        contID =
            SimpleTween::Value(owner, 0.0f, 1.0f, kReplayPeriod * timeFactor)
                .SetCycled()
                .AddCompleteCallBack([this, pass, seq] {
                    // A cancel that lands in the cycle's last frame still completes it.
                    if (seq->IsComplete()) return;
                    // Tiles are cancelled before the new pass starts, so a replay does not pile up
                    // on an animation that is still running.
                    ForEachTile(shownWins, false, [pass](ReelTile& tile) { Cancel(tile, pass); });
                    RunPass(pass, nullptr, nullptr, nullptr);
                })
                .ID();
    });
    seq->Start();
}

void WinController::WinSymbolJumpsShow(std::function<void(int, int)> lineWinCallBack,
                                       std::function<void()> scatterWinCallBack,
                                       std::function<void()> completeCallBack) {
    RunPass(Pass::Jumps, std::move(lineWinCallBack), std::move(scatterWinCallBack),
            std::move(completeCallBack));
}

// A single pass without replays; WinSymbolShow takes the continuous form instead.
void WinController::WinSymbolZoomShow(std::function<void(int, int)> lineWinCallBack,
                                      std::function<void()> scatterWinCallBack,
                                      std::function<void()> completeCallBack) {
    RunPass(Pass::Zoom, std::move(lineWinCallBack), std::move(scatterWinCallBack),
            std::move(completeCallBack));
}

void WinController::WinSymbolLightShow(std::function<void(int, int)> lineWinCallBack,
                                       std::function<void()> scatterWinCallBack,
                                       std::function<void()> completeCallBack) {
    RunPass(Pass::Light, std::move(lineWinCallBack), std::move(scatterWinCallBack),
            std::move(completeCallBack));
}

void WinController::WinSymbolZoomShowContinuous(std::function<void(int, int)> lineWinCallBack,
                                                std::function<void()> scatterWinCallBack,
                                                std::function<void()> completeCallBack) {
    RunContinuous(Pass::Zoom, std::move(lineWinCallBack), std::move(scatterWinCallBack),
                  std::move(completeCallBack));
}

void WinController::WinSymbolLightShowCont(std::function<void(int, int)> lineWinCallBack,
                                           std::function<void()> scatterWinCallBack,
                                           std::function<void()> completeCallBack) {
    RunContinuous(Pass::Light, std::move(lineWinCallBack), std::move(scatterWinCallBack),
                  std::move(completeCallBack));
}

// Unlike FinishShow, this drops the wins not yet reported and the completion too, so a caller that
// still needs them must call FinishShow first. The flag is set before the tiles are cancelled, so
// a step that such a cancel completes reports nothing.
void WinController::WinZoomCancel() {
    if (reporting_) reporting_->finished = true;  // a cancelled pass reports nothing more
    if (contTS) contTS->Break();
    ForEachTile(shownWins, true, [](ReelTile& tile) { Cancel(tile, Pass::Zoom); });
    SimpleTween::Cancel(contID, false);
}

// Keeps the order of WinZoomCancel. It stops light animations only, yet it silences the reporting
// pass whatever its style, so it should match the style being shown.
void WinController::WinLightCancel() {
    if (reporting_) reporting_->finished = true;
    if (contTS) contTS->Break();
    ForEachTile(shownWins, true, [](ReelTile& tile) { Cancel(tile, Pass::Light); });
    SimpleTween::Cancel(contID, false);
}

}  // namespace Sorvo
