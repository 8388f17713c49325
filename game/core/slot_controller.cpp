#include "game/core/slot_controller.h"

#include <string>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/services/log.h"
#include "engine/ui/scene_event.h"
#include "game/common/player_options.h"
#include "game/core/machine_check.h"
#include "game/core/ray_caster.h"
#include "game/core/rng.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/win_controller.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/slot_symbol.h"
#include "game/tween/parallel_tween.h"
#include "game/tween/simple_tween.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::SlotController)
SORVO_METHOD(Sorvo::SlotController, SpinPress)

eng::Ref<SlotController> SlotController::Instance;

namespace {
constexpr float kBlurOn = 4;  // "_Size" while the reels turn
constexpr float kBlurTime = 0.3f;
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

    // SlotPlayer::ResetPrevSession() runs here once the player state exists.
    // SlotPlayer::SetLineButtons() runs here once the player state exists.
    // SlotPlayer::SelectAllLines() takes over here once the player state exists; until then the
    // lines are selected directly, so that spins are evaluated.
    if (selectAllLines)
        for (LineBehavior* line : lines) line->SetSelected(true);
    // SlotMenuController::Refresh() redraws the slot screen here once the slot screen controls
    // exist.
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
    // A press while a cycle runs is ignored, unless the player lets it stop the turning reels.
    if (slotsRunned) {
        if (PlayerOptions::QuickStop())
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
    // Without a selected line (SlotPlayer::AnyLineSelected) the 1.5 s message box
    // GuiController::ShowMessageC("", "Please select a any line.", 1.5) opens here and
    // SlotMenuController::ResetAuto() ends auto-spin, once the player state and the windows exist.
    // SlotPlayer::ApllyFreeSpin() takes a free spin here, else SlotPlayer::ApplyBet() the total
    // bet; when neither can, GuiController::ShowMessageC("", "You have no money.", 1.5) and
    // SlotMenuController::ResetAuto() instead of the cycle, once the player state exists.
    StartCoroutine(RunSlotsAsync());
}

eng::Coroutine SlotController::RunSlotsAsync() {
    // SlotMenuController::SetWinInfo(0) clears the win field here once the slot screen exists.
    slotsRunned = true;
    wait0_2 = eng::WaitForSeconds{0.2f * TimeFactor()};  // turbo polls as much faster
    ++spinCount;
    eng::Log("Spins count from game start: " + std::to_string(spinCount));
    SetInputActivity(false);
    if (winController) winController->HideAllLines();
    // SoundMasterController::SoundPlayRotation(0, true, none) starts the looped sound here.
    SetForegroundBlur(true, true);

    // Shared with the callbacks, which may outlive this sequence when the controller goes away.
    auto fullRotated = std::make_shared<bool>(false);
    RotateSlots([fullRotated] {
        // SoundMasterController::StopLoopClip() stops the looped sound here.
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
        // SoundMasterController::SoundPlaySlotLoose(0, false, none) plays here.
        // SlotPlayer::LevelProgress += 0.5 here once the player state exists.
    } else {
        int coins = winController->GetWinCoins();
        (void)coins;
        // SlotMenuController::SetWinInfo(coins) shows the unmultiplied total here.
        // GuiController::ShowMessageC(bigWinTemplate, coins as text, "", 1.5) opens the big-win
        // window here when coins >= SlotPlayer::minBigWinCoins.
        auto showEnd = std::make_shared<bool>(false);
        winController->WinEffectsShow(winLineFlashing, winSymbolParticles);
        winController->WinSymbolShow(
            winShowType,
            [](int spins, int lineCoins) {
                (void)spins;
                (void)lineCoins;
                // SlotPlayer: lineCoins *= LineBet when useLineBetMultiplier; FreeSpins += spins;
                // Coins += lineCoins; SlotMenuController::Refresh(); LevelProgress += 2 — here.
            },
            [] {
                // SlotPlayer::LevelProgress += 100 (a full level) here once the player state
                // exists.
            },
            [showEnd] { *showEnd = true; });
        while (!*showEnd) co_await wait0_2;
    }

    SetInputActivity(true);
    slotsRunned = false;
    if (auto_) RunSlots();
}

void SlotController::PublishSpin() {
    SpinResult r;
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
    // With activity and no free spin left (SlotPlayer::HasFreeSpin):
    //   TouchManager::SetTouchActivity(true); SlotMenuController::SetControlActivity(true).
    // With activity and a free spin left:
    //   TouchManager::SetTouchActivity(false); SlotMenuController::SetControlActivity(false, true).
    // Without activity:
    //   TouchManager::SetTouchActivity(false); SlotMenuController::SetControlActivity(false,
    //   auto_).
    (void)activity;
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
    // Every pressed line button of the scene gets a press without an input event here, once the
    // line buttons exist (LinesButtonBehavior), which releases it.
    for (auto& reel : slotGroupsBeh)
        if (reel && reel->TilesGroup) reel->TilesGroup->SetLocalRotation({});
}

}  // namespace Sorvo
