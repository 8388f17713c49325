/*
 * Runs the spin cycle of a slot machine from button press to credited win. RunSlots fixes the
 * outcome and hands bet and result to the player's ledger before a reel moves; the coroutine
 * RunSlotsAsync then only shows that outcome, and its win show paces the credits. Start must have
 * built model_, the win controller and the generator first, since evaluation, settling and
 * rotation read them. slotsRunned marks a running cycle, spinOutcome_ carries the result into it,
 * and a machine replacement waits in replacement_ until the cycle has ended.
 */
#include "game/core/slot_controller.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/render/material.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "engine/ui/scene_event.h"
#include "game/audio/sound_master_controller.h"
#include "game/common/instance.h"
#include "game/common/player_options.h"
#include "game/core/evaluation.h"
#include "game/core/machine_check.h"
#include "game/core/pay_line_view.h"
#include "game/core/reel_tile.h"
#include "game/core/rng.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/spin_outcome.h"
#include "game/core/win_controller.h"
#include "game/input/touch_manager.h"
#include "game/player/ledger.h"
#include "game/player/slot_player.h"
#include "game/screens/coin_offers.h"
#include "game/screens/free_spin_round_view.h"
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
// Seconds of the animated change between sharp and blurred.
constexpr float kBlurTime = 0.3f;
constexpr float kMessageTime = 1.5f;  // seconds a refusal or the big-win notice stays
}  // namespace

// Defined here because the header only forward-declares WinController and RNG, and a unique_ptr
// needs the complete type to destroy its object.
SlotController::SlotController() = default;
SlotController::~SlotController() = default;

// The first controller to wake claims Instance; a later one asks for its own destruction and skips
// the setup. Clamping comes before CheckMachine, so the check sees the values that will be used.
void SlotController::Awake() {
    if (Instance && Instance.Get() != this) {
        world().Destroy(&gameObject());
        return;
    }
    Instance = this;
    ApplyInvariants();
    CheckMachine(*this);  // rejects strips and pay-table cells that would crash or misread
}

// Clamping twice gives the same result, so this may be called again at any time. The lower bound
// of turboFactor keeps times above zero: at 0.1 the 0.2-second poll still waits 0.02 seconds.
void SlotController::ApplyInvariants() {
    mainRotateTimeRandomize = eng::Clamp(mainRotateTimeRandomize, 0, 20);
    inRotTime = eng::Clamp(inRotTime, 0.0f, 1.0f);
    outRotTime = eng::Clamp(outRotTime, 0.0f, 1.0f);
    inRotAngle = eng::Clamp(inRotAngle, 0.0f, 10.0f);
    outRotAngle = eng::Clamp(outRotAngle, 0.0f, 10.0f);
    turboFactor = eng::Clamp(turboFactor, 0.1f, 1.0f);
}

// The order matters: reels, then model, then win controller and generator, then the player's
// ledger, and only then the settling of an interrupted spin, which needs both model and ledger.
void SlotController::Start() {
    if (Instance.Get() != this) return;  // a second controller, destroyed at the end of this frame

    std::vector<ReelData> reelsData;
    for (auto& reel : slotGroupsBeh) {
        // A missing reel still gets an entry, so that stop n remains the stop of reel n.
        reelsData.emplace_back(reel ? &reel->symbOrder : nullptr);
        // Throws a ContentError when the reel has no tile holder or there is no tile template.
        if (reel) reel->CreateSlotCylinder(slotIcons, slotTilesCount, tileTemplate);
    }

    std::vector<PayLineView*> lines = world().FindObjectsOfType<PayLineView>();
    CheckBuiltMachine(*this, lines.size());  // the pay must follow what the reels show
    // The model's rows and the win controller's views come from the same list of lines, so a line
    // number can mean the same line in both.
    model_ = MachineModel::FromController(*this, LineRows(slotGroupsBeh, lines));
    winController = std::make_unique<WinController>(*this, model_, lines);
    rng = std::make_unique<RNG>(RandomGenerator, std::move(reelsData));

    WithInstance<SlotPlayer>([this](SlotPlayer& p) {
        p.ResetPrevSession();
        p.ledger().OpenMachine(machineName, model_.features.freeSpinRound);
        p.SetLineButtons();
        if (selectAllLines) p.SelectAllLines();
    });
    // Comes before input is enabled, because settling can hand out free spins and SetInputActivity
    // asks whether the player has one.
    SettleInterruptedSpin();
    WithInstance<SlotMenuController>([](SlotMenuController& menu) { menu.Refresh(); });
    SetInputActivity(true);
    SetForegroundBlur(false, false);
}

