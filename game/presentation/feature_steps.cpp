// What a spin's features do to the reels on screen once they stop, before the reels are checked
// against the evaluation and the wins are shown. A feature that changes what the reels show adds
// its step here.
#include "game/core/machine_model.h"
#include "game/core/reel_tile.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/win_controller.h"

namespace Sorvo {

namespace {

// Every reel a wild landed on shows wilds in all its rows, each new one with a short zoom.
void FillExpandedReels(const WinController& wc, const SpinResult& spin) {
    const int wild = wc.machine->wild;
    if (wild < 0 || !wc.slotIcons || static_cast<size_t>(wild) >= wc.slotIcons->size()) return;
    for (const int reel : spin.expandedReels)
        for (int row = 0; row < MachineModel::kRows; ++row)
            if (ReelTile* tile = wc.TileAt({reel, row}); tile && tile->iconID != wild) {
                tile->SetIcon((*wc.slotIcons)[static_cast<size_t>(wild)], wild);
                tile->WinZoom(nullptr, 0.05f * static_cast<float>(row), 1);
            }
}

}  // namespace

void WinController::ShowFeatureSteps(const SpinResult& spin) {
    FillExpandedReels(*this, spin);
}

}  // namespace Sorvo
