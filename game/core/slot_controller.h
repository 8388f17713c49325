#pragma once
// The one component of a slot-machine scene that runs the spin cycle. Its fields are what the
// scene and the machine file configure; when the scene starts it makes of them the machine's model
// (Model(): strips, pay table, specials, features), builds the reels, the win controller and the
// outcome generator, and from then on every rule of a spin is read from that model. A spin draws a
// stop per reel, evaluates them on the model, rotates the reels there, checks that they show what
// was evaluated, and runs the win show of the evaluated wins.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/core/coroutine.h"
#include "engine/core/event.h"
#include "engine/core/object.h"
#include "game/core/machine_model.h"
#include "game/core/pay_line.h"
#include "game/core/pending_spin.h"
#include "game/core/rng_type.h"
#include "game/core/slot_icon.h"
#include "game/core/spin_result.h"
#include "game/core/win_show_type.h"
#include "game/tween/ease.h"

namespace eng {
class Material;
}

namespace Sorvo {

class RNG;
class SlotGroupBehavior;
class ReelTile;
class WinController;

class SlotController : public eng::Component {
public:
    // Configuration, in declaration order (defaults are the component's own).
    std::vector<PayLine> payTable;
    bool useLineBetMultiplier = true;  // line wins are multiplied by the line bet when credited
    std::vector<SlotIcon> slotIcons;   // index = symbol id
    int scatter_id = 0;
    int wild_id = 0;
    bool useAsWildMajor = false;     // wild variants enter the full pay table
    bool useAsScatterMajor = false;  // scatter wins are evaluated
    int bonus_id = 0;
    int freespin_id = 0;
    bool useAsBonusMajor = false;
    bool useAsFreeSpinMajor = false;
    std::shared_ptr<eng::Prefab> tileTemplate;  // SlotSymbol, sprite renderer and 2D collider
    std::shared_ptr<eng::Prefab> particlesStars;
    std::shared_ptr<eng::Material> foregroundBlurMaterial;   // "_Size" is the blur strength
    std::vector<eng::Ref<SlotGroupBehavior>> slotGroupsBeh;  // the reels, left to right
    eng::Ref<eng::Transform> bottomJumpTarget;
    eng::Ref<eng::Transform> topJumpTarget;
    EaseAnim inRotType = EaseAnim::EaseLinear;
    float inRotTime = 0.3f;  // seconds, [0, 1]
    float inRotAngle = 7;    // degrees, [0, 10]
    EaseAnim outRotType = EaseAnim::EaseLinear;
    float outRotTime = 0.3f;  // seconds, [0, 1]
    float outRotAngle = 7;    // degrees, [0, 10]
    EaseAnim mainRotateType = EaseAnim::EaseLinear;
    float mainRotateTime = 4;          // seconds
    int mainRotateTimeRandomize = 10;  // percent, [0, 20]
    WinShowType winShowType = WinShowType::JumpSymbols;
    bool winLineFlashing = true;
    bool winSymbolParticles = true;
    RNGType RandomGenerator = RNGType::Engine;
    int levelUpReward = 3000;  // coins
    int maxLineBet = 20;
    bool selectAllLines = false;
    bool blurSymbols = false;
    int slotTilesCount = 30;
    float turboFactor = 0.4f;  // share of the spin's and the win show's times in turbo, [0.1, 1]
    MachineFeatures features;  // the machine file's optional features (the builder sets them)

    template <class F>
    void Fields(F& f) {
        f("payTable", payTable);
        f("useLineBetMultiplier", useLineBetMultiplier);
        f("slotIcons", slotIcons);
        f("scatter_id", scatter_id);
        f("wild_id", wild_id);
        f("useAsWildMajor", useAsWildMajor);
        f("useAsScatterMajor", useAsScatterMajor);
        f("bonus_id", bonus_id);
        f("freespin_id", freespin_id);
        f("useAsBonusMajor", useAsBonusMajor);
        f("useAsFreeSpinMajor", useAsFreeSpinMajor);
        f("tileTemplate", tileTemplate);
        f("particlesStars", particlesStars);
        f("foregroundBlurMaterial", foregroundBlurMaterial);
        f("slotGroupsBeh", slotGroupsBeh);
        f("bottomJumpTarget", bottomJumpTarget);
        f("topJumpTarget", topJumpTarget);
        f("inRotType", inRotType);
        f("inRotTime", inRotTime);
        f("inRotAngle", inRotAngle);
        f("outRotType", outRotType);
        f("outRotTime", outRotTime);
        f("outRotAngle", outRotAngle);
        f("mainRotateType", mainRotateType);
        f("mainRotateTime", mainRotateTime);
        f("mainRotateTimeRandomize", mainRotateTimeRandomize);
        f("winShowType", winShowType);
        f("winLineFlashing", winLineFlashing);
        f("winSymbolParticles", winSymbolParticles);
        f("RandomGenerator", RandomGenerator);
        f("levelUpReward", levelUpReward);
        f("maxLineBet", maxLineBet);
        f("selectAllLines", selectAllLines);
        f("blurSymbols", blurSymbols);
        f("slotTilesCount", slotTilesCount);
        f("turboFactor", turboFactor);
    }

