/*
 * Keeps the free-spin display in step with the ledger: each player change runs Refresh, which
 * compares the new values with the previous ones, and Update hides the total when its time is up.
 */
#include "game/screens/free_spin_round_view.h"

#include <string>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "game/common/instance.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::FreeSpinRoundView)

namespace {
int g_views = 0;
}

bool FreeSpinRoundView::Shown() {
    return g_views > 0;
}

void FreeSpinRoundView::Start() {
    ++g_views;
    started_ = true;
    player_.Listen([this](const PlayerChange&) { Refresh(); });
    Refresh();
}

void FreeSpinRoundView::OnDestroy() {
    // A view destroyed before its Start never raised the count, so it must not lower it.
    if (started_) --g_views;
    started_ = false;
    player_.Stop();
}

void FreeSpinRoundView::Update() {
    if (totalLeft_ <= 0) return;
    totalLeft_ -= world().deltaTime();
    if (totalLeft_ <= 0 && Total) Total->SetActive(false);
}

void FreeSpinRoundView::Refresh() {
    SlotPlayer* p = SlotPlayer::Instance.Get();
    if (!p) return;
    const Ledger::Values v = p->ledger().Read();
    const bool running = v.roundSpins > 0 || v.roundTotal > 0;
    // A drop from 7 to 6 counts as one spin played; a rise counts none.
    if (v.roundSpins < lastLeft_) ++played_;
    if (!running && lastTotal_ > 0) {
        // The round is over: its total, for a moment.
        if (Sum) Sum->text = std::to_string(lastTotal_);
        if (Spins) Spins->text = std::to_string(played_) + " FREE SPINS";
        if (Total) Total->SetActive(true);
        totalLeft_ = totalSeconds;
        played_ = 0;
    }
    if (Banner && Banner->activeSelf() != running) Banner->SetActive(running);
    if (Count) Count->text = std::to_string(v.roundSpins) + " LEFT";
    // Stored last, because the comparisons above need the previous values.
    lastLeft_ = v.roundSpins;
    lastTotal_ = v.roundTotal;
}

}  // namespace Sorvo