void SlotController::Update() {
    // A spin takes whatever was drawn in the most recent frame.
    if (rng) rng->Update();
}

// Sets the blur back without a tween and cancels running win effects. winController is null when
// Start has not built it, hence the test.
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
        // FinishShow is asked first; when it returns true the press is used up. Otherwise the
        // press goes to the reels, each of which ignores it when it has no run, is already
        // stopping quickly or is in its settle phase.
        if (PlayerOptions::QuickStop() && !(winController && winController->FinishShow()))
            for (auto& reel : slotGroupsBeh)
                if (reel) reel->QuickStop();
        return;
    }
    RunSlots();
}

// An id counts only together with its flag. All four ids default to 0, so without the flags symbol
// 0 would pass as special on an unconfigured machine.
bool SlotController::IsMajorSymbol(int symbolID) const {
    return (useAsWildMajor && symbolID == wild_id) ||
           (useAsScatterMajor && symbolID == scatter_id) ||
           (useAsBonusMajor && symbolID == bonus_id) ||
           (useAsFreeSpinMajor && symbolID == freespin_id);
}

// The polling wait and the reels each read this once as a cycle begins, so switching turbo while
// the reels turn does not change their running times.
float SlotController::TimeFactor() const {
    return PlayerOptions::Turbo() ? turboFactor : 1.0f;
}

// Leaves without a cycle when one is running, when there is no player or no selected line on a
// machine that needs lines, or when the ledger refuses the bet. The last two show a message and
// end auto-spin.
void SlotController::RunSlots() {
    if (slotsRunned) return;
    // The previous spin's effects are cleared before the checks, so a refused spin clears them
    // too.
    if (winController) {
        winController->WinEffectsShow(false, false);
        winController->WinZoomCancel();
        winController->WinLightCancel();
        winController->ResetLineWinning();
    }
    SlotPlayer* player = SlotPlayer::Instance.Get();
    if (!player || (!model_.features.ways && !player->AnyLineSelected())) {
        ShowMessage("Please select a any line.");
        return;
    }
    // The outcome is known from the stops now (RotateSlots reads the same ones this frame); the
    // ledger keeps it, with the bet, until every part of it is credited.
    PendingSpin record;
    record.stops = rng ? rng->GetRandSymbols() : std::vector<int>();
    // A ways machine records no lines; RecordMisfit accepts an empty list only from such a
    // machine.
    if (!model_.features.ways) record.lines = SelectedLines(*this);
    record.roundSpin = player->ledger().InRound();
    record.lineBet = player->LineBet();
    record.bet = model_.TotalBet(record.lineBet, record.lines.size());
    // The record must be complete by now: Evaluate reads its stops, lines, line bet and round flag
    // before StartSpin is entered.
    if (!player->ledger().StartSpin(record, Evaluate(record))) {
        ShowMessage("You have no money.", /*offerShop=*/true);
        return;
    }
    spinOutcome_ = *player->ledger().Outcome();
    // The coroutine sets slotsRunned and has RotateSlots read the stops before its first co_await,
    // so no new draw can slip in between.
    StartCoroutine(RunSlotsAsync());
}

// Depends only on the record and the model, so a stored record gives the same result after an
// interruption as it did when the bet was taken. The round multiplier applies only to spins
// flagged as part of a round, others use 1.
SpinResult SlotController::Evaluate(const PendingSpin& record) const {
    const int roundMultiplier = record.roundSpin ? model_.features.freeSpinRound.multiplier : 1;
    return Sorvo::Evaluate(model_, {record.stops, record.lines, record.lineBet, roundMultiplier});
}

