// The win shows of the win controller: effects on the winning lines and tiles, the passes that
// animate the winning lines one after the other and credit each as it ends, and the replays of
// the zoom and light styles.
#include <string>

#include "engine/core/world.h"
#include "engine/services/log.h"
#include "game/common/instance.h"
#include "game/core/slot_controller.h"
#include "game/core/win_controller.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/slot_symbol.h"
#include "game/tween/parallel_tween.h"
#include "game/tween/simple_tween.h"

namespace Sorvo {

WinController::~WinController() {
    // A replay still pending in the tween engine must find its show over.
    if (contTS) contTS->Break();
    SimpleTween::Cancel(contID, false);
}

void WinController::HideAllLines() {
    for (const auto& line : lineBehL)
        if (line) {
            line->LineFlashing(false);
            line->LineBurn(false, 0, nullptr);
        }
}

void WinController::WinEffectsShow(bool flashingLines, bool showSymbolParticles) {
    HideAllLines();
    for (const auto& line : lineBehL) {
        if (!line) continue;
        if (line->IsWinningLine()) {
            line->SetLineVisible(flashingLines);
            line->LineFlashing(flashingLines);
        }
        line->ShowWinSymbolsParticles(showSymbolParticles);
    }
    if (useScatter)
        for (const auto& tile : scatterWinSymbols)
            if (tile) tile->ShowParticles(showSymbolParticles, particlesStars);
}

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

void WinController::RunPass(Pass pass, std::function<void(int, int)> lineWinCallBack,
                            std::function<void()> scatterWinCallBack,
                            std::function<void()> completeCallBack) {
    auto state = std::make_shared<Reporting>();
    state->pass = pass;
    state->lineWinCallBack = std::move(lineWinCallBack);
    state->scatterWinCallBack = std::move(scatterWinCallBack);
    state->completeCallBack = std::move(completeCallBack);
    // Replays report nothing and leave the reporting pass alone.
    if (state->lineWinCallBack || state->scatterWinCallBack || state->completeCallBack)
        reporting_ = state;

    TweenSeq seq;
    eng::Ref<eng::Transform> top = topJumpTarget, bottom = bottomJumpTarget;
    for (const auto& line : lineBehL) {
        if (!line || !line->IsWinningLine()) continue;
        eng::Ref<LineBehavior> l = line;
        const size_t index = state->lines.size();
        state->lines.push_back(l);
        seq.Add([l, pass, top, bottom, state, index](std::function<void()> next) {
            auto done = [state, index, next](int spins, int coins) {
                if (state->finished) return;  // finished early: reported already
                state->reported = index + 1;
                if (state->lineWinCallBack) state->lineWinCallBack(spins, coins);
                next();
            };
            if (!l) return done(0, 0);  // a line that is gone has nothing to show
            switch (pass) {
                case Pass::Jumps:
                    return l->LineWinJumps(0, top.Get(), bottom.Get(), done);
                case Pass::Zoom:
                    return l->LineWinZoom(0, kPulses, done);
                case Pass::Light:
                    return l->LineWinLight(0, done);
            }
        });
    }
    // The pass's animation of one tile.
    auto animate = [pass, top, bottom](eng::Ref<SlotSymbol> s, std::function<void()> next) {
        if (!s) return next();
        switch (pass) {
            case Pass::Jumps:
                return s->WinJump(next, top.Get(), bottom.Get(), 0, 0);
            case Pass::Zoom:
                return s->WinZoom(next, 0, kPulses);
            case Pass::Light:
                return s->WinLight(next, 0, kPulses);
        }
    };
    state->cells = cellWins;
    for (size_t c = 0; c < state->cells.size(); ++c) {
        const size_t index = state->lines.size() + c;
        const CellWin win = state->cells[c];
        seq.Add([win, animate, state, index](std::function<void()> next) {
            ParallelTween tiles;
            for (const auto& tile : win.tiles)
                tiles.Add([tile, animate](std::function<void()> done) { animate(tile, done); });
            tiles.Start([state, index, next, win] {
                if (state->finished) return;
                state->reported = index + 1;
                if (state->lineWinCallBack) state->lineWinCallBack(win.freeSpins, win.coins);
                next();
            });
        });
    }
    if (useScatter && !scatterWinSymbols.empty()) {
        state->scatter = true;
        ParallelTween tiles;
        for (const auto& tile : scatterWinSymbols) {
            eng::Ref<SlotSymbol> s = tile;
            tiles.Add([s, animate](std::function<void()> next) { animate(s, next); });
        }
        seq.Add([tiles, state](std::function<void()> next) mutable {
            tiles.Start([state, next] {
                if (state->finished) return;
                state->scatter = false;  // reported
                if (state->scatterWinCallBack) state->scatterWinCallBack();
                next();
            });
        });
    }
    seq.Add([state](std::function<void()> next) {
        if (state->finished) return;
        state->finished = true;
        if (state->completeCallBack) state->completeCallBack();
        next();
    });
    seq.Start();
}

bool WinController::ShowRunning() const {
    return reporting_ && !reporting_->finished;
}

bool WinController::FinishShow() {
    std::shared_ptr<Reporting> state = reporting_;
    if (!state || state->finished) return false;
    state->finished = true;  // the pass's own steps report nothing from here on
    auto stop = [pass = state->pass](LineBehavior& line) {
        switch (pass) {
            case Pass::Jumps:
                return line.LineWinJumpCancel();
            case Pass::Zoom:
                return line.LineWinZoomCancel();
            case Pass::Light:
                return line.LineWinLightCancel();
        }
    };
    for (const auto& line : state->lines)
        if (line) stop(*line);
    if (useScatter)
        for (const auto& tile : scatterWinSymbols) {
            if (!tile) continue;
            if (state->pass == Pass::Jumps) tile->WinJumpCancel();
            if (state->pass == Pass::Zoom) tile->WinZoomCancel();
            if (state->pass == Pass::Light) tile->WinLightCancel();
        }
    for (const CellWin& win : state->cells)
        for (const auto& tile : win.tiles) {
            if (!tile) continue;
            if (state->pass == Pass::Jumps) tile->WinJumpCancel();
            if (state->pass == Pass::Zoom) tile->WinZoomCancel();
            if (state->pass == Pass::Light) tile->WinLightCancel();
        }
    // What the full pass would have reported, in its order and with its values.
    const size_t lines = state->lines.size(), all = lines + state->cells.size();
    for (size_t i = state->reported; i < all && state->lineWinCallBack; ++i) {
        if (i < lines) {
            const LineBehavior* line = state->lines[i].Get();
            state->lineWinCallBack(line ? line->WonSpins() : 0, line ? line->WonCoins() : 0);
        } else {
            const CellWin& win = state->cells[i - lines];
            state->lineWinCallBack(win.freeSpins, win.coins);
        }
    }
    state->reported = all;
    if (state->scatter && state->scatterWinCallBack) state->scatterWinCallBack();
    state->scatter = false;
    if (state->completeCallBack) state->completeCallBack();
    return true;
}

void WinController::RunContinuous(Pass pass, std::function<void(int, int)> lineWinCallBack,
                                  std::function<void()> scatterWinCallBack,
                                  std::function<void()> completeCallBack) {
    auto seq = std::make_shared<TweenSeq>();
    contTS = seq;
    seq->Add([this, pass, lineWinCallBack, scatterWinCallBack,
              completeCallBack](std::function<void()> next) {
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
        contID = SimpleTween::Value(owner, 0.0f, 1.0f, kReplayPeriod * timeFactor)
                     .SetCycled()
                     .AddCompleteCallBack([this, pass, seq] {
                         // A cancel that lands in the cycle's last frame still completes it.
                         if (seq->IsComplete()) return;
                         for (const auto& line : lineBehL) {
                             if (!line) continue;
                             if (pass == Pass::Zoom)
                                 line->LineWinZoomCancel();
                             else
                                 line->LineWinLightCancel();
                         }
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

void WinController::WinZoomCancel() {
    if (reporting_) reporting_->finished = true;  // a cancelled pass reports nothing more
    if (contTS) contTS->Break();
    for (const auto& line : lineBehL)
        if (line) line->LineWinZoomCancel();
    if (useScatter)
        for (const auto& tile : scatterWinSymbols)
            if (tile) tile->WinZoomCancel();
    SimpleTween::Cancel(contID, false);
}

void WinController::WinLightCancel() {
    if (reporting_) reporting_->finished = true;
    if (contTS) contTS->Break();
    for (const auto& line : lineBehL)
        if (line) line->LineWinLightCancel();
    if (useScatter)
        for (const auto& tile : scatterWinSymbols)
            if (tile) tile->WinLightCancel();
    SimpleTween::Cancel(contID, false);
}

}  // namespace Sorvo
