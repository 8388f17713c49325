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
class Pcg32 : public RandomSource {
public:
    static constexpr uint64_t kDefaultStream = 721347520444481703ull;

    explicit Pcg32(uint64_t seed = 0, uint64_t stream = kDefaultStream) { Seed(seed, stream); }
    void Seed(uint64_t seed, uint64_t stream = kDefaultStream);
    uint32_t NextU32() override;

private:
    uint64_t state_ = 0;
    uint64_t increment_ = 1;
};

namespace Random {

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