void SlotController::ShowMessage(const std::string& message, bool offerShop) {
    eng::Log(message);
    // The plain message box appears unless the shop was asked for and OfferShopForNoMoney returned
    // true.
    if (!offerShop || !OfferShopForNoMoney(message))
        WithInstance<GuiController>([&](GuiController& gui) {
            gui.StartCoroutine(gui.ShowMessageC("", message, kMessageTime, nullptr));
        });
    // Auto-spin is reset in either case, or it would run into the same refusal again.
    WithInstance<SlotMenuController>([](SlotMenuController& menu) { menu.ResetAuto(); });
}

// Checks everything Evaluate would use as an index or amount, and returns the first reason found.
// It has to pass before a stored record is evaluated.
std::string SlotController::RecordMisfit(const PendingSpin& spin) const {
    // Checked first, since the loop below uses the stop's index to pick a strip. On a strip of 30
    // symbols the stops 0 to 29 are accepted.
    if (spin.stops.size() != model_.Reels()) return "its stops are not one per reel";
    for (size_t i = 0; i < spin.stops.size(); ++i)
        if (spin.stops[i] < 0 || spin.stops[i] >= static_cast<int>(model_.strips[i].size()))
            return "stop " + std::to_string(spin.stops[i]) + " is not on reel " +
                   std::to_string(i + 1) + "'s strip";
    const int lineCount = static_cast<int>(model_.lineRows.size());
    // Line numbers must rise strictly, which rules out duplicates with a single comparison: 0, 2,
    // 5 passes, while 0, 2, 2 and 2, 0 are refused.
    for (size_t i = 0; i < spin.lines.size(); ++i)
        if (spin.lines[i] < 0 || spin.lines[i] >= lineCount ||
            (i > 0 && spin.lines[i] <= spin.lines[i - 1]))
            return "its lines are not lines of this machine, each once";
    if (spin.lines.empty() && !model_.features.ways) return "it has no line";
    // The upper limit is at least 1, so a maxLineBet of 0 still admits a line bet of 1; the
    // default admits 1 to 20.
    if (spin.lineBet < 1 || spin.lineBet > std::max(1, maxLineBet))
        return "line bet " + std::to_string(spin.lineBet) + " is outside 1 ... " +
               std::to_string(std::max(1, maxLineBet));
    if (spin.bet < 0 || spin.creditedLines < 0) return "it holds a negative count";
    return "";
}

// The checks run from coarse to fine: the stored type, the text's format, the fit to this machine,
// then the count of credited lines. `why` doubles as the status, and an empty one means the record
// is good so far.
void SlotController::SettleInterruptedSpin() {
    SlotPlayer* p = SlotPlayer::Instance.Get();
    if (!p || !p->SaveData()) return;
    Ledger& ledger = p->ledger();
    const std::optional<eng::SettingValue> stored = ledger.StoredRecord();
    if (!stored) return;
    const std::string text = eng::SettingText(*stored);
    std::string why;
    std::optional<PendingSpin> spin;
    // The "unreadable" prefix below keeps `why` non-empty after a failed parse, even if the parser
    // gave no reason.
    if (!std::holds_alternative<std::string>(*stored))
        why = "not a text";
    else if (!(spin = PendingSpin::FromText(text, &why)))
        why = "unreadable: " + why;
    else
        why = RecordMisfit(*spin);
    SpinResult outcome;
    if (why.empty()) {
        outcome = Evaluate(*spin);
        // Equality is allowed, as a spin may stop after its last line was credited but before its
        // record ended. With 3 line wins a count of 3 passes and 4 is refused.
        if (spin->creditedLines > static_cast<int>(outcome.lineWins.size()))
            why = "it credited more lines than its stops win";
    }
    if (!why.empty()) {
        // A record that fails is handed over with its original text and the reason, and nothing is
        // credited from it.
        ledger.SetRecordAside(text, why);
        return;
    }
    const Ledger::SpinEnd end = ledger.Settle(*spin, outcome);
    eng::Log("Interrupted spin settled: " + std::to_string(end.settledCoins) + " coins, " +
             std::to_string(end.settledFreeSpins) + " free spins");
}

