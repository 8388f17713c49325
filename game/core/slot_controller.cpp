#include "game/core/slot_controller.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/services/log.h"
#include "engine/ui/scene_event.h"
#include "game/audio/sound_master_controller.h"
#include "game/common/instance.h"
#include "game/common/player_options.h"
#include "game/common/saturate.h"
#include "game/core/machine_check.h"
#include "game/core/ray_caster.h"
#include "game/core/rng.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/spin_outcome.h"
#include "game/core/win_controller.h"
#include "game/input/touch_manager.h"
#include "game/player/slot_player.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/line_button_behavior.h"
#include "game/presentation/slot_symbol.h"
#include "game/screens/slot_menu_controller.h"
#include "game/tween/parallel_tween.h"
#include "game/tween/simple_tween.h"
#include "game/windows/gui_controller.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::SlotController)
SORVO_METHOD(Sorvo::SlotController, SpinPress)

eng::Ref<SlotController> SlotController::Instance;

namespace {
constexpr float kBlurOn = 4;  // "_Size" while the reels turn
constexpr float kBlurTime = 0.3f;
constexpr float kMessageTime = 1.5f;  // seconds a refusal or the big-win notice stays
}  // namespace

SlotController::SlotController() = default;
SlotController::~SlotController() = default;

void SlotController::Awake() {
    if (Instance && Instance.Get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    ApplyInvariants();
    CheckMachine(*this);  // rejects strips and pay-table cells that would crash or misread
}

void SlotController::ApplyInvariants() {
    mainRotateTimeRandomize = eng::Clamp(mainRotateTimeRandomize, 0, 20);
    inRotTime = eng::Clamp(inRotTime, 0.0f, 1.0f);
    outRotTime = eng::Clamp(outRotTime, 0.0f, 1.0f);
    inRotAngle = eng::Clamp(inRotAngle, 0.0f, 10.0f);
    outRotAngle = eng::Clamp(outRotAngle, 0.0f, 10.0f);
    turboFactor = eng::Clamp(turboFactor, 0.1f, 1.0f);
}

void SlotController::Start() {
    if (Instance.Get() != this) return;  // a second controller, destroyed at the end of this frame

    std::vector<ReelData> reelsData;
    for (auto& reel : slotGroupsBeh) {
        reelsData.emplace_back(reel ? &reel->symbOrder : nullptr);
        if (reel) reel->CreateSlotCylinder(slotIcons, slotTilesCount, tileTemplate);
    }

    payTableFull = MakePayTableFull(payTable, this);

    std::vector<LineBehavior*> lines = world().FindObjectsOfType<LineBehavior>();
    CheckBuiltMachine(*this, lines.size());  // the pay must follow what the reels show
    winController = std::make_unique<WinController>(*this, lines);
    rng = std::make_unique<RNG>(RandomGenerator, std::move(reelsData));

    WithInstance<SlotPlayer>([this](SlotPlayer& p) {
        p.ResetPrevSession();
        p.SetLineButtons();
        if (selectAllLines) p.SelectAllLines();
    });
    SettleInterruptedSpin();
    WithInstance<SlotMenuController>([](SlotMenuController& menu) { menu.Refresh(); });
    SetInputActivity(true);
    SetForegroundBlur(false, false);
}

void SlotController::Update() {
    // A spin takes whatever was drawn in the most recent frame.
    if (rng) rng->Update();
}

void SlotController::OnDisable() {
    SetForegroundBlur(false, false);
    if (winController) {
        winController->WinLightCancel();
        winController->WinZoomCancel();
    }
}

void SlotController::OnDestroy() {
    if (winController) {
        winController->WinLightCancel();
        winController->WinZoomCancel();
    }
}

void SlotController::SpinPress() {
    // A press while a cycle runs is ignored, unless the player lets it stop the turning reels or
    // finish the win show at once (every line still credited, in order).
    if (slotsRunned) {
        if (PlayerOptions::QuickStop() && !(winController && winController->FinishShow()))
            for (auto& reel : slotGroupsBeh)
                if (reel) reel->QuickStop();
        return;
    }
    RunSlots();
}

float SlotController::TimeFactor() const {
    return PlayerOptions::Turbo() ? turboFactor : 1.0f;
}

void SlotController::RunSlots() {
    if (slotsRunned) return;
    if (winController) {
        winController->WinEffectsShow(false, false);
        winController->WinZoomCancel();
        winController->WinLightCancel();
        winController->ResetLineWinning();
    }
    SlotPlayer* player = SlotPlayer::Instance.Get();
    if (!player || !player->AnyLineSelected()) {
        ShowMessage("Please select a any line.");
        return;
    }
    spinStart_ = SpinResult();
    spinStart_.lineBet = player->LineBet();
    // The outcome is known from the stops now (RotateSlots reads the same ones this frame); it is
    // kept before the bet is taken and until every part of it is credited.
    {
        SpinResult predicted = PredictSpin(*this, rng ? rng->GetRandSymbols() : std::vector<int>());
        predicted.credit =
            useLineBetMultiplier ? predicted.lineCoins * spinStart_.lineBet : predicted.lineCoins;
        pending_ = PendingSpin::FromResult(predicted);
        pending_.freeSpin = player->HasFreeSpin();
        pending_.balanceBeforeBet = player->Coins();
    }
    // A spin without a win has nothing to credit later; keeping it would only cost writes.
    const bool keep = player->SaveData() && pending_.AnyWin();
    if (keep) StorePendingSpin(machineName, pending_);
    if (player->ApllyFreeSpin()) {
        spinStart_.freeSpinUsed = true;
    } else {
        const int bet = player->TotalBet();
        if (!player->ApplyBet()) {
            if (keep) ClearPendingSpin(machineName);
            ShowMessage("You have no money.");
            return;
        }
        spinStart_.bet = bet;
    }
    StartCoroutine(RunSlotsAsync());
}

void SlotController::ShowMessage(const std::string& message) {
    eng::Log(message);
    WithInstance<GuiController>([&](GuiController& gui) {
        gui.StartCoroutine(gui.ShowMessageC("", message, kMessageTime, nullptr));
    });
    WithInstance<SlotMenuController>([](SlotMenuController& menu) { menu.ResetAuto(); });
}

void SlotController::CreditLine(int spins, int coins) {
    WithInstance<SlotPlayer>([&](SlotPlayer& p) {
        const int credit = useLineBetMultiplier ? SaturatingMul(coins, p.LineBet()) : coins;
        p.SetFreeSpins(SaturatingAdd(p.FreeSpins(), spins));
        const int balance = SaturatingAdd(p.Coins(), credit);
        pending_.creditedCoins += credit;
        pending_.creditedSpins += spins;
        pending_.creditedLines += 1;
        pending_.lastCredit = credit;
        pending_.balanceAfterLast = balance;
        if (p.SaveData()) StorePendingSpin(machineName, pending_);  // before the balance
        p.SetCoins(balance);
        WithInstance<SlotMenuController>([](SlotMenuController& menu) { menu.Refresh(); });
        p.SetLevelProgress(p.LevelProgress() + 2);
    });
}

void SlotController::SettleInterruptedSpin() {
    SlotPlayer* p = SlotPlayer::Instance.Get();
    if (!p || !p->SaveData()) return;
    std::optional<PendingSpin> spin = LoadPendingSpin(machineName);
    if (!spin) return;
    if (!spin->freeSpin && spin->creditedLines == 0 && p->Coins() == spin->balanceBeforeBet) {
        ClearPendingSpin(machineName);
        eng::Log("Interrupted spin dropped: its bet was never taken");
        return;
    }
    int64_t coins = spin->coins - spin->creditedCoins;
    int lines = spin->winningLines - spin->creditedLines;
    // The last recorded step's balance write (and its progress after it) did not land when the
    // balance lacks its coins.
    if (spin->lastCredit > 0 &&
        static_cast<int64_t>(p->Coins()) + spin->lastCredit == spin->balanceAfterLast) {
        coins += spin->lastCredit;
        ++lines;
    }
    const int spins = spin->freeSpins - spin->creditedSpins;
    const bool scatter = spin->scatterWin && !spin->scatterCredited;
    if (coins > 0) p->SetCoins(SaturatingAdd(p->Coins(), coins));
    if (spins > 0) p->SetFreeSpins(SaturatingAdd(p->FreeSpins(), spins));
    if (!spin->AnyWin()) p->SetLevelProgress(p->LevelProgress() + 0.5f);
    for (int i = 0; i < lines; ++i) p->SetLevelProgress(p->LevelProgress() + 2);
    if (scatter) p->SetLevelProgress(p->LevelProgress() + 100);
    ClearPendingSpin(machineName);
    eng::Log("Interrupted spin settled: " + std::to_string(std::max<int64_t>(coins, 0)) +
             " coins, " + std::to_string(std::max(spins, 0)) + " free spins");
}

eng::Coroutine SlotController::RunSlotsAsync() {
    WithInstance<SlotMenuController>([](SlotMenuController& menu) { menu.SetWinInfo(0); });
    slotsRunned = true;
    wait0_2 = eng::WaitForSeconds{0.2f * TimeFactor()};  // turbo polls as much faster
    ++spinCount;
    eng::Log("Spins count from game start: " + std::to_string(spinCount));
    SetInputActivity(false);
    if (winController) winController->HideAllLines();
    WithInstance<SoundMasterController>(
        [](SoundMasterController& sound) { sound.SoundPlayRotation(0, true, nullptr); });
    SetForegroundBlur(true, true);

    // Shared with the callbacks, which may outlive this sequence when the controller goes away.
    auto fullRotated = std::make_shared<bool>(false);
    RotateSlots([fullRotated] {
        WithInstance<SoundMasterController>(
            [](SoundMasterController& sound) { sound.StopLoopClip(); });
        *fullRotated = true;
    });
    while (!*fullRotated) co_await wait0_2;
    // Sharp again as the reels come to rest, so the win show animates clear symbols.
    SetForegroundBlur(false, true);

    bool hasLineWin = false, hasScatterWin = false;
    bool anyWin = false;
    if (winController) {
        winController->FindWinnSymbols();
        anyWin = winController->HasAnyWinn(hasLineWin, hasScatterWin);
    }
    PublishSpin();
    if (!anyWin) {
        WithInstance<SoundMasterController>(
            [](SoundMasterController& sound) { sound.SoundPlaySlotLoose(0, false, nullptr); });
        WithInstance<SlotPlayer>(
            [](SlotPlayer& p) { p.SetLevelProgress(p.LevelProgress() + 0.5f); });
        ClearPendingSpin(machineName);
    } else {
        const int coins = winController->GetWinCoins();
        WithInstance<SlotMenuController>(
            [coins](SlotMenuController& menu) { menu.SetWinInfo(coins); });
        if (coins >= WithInstance<SlotPlayer>([](SlotPlayer& p) { return p.minBigWinCoins; },
                                              std::numeric_limits<int>::max()))
            WithInstance<GuiController>([coins](GuiController& gui) {
                gui.StartCoroutine(gui.ShowMessageC(gui.BigWinTemplate, std::to_string(coins), "",
                                                    kMessageTime, nullptr));
            });
        auto showEnd = std::make_shared<bool>(false);
        winController->WinEffectsShow(winLineFlashing, winSymbolParticles);
        eng::Ref<SlotController> self(this);
        winController->WinSymbolShow(
            winShowType,
            [self](int spins, int lineCoins) {
                if (lineCoins > 0)
                    WithInstance<SoundMasterController>(
                        [](SoundMasterController& sound) { sound.SoundPlayWinCoins(0, nullptr); });
                if (self) self->CreditLine(spins, lineCoins);
            },
            [self] {
                if (!self) return;
                WithInstance<SlotPlayer>([&](SlotPlayer& p) {
                    self->pending_.scatterCredited = true;
                    if (p.SaveData()) StorePendingSpin(self->machineName, self->pending_);
                    p.SetLevelProgress(p.LevelProgress() + 100);  // a full level
                });
            },
            [showEnd] { *showEnd = true; });
        // Ends in the frame the show does, so that the tap after a finished show spins.
        // (A named awaitable: g++ 12 destroys a temporary one twice.)
        const eng::WaitUntil showOver{[showEnd] { return *showEnd; }};
        co_await showOver;
        ClearPendingSpin(machineName);
    }

    SetInputActivity(true);
    slotsRunned = false;
    if (auto_) RunSlots();
}

void SlotController::PublishSpin() {
    SpinResult r = spinStart_;
    r.spin = spinCount;
    r.stops = spinStops_;
    for (const auto& reel : slotGroupsBeh) {
        std::vector<int> column;
        if (reel)
            for (const auto* point : {reel->topRayCaster.Get(), reel->middleRayCaster.Get(),
                                      reel->bottomRayCaster.Get()}) {
                const SlotSymbol* tile = point ? point->GetSymbol() : nullptr;
                column.push_back(tile ? tile->iconID : -1);
            }
        r.visible.push_back(std::move(column));
    }
    if (winController) {
        const auto& lines = winController->lineBehL;
        for (size_t i = 0; i < lines.size(); ++i) {
            const LineBehavior* line = lines[i].Get();
            if (!line || !line->IsWinningLine()) continue;
            LineWinRecord w;
            w.line = static_cast<int>(i);
            for (const auto& tile : line->win->Symbols())
                w.symbols.push_back(tile ? tile->iconID : -1);
            w.coins = line->WonCoins();
            w.freeSpins = line->WonSpins();
            r.lineCoins += w.coins;
            r.freeSpins += w.freeSpins;
            r.lineWins.push_back(std::move(w));
        }
        if (winController->useScatter && !winController->scatterWinSymbols.empty()) {
            r.scatterWin = true;
            r.scatterSymbols = static_cast<int>(winController->scatterWinSymbols.size());
        }
    }
    r.credit = useLineBetMultiplier ? r.lineCoins * r.lineBet : r.lineCoins;
    // The kept outcome came from the strips; the reels must have shown the same.
    if (r.credit != pending_.coins || r.freeSpins != pending_.freeSpins ||
        r.scatterWin != pending_.scatterWin ||
        static_cast<int>(r.lineWins.size()) != pending_.winningLines) {
        eng::LogWarning("spin " + std::to_string(spinCount) +
                        ": the reels show another outcome than their strips at the drawn stops");
        PendingSpin actual = PendingSpin::FromResult(r);
        actual.freeSpin = pending_.freeSpin;
        actual.balanceBeforeBet = pending_.balanceBeforeBet;
        pending_ = actual;
        if (SlotPlayer* p = SlotPlayer::Instance.Get(); p && p->SaveData())
            StorePendingSpin(machineName, pending_);
    }
    lastSpin_ = std::move(r);
    spinEvaluated.Invoke(lastSpin_);
}

void SlotController::RotateSlots(std::function<void()> rotCallBack) {
    ParallelTween group;
    spinStops_ = rng->GetRandSymbols();  // the generator draws again every frame
    const std::vector<int>& stops = spinStops_;
    const float timeFactor = TimeFactor();
    for (size_t n = 0; n < slotGroupsBeh.size(); ++n) {
        eng::Ref<SlotGroupBehavior> reel = slotGroupsBeh[n];
        const int stop = n < stops.size() ? stops[n] : 0;  // read now, not when the step runs
        group.Add([this, reel, stop, timeFactor](std::function<void()> done) {
            if (!reel) {
                done();
                return;
            }
            reel->timeFactor = timeFactor;
            reel->NextRotateCylinderEase(mainRotateType, inRotType, outRotType, mainRotateTime,
                                         static_cast<float>(mainRotateTimeRandomize) / 100.0f,
                                         inRotTime, outRotTime, inRotAngle, outRotAngle, stop,
                                         std::move(done));
        });
    }
    group.Start(std::move(rotCallBack));
}

void SlotController::SetInputActivity(bool activity) {
    const bool hasFreeSpin =
        WithInstance<SlotPlayer>([](SlotPlayer& p) { return p.HasFreeSpin(); }, false);
    TouchManager::SetTouchActivity(activity && !hasFreeSpin);
    WithInstance<SlotMenuController>([&](SlotMenuController& menu) {
        if (activity && !hasFreeSpin)
            menu.SetControlActivity(true);
        else if (activity)
            menu.SetControlActivity(false, true);
        else  // the spin button stays pressable for auto-spin and for the player's quick stop
            menu.SetControlActivity(false, auto_ || PlayerOptions::QuickStop());
    });
}

void SlotController::SetForegroundBlur(bool enable, bool animate) {
    if (!blurSymbols || !foregroundBlurMaterial) return;
    std::shared_ptr<eng::Material> material = foregroundBlurMaterial;
    if (PlayerOptions::Calm()) {  // calmer effects keep the reels sharp
        material->SetFloat("_Size", 0.0f);
        return;
    }
    if (!animate) {
        material->SetFloat("_Size", enable ? kBlurOn : 0.0f);
        return;
    }
    SimpleTween::Value(&gameObject(), enable ? 0.0f : kBlurOn, enable ? kBlurOn : 0.0f, kBlurTime)
        .SetOnUpdate([material](float v) { material->SetFloat("_Size", v); });
}

void SlotController::ReStartSettings() {
    if (winController) {
        winController->WinEffectsShow(false, false);
        winController->ResetLineWinning();
    }
    // A press without an input event releases just that button (and its line).
    for (LineButtonBehavior* button : world().FindObjectsOfType<LineButtonBehavior>())
        if (button->Pressed()) button->PointerDown(nullptr);
    for (auto& reel : slotGroupsBeh)
        if (reel && reel->TilesGroup) reel->TilesGroup->SetLocalRotation({});
}

}  // namespace Sorvo
