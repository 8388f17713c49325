/*
 * Sets up the outcome generator from one seed and makes the Mersenne Twister's draw of stops.
 */
#include "game/core/rng.h"

namespace Sorvo {

RNG::RNG(RNGType type, std::vector<ReelData> reels)
    : RNG(type, std::move(reels), eng::Random::SeedValue()) {}

// randSymb is declared before reelsData, so it is sized before reels is moved from.
RNG::RNG(RNGType type, std::vector<ReelData> reels, uint64_t seed)
    : randSymb(reels.size(), 0),
      rngType(type),
      reelsData(std::move(reels)),
      engineStream(seed, kOutcomeStream) {
    if (rngType == RNGType::MersenneTwister) {
        randomMT = std::make_unique<RandomMT>();
        randomMT->SeedMT(seed);  // the fixed default seed would deal every run the same spins
    }
}

void RNG::MersenneTwisterDraw() {
    // RandomRange includes both ends, so a strip of 30 draws 0 to 29; a strip must not be empty,
    // as the range's divisor would be 0.
    for (size_t i = 0; i < reelsData.size(); ++i)
        randSymb[i] = randomMT->RandomRange(0, reelsData[i].Length() - 1);
}

}  // namespace Sorvo