namespace {
// What a spin's end did to the free-spin round, on the controller's banner.
void Announce(SlotController& sc, const Ledger::SpinEnd& end) {
    sc.ShowRound(end.roundStarted, end.roundOver, end.roundSpins, end.roundTotal);
}
}  // namespace

// Locks input, turns the reels, publishes what they show, plays the win show while the ledger
// credits, ends the record, and only then unlocks input. A waiting replacement and the next
// auto-spin follow.
eng::Coroutine SlotController::RunSlotsAsync() {
    WithInstance<SlotMenuController>([](SlotMenuController& menu) { menu.SetWinInfo(0); });
    slotsRunned = true;
    // With the default turboFactor of 0.4 the poll runs every 0.08 seconds instead of 0.2.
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
    // The callback only raises a flag; the sequence notices it at its next poll, so the show
    // starts up to one polling interval after the last reel stops.
    RotateSlots([fullRotated] {
        WithInstance<SoundMasterController>(
            [](SoundMasterController& sound) { sound.StopLoopClip(); });
        *fullRotated = true;
    });
    while (!*fullRotated) co_await wait0_2;
    // Sharp again as the reels come to rest, so the win show animates clear symbols.
    SetForegroundBlur(false, true);

    // Both steps come before PublishSpin, which expects expanded reels to show wilds and asks the
    // win controller for the wins it sees.
    if (winController) {
        winController->ShowFeatureSteps(spinOutcome_);
        winController->FindWinnSymbols();
    }
    PublishSpin();
    // lastSpin_ is filled by PublishSpin; called earlier, this would pass on the previous spin's
    // wins.
    if (winController) winController->SetShownWins(lastSpin_);
    if (!lastSpin_.AnyWin()) {
        WithInstance<SoundMasterController>(
            [](SoundMasterController& sound) { sound.SoundPlaySlotLoose(0, false, nullptr); });
    } else {
        // What is shown is what is credited: the evaluated coins, times the line bet.
        const int64_t coins = lastSpin_.credit;
        WithInstance<SlotMenuController>(
            [coins](SlotMenuController& menu) { menu.SetWinInfo(coins); });
        // A win equal to the threshold counts as big. Without a player the threshold falls back to
        // the largest int.
        if (coins >= WithInstance<SlotPlayer>([](SlotPlayer& p) { return p.minBigWinCoins; },
                                              std::numeric_limits<int>::max()))
            WithInstance<GuiController>([coins](GuiController& gui) {
                gui.StartCoroutine(gui.ShowMessageC(gui.BigWinTemplate, std::to_string(coins), "",
                                                    kMessageTime, nullptr));
            });
        auto showEnd = std::make_shared<bool>(false);
        if (winController) {
            winController->WinEffectsShow(winLineFlashing, winSymbolParticles);
            // The show paces the credits; the ledger credits the evaluated wins in line order.
            winController->WinSymbolShow(
                winShowType,
                [](int, int lineCoins) {
                    if (lineCoins > 0)
                        WithInstance<SoundMasterController>([](SoundMasterController& sound) {
                            sound.SoundPlayWinCoins(0, nullptr);
                        });
                    // Called for lines that pay no coins as well, only without the sound, so the
                    // ledger's place in the line order keeps up with the show.
                    WithInstance<SlotPlayer>([](SlotPlayer& p) { p.ledger().CreditLine(); });
                },
                [] { WithInstance<SlotPlayer>([](SlotPlayer& p) { p.ledger().CreditScatter(); }); },
                [showEnd] { *showEnd = true; });
        } else {
            *showEnd = true;
        }
        // Ends in the frame the show does, so that the tap after a finished show spins.
        // (A named awaitable: g++ 12 destroys a temporary one twice.)
        const eng::WaitUntil showOver{[showEnd] { return *showEnd; }};
        co_await showOver;
    }
    // Whatever the show did not reach is credited now, with the record's end.
    WithInstance<SlotPlayer>([this](SlotPlayer& p) { Announce(*this, p.ledger().EndSpin()); });

    // Follows EndSpin, because the player's free spins decide which controls open again.
    SetInputActivity(true);
    // Must be cleared before RunSlots below, which returns at once while it is set.
    slotsRunned = false;
    // The old spin's record has ended and the next has not begun, so neither is evaluated on a mix
    // of two machines.
    if (replacement_) ApplyReplacement();
    if (auto_) RunSlots();
}

