/*
 * Copies what decides a spin's outcome out of the scene's controller into a MachineModel, and
 * answers basic questions on it: the symbol in a cell, symbol shares and the price of a spin.
 * FromController takes the reels in order, so a reel index means the same in the model as in the
 * controller.
 */
#include "game/core/machine_model.h"

#include "engine/render/sprite.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/core/spin_outcome.h"

namespace Sorvo {

int MachineModel::Cell(size_t reel, int stop, int row) const {
    // An unknown reel, or a position that StripPositionAt reports as negative, gives -1 instead of
    // a symbol id.
    if (reel >= strips.size()) return -1;
    const int p = StripPositionAt(stop, row, static_cast<int>(strips[reel].size()));
    return p >= 0 ? strips[reel][static_cast<size_t>(p)] : -1;
}

std::vector<float> StripShares(const std::vector<int>& strip, int symbolCount) {
    if (symbolCount <= 0) return {};
    std::vector<float> p(static_cast<size_t>(symbolCount), 0.0f);
    // Ids outside the symbol set are skipped but still count in the strip's length. The strip 0,
    // 0, 1, 2 with 3 symbols gives 0.5, 0.25, 0.25.
    for (int id : strip)
        if (id >= 0 && id < symbolCount) p[static_cast<size_t>(id)] += 1;
    for (float& v : p) v /= static_cast<float>(strip.size());
    return p;
}

std::vector<float> MachineModel::SymbolShares(size_t reel) const {
    return reel < strips.size() ? StripShares(strips[reel], symbolCount) : std::vector<float>();
}

int64_t MachineModel::TotalBet(int lineBet, size_t lines) const {
    // Widened before multiplying. Line bet 2 costs 40 over 20 lines, or 50 on a ways machine of
    // cost 25, whatever lines says.
    return static_cast<int64_t>(lineBet) *
           (features.ways ? features.waysCost : static_cast<int64_t>(lines));
}

MachineModel MachineModel::FromController(const SlotController& sc,
                                          std::vector<std::vector<int>> lineRows) {
    MachineModel m;
    // A missing reel becomes an empty strip, which keeps the later reels at their index.
    for (const auto& reel : sc.slotGroupsBeh)
        m.strips.push_back(reel ? reel->symbOrder : std::vector<int>());
    m.payTableFull = MakePayTableFull(sc.payTable, &sc);
    m.lineRows = std::move(lineRows);
    m.symbolCount = static_cast<int>(sc.slotIcons.size());
    for (size_t i = 0; i < sc.slotIcons.size(); ++i)
        m.symbolNames.push_back(sc.slotIcons[i].iconSprite ? sc.slotIcons[i].iconSprite->name
                                                           : std::to_string(i));
    const bool wildFeatures = sc.features.expandingWild || sc.features.wildMultiplier > 1;
    // Either wild feature needs the wild's id, even when useAsWildMajor is off.
    m.wild = sc.useAsWildMajor || wildFeatures ? sc.wild_id : -1;
    m.scatter = sc.useAsScatterMajor ? sc.scatter_id : -1;
    m.lineBetMultiplier = sc.useLineBetMultiplier;
    m.features = sc.features;
    return m;
}

}  // namespace Sorvo
