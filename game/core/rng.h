#pragma once
// The outcome generator: one stop position per reel, uniform over that reel's strip. Symbol odds
// come only from how often a symbol stands on a strip; stop positions are never weighted.
#include <functional>
#include <memory>
#include <vector>

#include "game/core/random_mt.h"
#include "game/core/reel_data.h"
#include "game/core/rng_type.h"

namespace Sorvo {

class RNG {
public:
    RNG(RNGType rngType, std::vector<ReelData> reelsData);
    // The bound draw refers to this object, so it stays where it was made.
    RNG(const RNG&) = delete;
    RNG& operator=(const RNG&) = delete;

    // Draws a new stop position for every reel.
    void Update();
    const std::vector<int>& GetRandSymbols() const { return randSymb; }

    std::vector<int> randSymb;
    RNGType rngType;
    std::function<void()> UpdateRNGAction;
    std::vector<ReelData> reelsData;
    std::unique_ptr<RandomMT> randomMT;  // only for RNGType::MersenneTwister

private:
    void EngineDraw();
    void MersenneTwisterDraw();
};

}  // namespace Sorvo
