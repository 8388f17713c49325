#pragma once
// The outcome generator: one stop position per reel, uniform over that reel's strip. Symbol odds
// come only from how often a symbol stands on a strip; stop positions are never weighted.
// Outcomes come from a stream of their own, seeded from the run's seed, never shared with cosmetic
// randomness (lamps, effects, timing spreads): the same seed gives the same stops whatever is on
// screen, and design tools replay a machine's spins from its seed alone.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/services/random.h"
#include "game/core/random_mt.h"
#include "game/core/reel_data.h"
#include "game/core/rng_type.h"

namespace Sorvo {

class RNG {
public:
    // The engine generator's stream of outcomes; cosmetic draws use the engine's default stream.
    static constexpr uint64_t kOutcomeStream = 0x5EED0F5107ull;

    // Seeded from the run's seed (eng::Random::SeedValue).
    RNG(RNGType rngType, std::vector<ReelData> reelsData);
    RNG(RNGType rngType, std::vector<ReelData> reelsData, uint64_t seed);
    // One stream of outcomes: a copy would deal the same spins twice.
    RNG(const RNG&) = delete;
    RNG& operator=(const RNG&) = delete;

    // Renews the draw: the next read of the stops takes a fresh stop for every reel. The stream
    // moves on once per read, not once per frame, so the stops of the n-th spin depend on the seed
    // and n only, never on how many frames passed between spins.
    // Inline, and the draw chosen by a plain test: tools draw hundreds of millions of spins.
    void Update() { fresh_ = false; }
    const std::vector<int>& GetRandSymbols() {
        if (!fresh_) {
            if (rngType == RNGType::MersenneTwister)
                MersenneTwisterDraw();
            else
                EngineDraw();
            fresh_ = true;
        }
        return randSymb;
    }

    // The engine generator's draw of one spin, a stop on each of `reels` reels of the given
    // lengths, as GetRandSymbols makes it: for tools that keep the lengths at hand.
    static void EngineDraw(eng::Pcg32& stream, const int* lengths, int* stops, size_t reels) {
        for (size_t i = 0; i < reels; ++i) stops[i] = eng::Random::RangeOf(stream, 0, lengths[i]);
    }

    std::vector<int> randSymb;
    RNGType rngType;
    std::vector<ReelData> reelsData;
    std::unique_ptr<RandomMT> randomMT;  // only for RNGType::MersenneTwister
    eng::Pcg32 engineStream;             // only for RNGType::Engine

private:
    void EngineDraw() {
        for (size_t i = 0; i < reelsData.size(); ++i) {
            const int length = reelsData[i].Length();
            EngineDraw(engineStream, &length, &randSymb[i], 1);
        }
    }
    void MersenneTwisterDraw();

    bool fresh_ = false;  // randSymb holds the draw of the current Update
};

}  // namespace Sorvo
