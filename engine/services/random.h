#pragma once
// The random service. Everything in the engine and the game draws through Random, so a seed makes a
// run repeatable and a test can install a scripted source.
#include <cstdint>

namespace eng {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual uint32_t NextU32() = 0;  // uniform over all 2^32 values
};

// PCG32 (XSH RR): 64-bit state, small, fast and statistically strong; each stream is an
// independent sequence for the same seed.
// final and defined here, so a draw from a Pcg32 known as such is inlined, not a virtual call.
class Pcg32 final : public RandomSource {
public:
    static constexpr uint64_t kDefaultStream = 721347520444481703ull;

    explicit Pcg32(uint64_t seed = 0, uint64_t stream = kDefaultStream) { Seed(seed, stream); }
    void Seed(uint64_t seed, uint64_t stream = kDefaultStream);
    uint32_t NextU32() override {
        const uint64_t old = state_;
        state_ = old * 6364136223846793005ull + increment_;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rotation = static_cast<uint32_t>(old >> 59u);
        return (xorshifted >> rotation) | (xorshifted << ((0u - rotation) & 31u));
    }

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 1;
};

namespace Random {

// Uniform in [0, span) without modulo bias: multiply-shift, rejecting the few low products that
// would make some results more likely (Lemire's method). A template so that a concrete source's
// draws inline.
template <class Source>
uint32_t Below(Source& source, uint32_t span) {
    uint64_t product = uint64_t{source.NextU32()} * span;
    auto low = static_cast<uint32_t>(product);
    if (low < span) {
        const uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = uint64_t{source.NextU32()} * span;
            low = static_cast<uint32_t>(product);
        }
    }
    return static_cast<uint32_t>(product >> 32u);
}

// Range(source, a, b) for a concrete source, inlined: the same draws.
template <class Source>
int RangeOf(Source& source, int a, int b) {
    if (a >= b) return a;
    const auto span = static_cast<uint32_t>(int64_t{b} - int64_t{a});
    return static_cast<int>(int64_t{a} + Below(source, span));
}

int Range(int a, int b);                        // uniform in [a, b); a when a >= b
int Range(RandomSource& source, int a, int b);  // the same draw from a stream of its own
float Value();                                  // uniform in [0, 1], both ends included
float Range(float a, float b);                  // uniform between a and b, both ends included
void Seed(uint64_t seed);  // reseeds the built-in generator (seed 0 until the app seeds it)
uint64_t SeedValue();      // the seed last given to Seed, from which own streams are seeded
void SetSource(RandomSource* source);  // not owned; nullptr restores the built-in generator
RandomSource& Source();

}  // namespace Random
}  // namespace eng