    // Run-time state.
    static eng::Ref<SlotController> Instance;
    std::unique_ptr<WinController> winController;
    std::unique_ptr<RNG> rng;
    bool auto_ = false;        // auto-spin is on (`auto` is a keyword here)
    uint32_t spinCount = 0;    // spins started since the scene started
    bool slotsRunned = false;  // a spin cycle is in progress
    // Invoked once per spin, after evaluation and before the win show, with LastSpin().
    eng::Event<const SpinResult&> spinEvaluated;
    // The machine file's name (the builder sets it); names the machine's records in the settings.
    std::string machineName;

    SlotController();
    ~SlotController() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The configuration invariants; applied when the content has been read.
    void ApplyInvariants();

    // The spin button's press: a spin, or with the player's quick stop a stop of the turning reels.
    void SpinPress();
    // Starts one spin cycle unless one runs.
    void RunSlots();
    // The spin cycle itself, a frame-driven sequence on this component.
    eng::Coroutine RunSlotsAsync();
    // Rotates every reel to its drawn stop position; rotCallBack once, after the last reel stopped.
    void RotateSlots(std::function<void()> rotCallBack);
    void SetInputActivity(bool activity);
    void SetAutoPlay(bool autoPlay) { auto_ = autoPlay; }
    void SetForegroundBlur(bool enable, bool animate);
    // Puts the machine's visuals back to their start state.
    void ReStartSettings();

    // What the spin's and the win show's times are multiplied by: turboFactor in turbo, else 1.
    float TimeFactor() const;

    // The machine as its spins are evaluated and shown; built when the scene starts.
    const MachineModel& Model() const { return model_; }

    // Plays `model` from the next spin on: the reels' strips, the pay table (`payTable` as the
    // pay-table window lists it, `model.payTableFull` as spins are paid) and the features. The
    // symbols, the reels and the lines stay the scene's. While a spin is in progress (its record
    // refers to the old strips) it waits for the spin's end; true when applied at once.
    bool ReplaceMachine(MachineModel model, std::vector<PayLine> payTable);

    // The banner of a free-spin round starting (with its spins), or its total when it ends.
    void ShowRound(bool started, bool over, int spins, int64_t total);

    // The most recent spin's record; empty before the first spin ends.
    const SpinResult& LastSpin() const { return lastSpin_; }

    // True for a special symbol whose major flag is set.
    bool IsMajorSymbol(int symbolID) const;

private:
    void PublishSpin();
    // Shows a refusal to spin and leaves auto-spin.
    // offerShop: a box that offers the shop instead, when the top-up can be taken there.
    void ShowMessage(const std::string& message, bool offerShop = false);
    // What a spin of `record` wins, by this machine's rules.
    SpinResult Evaluate(const PendingSpin& record) const;
    // Why a stored record cannot be a spin of this machine; empty when it can.
    std::string RecordMisfit(const PendingSpin& record) const;
    // Credits what an interrupted spin of this machine left uncredited, once.
    void SettleInterruptedSpin();

    // A replacement waiting for the spin in progress to end.
    struct Replacement {
        MachineModel model;
        std::vector<PayLine> payTable;
    };
    void ApplyReplacement();

    // The one machine object of the running scene: the evaluation, the stored-record checks and
    // the win controller read it in place, so a model put here plays from the next spin (the
    // reels turn their own copies of the strips).
    MachineModel model_;
    std::optional<Replacement> replacement_;
    SpinResult lastSpin_;
    SpinResult spinOutcome_;            // the spin in progress, as evaluated when its bet was taken
    eng::WaitForSeconds wait0_2{0.2f};  // reused by every cycle's polling
};

}  // namespace Sorvo
