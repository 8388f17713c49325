#pragma once
// The result of one pay line's win: the tiles that matched the entry's named cells (reel order) and
// what the entry awards. Made once per won line and never changed afterwards.
#include <utility>
#include <vector>

#include "engine/core/handle.h"

namespace Sorvo {

class ReelTile;

class WinData {
public:
    WinData(std::vector<eng::Ref<ReelTile>> symbols, int freeSpins, int pay)
        : symbols_(std::move(symbols)), freeSpins_(freeSpins), pay_(pay) {}

    const std::vector<eng::Ref<ReelTile>>& Symbols() const { return symbols_; }
    int FreeSpins() const { return freeSpins_; }
    int Pay() const { return pay_; }

private:
    std::vector<eng::Ref<ReelTile>> symbols_;
    int freeSpins_;
    int pay_;
};

}  // namespace Sorvo
