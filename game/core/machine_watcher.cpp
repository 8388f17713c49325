/*
 * Watches the current machine's file and swaps a good save into the running scene. A due Update
 * first lets Follow bind to a changed SlotController, which sets ref_, copyFrom_ and file_; only
 * then can a reported change reach Reload. Reload brings the authored save over the baked file,
 * has LoadReplacement build a trial machine in a world of its own, and passes the resulting model
 * and pay table to the controller. A reason returned by either step ends the reload before the
 * running machine is touched.
 */
#include "game/core/machine_watcher.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/content/assets.h"
#include "engine/content/content_error.h"
#include "engine/content/content_loader.h"
#include "engine/content/registry.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "game/common/instance.h"
#include "game/core/machine_builder.h"
#include "game/core/machine_check.h"
#include "game/core/pay_line_view.h"
#include "game/core/slot_controller.h"
#include "game/core/spin_outcome.h"
#include "game/windows/gui_controller.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::MachineWatcher)

namespace {

// What of the new machine the running scene cannot take; empty when it takes all of it.
std::string Misfit(const MachineModel& now, const MachineModel& model) {
    std::string what;
    // The first difference ends the chain, so only one is named: a 3-reel file over a running
    // 5-reel machine gives "3 reels instead of 5", whatever else differs.
    if (model.Reels() != now.Reels())
        what = std::to_string(model.Reels()) + " reels instead of " + std::to_string(now.Reels());
    else if (model.symbolNames != now.symbolNames)
        what = "other symbols";
    else if (model.lineRows != now.lineRows)
        what = "other pay lines";
    else if (model.wild != now.wild || model.scatter != now.scatter)
        what = "another wild or scatter";
    else if (model.features.ways != now.features.ways)
        what = model.features.ways ? "ways to win instead of lines" : "lines instead of ways";
    else if (model.features.freeSpinRound != now.features.freeSpinRound)
        what = "another free-spin round";
    if (what.empty()) return {};
    return "it has " + what +
           ", which the machine takes only when it opens: open it again from the lobby";
}

}  // namespace

// The model is filled before Misfit judges it, so after a non-empty result it may hold the refused
// machine and must be dropped; payTable is written only on success.
std::string LoadReplacement(const std::string& ref, const SlotController& live, MachineModel& model,
                            std::vector<PayLine>& payTable) {
    // The machine is built apart, as its scene builds it, and never woken: the running one stays
    // the only controller. The world current before is current again afterwards.
    std::optional<eng::World::CurrentScope> keepCurrent;
    if (eng::World* outer = eng::World::Current()) keepCurrent.emplace(*outer);
    // Declared after keepCurrent, so it is destroyed first and the scope that restores the outer
    // world ends last.
    eng::World scratch;
    eng::GameObject& root = scratch.CreateStagedObject("Machine");
    SlotController& sc = root.AddComponent<SlotController>();
    try {
        MachineBuilder::Build(eng::ContentLoader::ParseFile(ref), ref, root, sc);
        CheckMachine(sc);
        std::vector<PayLineView*> lines;
        for (PayLineView* line : root.GetComponentsInChildren<PayLineView>(true))
            lines.push_back(line);
        std::vector<std::vector<int>> lineRows = LineRows(sc.slotGroupsBeh, lines);
        // The row count is needed here, before the rows are moved into the model.
        CheckMachineLimits(sc, lineRows.size());
        model = MachineModel::FromController(sc, std::move(lineRows));
    } catch (const eng::ContentError& e) {
        return e.what();
    }
    if (std::string why = Misfit(live.Model(), model); !why.empty()) return ref + ": " + why;
    // A copy, because sc goes away with scratch on return.
    payTable = sc.payTable;
    return {};
}

void MachineWatcher::Update() {
    const double now = eng::Time::timeAsDouble();
    if (now < nextPoll_) return;
    // Counted from this look, not from the planned one, so a long frame causes one late poll and
    // no burst of catch-up polls.
    nextPoll_ = now + pollSeconds;
    SlotController* controller = SlotController::Instance.Get();
    if (controller != watched_.Get()) Follow(controller);
    if (file_ && controller && file_->Poll(now)) Reload(*controller);
}

void MachineWatcher::Follow(SlotController* controller) {
    watched_ = controller;
    // The old machine's watcher goes before the early returns below; with file_ null, Update never
    // calls Reload.
    file_.reset();
    ref_.clear();
    lastError_.clear();
    if (!controller) return;
    const auto* builder = controller->gameObject().GetComponent<MachineBuilder>();
    if (!builder || builder->machine.empty()) {
        // Logged once per controller, since watched_ already holds it and Update will not call
        // Follow again.
        eng::LogWarning("this machine is not read from a machine file: there is nothing to watch");
        return;
    }
    ref_ = builder->machine;
    copyFrom_.clear();
    std::string path = eng::Assets::PathOf(ref_);
    // Joining an absolute ref to the folder would yield the ref itself, so only relative ones are
    // looked up there.
    if (!authoredDir.empty() && std::filesystem::path(ref_).is_relative()) {
        const std::filesystem::path authored = std::filesystem::path(authoredDir) / ref_;
        // With an error code, a missing folder or file does not throw: path stays the baked file
        // and copyFrom_ stays empty, which turns CopyAuthored into a no-op.
        std::error_code error;
        if (std::filesystem::is_regular_file(authored, error)) path = copyFrom_ = authored.string();
    }
    file_ = std::make_unique<eng::FileWatcher>(path, settleSeconds);
    eng::Log("Watching " + file_->path() + " for changes");
}

void MachineWatcher::Reload(SlotController& controller) {
    eng::Log("Machine file changed: " + file_->path());
    MachineModel model;
    std::vector<PayLine> payTable;
    // The copy comes first and stays even if the load then refuses the save, so a machine that
    // misfits this scene can still be taken when it is opened again.
    lastError_ = CopyAuthored();
    if (lastError_.empty()) lastError_ = LoadReplacement(ref_, controller, model, payTable);
    if (!lastError_.empty()) {
        eng::LogWarning("machine not reloaded, the old one plays on: " + lastError_);
        WithInstance<GuiController>([this](GuiController& gui) {
            // A close button: the box stays until the designer has read it.
            gui.ShowMessageWithCloseButton("MACHINE NOT RELOADED", lastError_, [] {});
        });
        return;
    }
    if (controller.ReplaceMachine(std::move(model), std::move(payTable)))
        eng::Log("Machine reloaded from " + file_->path());
    else
        eng::Log("Machine reloaded from " + file_->path() + "; it plays when this spin ends");
}

std::string MachineWatcher::CopyAuthored() const {
    if (copyFrom_.empty()) return {};
    const std::string baked = eng::Assets::PathOf(ref_);
    std::error_code error;
    std::filesystem::copy_file(copyFrom_, baked, std::filesystem::copy_options::overwrite_existing,
                               error);
    return error ? baked + ": cannot write (" + error.message() + ")" : std::string();
}

}  // namespace Sorvo
