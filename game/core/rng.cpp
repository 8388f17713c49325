#include "game/core/rng.h"

#include "engine/services/random.h"

namespace Sorvo {

RNG::RNG(RNGType type, std::vector<ReelData> reels)
    : randSymb(reels.size(), 0), rngType(type), reelsData(std::move(reels)) {
    if (rngType == RNGType::MersenneTwister) {
        randomMT = std::make_unique<RandomMT>();
        UpdateRNGAction = [this] { MersenneTwisterDraw(); };
    } else {
        UpdateRNGAction = [this] { EngineDraw(); };
    }
}

void RNG::Update() {
    UpdateRNGAction();
}

void RNG::EngineDraw() {
    for (size_t i = 0; i < reelsData.size(); ++i)
        randSymb[i] = eng::Random::Range(0, reelsData[i].Length());
}

void RNG::MersenneTwisterDraw() {
    for (size_t i = 0; i < reelsData.size(); ++i)
        randSymb[i] = randomMT->RandomRange(0, reelsData[i].Length() - 1);
}

}  // namespace Sorvo