// A second call before the spin ends overwrites the waiting replacement; only the latest is
// applied.
bool SlotController::ReplaceMachine(MachineModel model, std::vector<PayLine> table) {
    replacement_ = Replacement{std::move(model), std::move(table)};
    // An outcome still held by the ledger counts as a spin in progress even when no cycle runs,
    // since its record belongs to the current strips.
    const bool spinning =
        slotsRunned || WithInstance<SlotPlayer>(
                           [](SlotPlayer& p) { return p.ledger().Outcome() != nullptr; }, false);
    if (spinning) return false;
    ApplyReplacement();
    return true;
}

// Needs a waiting replacement; both callers make sure of it.
void SlotController::ApplyReplacement() {
    Replacement r = std::move(*replacement_);
    replacement_.reset();
    // Stops at the shorter of the two lists; reels without a new strip keep theirs, and so does a
    // reel given an empty one.
    for (size_t i = 0; i < slotGroupsBeh.size() && i < r.model.strips.size(); ++i)
        if (slotGroupsBeh[i]) slotGroupsBeh[i]->ReplaceStrip(r.model.strips[i]);
    payTable = std::move(r.payTable);
    useLineBetMultiplier = r.model.lineBetMultiplier;
    features = r.model.features;
    // Comes after the copies above, because the move empties r.model. Assigning into the same
    // object matters: the win controller reads model_ in place.
    model_ = std::move(r.model);
    eng::Log("Machine replaced: the next spin plays the new strips and pays");
    WithInstance<SlotMenuController>([](SlotMenuController& menu) { menu.Refresh(); });
}

// Compares the symbols, line wins and scatter on the reels with the evaluated outcome. A
// difference is only logged; the evaluated result is published unchanged.
void SlotController::PublishSpin() {
    SpinResult r = spinOutcome_;
    r.spin = spinCount;
    // The reels must show what was evaluated; the evaluation stands either way.
    std::vector<std::vector<int>> shown;
    for (const auto& reel : slotGroupsBeh) {
        std::vector<int> column;
        if (reel)
            for (int row = 0; row < MachineModel::kRows; ++row) {
                const ReelTile* tile = reel->TileInRow(row);
                // -1 stands for a row without a tile and is no index into slotIcons, so it shows
                // up as a difference.
                column.push_back(tile ? tile->iconID : -1);
            }
        shown.push_back(std::move(column));
    }
    bool shownLineWin = false, shownScatter = false;
    std::vector<int> shownLines;  // lines whose read points show a win
    if (winController) {
        winController->HasAnyWinn(shownLineWin, shownScatter);  // logs each line win it sees
        for (size_t i = 0; i < winController->lineBehL.size(); ++i)
            if (const PayLineView* line = winController->lineBehL[i].Get();
                line && line->IsWinningLine())
                shownLines.push_back(static_cast<int>(i));
    }
    // Expanded reels are expected to be all wild: with wild id 2, a visible column 4, 1, 7 becomes
    // 2, 2, 2. The copy leaves r.visible as it was drawn.
    std::vector<std::vector<int>> expected = r.visible;
    for (const int reel : r.expandedReels)
        std::fill(expected[static_cast<size_t>(reel)].begin(),
                  expected[static_cast<size_t>(reel)].end(), model_.wild);
    std::vector<int> evaluatedLines;
    // Wins with a negative line number have no line view to compare with and are left out.
    for (const LineWinRecord& win : r.lineWins)
        if (win.line >= 0) evaluatedLines.push_back(win.line);
    // The lists are compared in order, and shownLines rises by index, so lineWins must come in
    // rising line order to match.
    if (shown != expected || shownLines != evaluatedLines || shownScatter != r.scatterWin) {
        eng::LogWarning("spin " + std::to_string(spinCount) +
                        ": the reels show another outcome than their strips at the drawn stops");
    }
    // Stored before the event fires, so a listener that calls LastSpin() gets this spin.
    lastSpin_ = std::move(r);
    spinEvaluated.Invoke(lastSpin_);
}

