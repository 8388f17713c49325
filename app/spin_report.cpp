/*
 * Listens to the machine's spinEvaluated event for as long as the report lives, printing and
 * totalling each result.
 */
#include "app/spin_report.h"

#include <cstdio>
#include <string>

#include "game/core/slot_controller.h"

namespace app {

SpinReport::SpinReport(eng::World&) : controller_(Sorvo::SlotController::Instance) {
    // Without a machine nothing is subscribed, and PrintSummary stays silent too.
    if (!controller_) return;
    listener_ = controller_->spinEvaluated.Add([this](const Sorvo::SpinResult& r) {
        ++spins_;
        coins_ += r.lineCoins;
        std::string stops;
        for (int s : r.stops) stops += " " + std::to_string(s);
        std::printf("spin %llu: stops%s, %zu line wins, %lld coins%s\n",
                    static_cast<unsigned long long>(r.spin), stops.c_str(), r.lineWins.size(),
                    static_cast<long long>(r.lineCoins), r.scatterWin ? ", scatter win" : "");
    });
}

SpinReport::~SpinReport() {
    // The handler captures this, so it must be removed here, or a later spin would write to
    // destroyed counters.
    if (controller_ && listener_) controller_->spinEvaluated.Remove(listener_);
}

void SpinReport::PrintSummary() const {
    if (!controller_) return;
    std::printf("spins: %lld, line coins won: %lld\n", spins_, coins_);
}

}  // namespace app