// A start takes precedence over an end. A spin that neither starts nor ends a round shows nothing.
void SlotController::ShowRound(bool started, bool over, int spins, int64_t total) {
    std::string caption, message;
    if (started) {
        caption = "FREE SPINS";
        message = std::to_string(spins) + " free spins, every win x" +
                  std::to_string(model_.features.freeSpinRound.multiplier);
    } else if (over && !FreeSpinRoundView::Shown()) {  // a view shows its own total
        caption = "FREE SPINS WON";
        message = std::to_string(total) + " coins";
    } else {
        return;
    }
    eng::Log(caption + ": " + message);
    WithInstance<GuiController>([&](GuiController& gui) {
        gui.StartCoroutine(gui.ShowMessageC(caption, message, kMessageTime * 2, nullptr));
    });
}

void SlotController::RotateSlots(std::function<void()> rotCallBack) {
    ParallelTween group;
    const std::vector<int> stops = rng->GetRandSymbols();  // the generator draws again every frame
    const float timeFactor = TimeFactor();
    for (size_t n = 0; n < slotGroupsBeh.size(); ++n) {
        eng::Ref<SlotGroupBehavior> reel = slotGroupsBeh[n];
        const int stop = n < stops.size() ? stops[n] : 0;  // read now, not when the step runs
        group.Add([this, reel, stop, timeFactor](std::function<void()> done) {
            // A missing reel reports done at once; otherwise the group would never finish and the
            // spin cycle would wait forever.
            if (!reel) {
                done();
                return;
            }
            // Set before the call, which reads it to scale the phases' times and delays.
            reel->timeFactor = timeFactor;
            // The percentage becomes a fraction: 10 gives 0.1, so a main time of 4 seconds is
            // drawn between 3.6 and 4.4, before the reel's own extra time and the turbo factor.
            reel->NextRotateCylinderEase(mainRotateType, inRotType, outRotType, mainRotateTime,
                                         static_cast<float>(mainRotateTimeRandomize) / 100.0f,
                                         inRotTime, outRotTime, inRotAngle, outRotAngle, stop,
                                         std::move(done));
        });
    }
    group.Start(std::move(rotCallBack));
}

// A player with a free spin gets neither touch nor the full controls, even when activity is
// requested; the second argument then keeps the spin button usable.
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
    // The tween's callback holds its own shared pointer, so the material stays alive while the
    // tween runs.
    std::shared_ptr<eng::Material> material = foregroundBlurMaterial;
    if (PlayerOptions::Calm()) {  // calmer effects keep the reels sharp
        material->SetFloat("_Size", 0.0f);
        return;
    }
    if (!animate) {
        material->SetFloat("_Size", enable ? kBlurOn : 0.0f);
        return;
    }
    // Switching on runs "_Size" from 0 to 4, switching off from 4 to 0. The start is the fixed end
    // value, not whatever the material holds at the moment.
    SimpleTween::Value(&gameObject(), enable ? 0.0f : kBlurOn, enable ? kBlurOn : 0.0f, kBlurTime)
        .SetOnUpdate([material](float v) { material->SetFloat("_Size", v); });
}

// Touches only what is seen: win effects, line wins, line buttons and the holders' rotation. The
// model and the ledger keep their state.
void SlotController::ReStartSettings() {
    if (winController) {
        winController->WinEffectsShow(false, false);
        winController->ResetLineWinning();
    }
    WithInstance<SlotPlayer>([](SlotPlayer& p) { p.ReleaseLineButtons(); });
    for (auto& reel : slotGroupsBeh)
        if (reel && reel->TilesGroup) reel->TilesGroup->SetLocalRotation({});
}

}  // namespace Sorvo
