#pragma once
// Mersenne Twister MT19937 with the classic multiplicative seeding (x = x * 69069), kept as a
// machine's own generator so a machine can be run on a known, documented sequence.
#include <array>
#include <cstdint>

namespace Sorvo {

class RandomMT {
public:
    static constexpr int N = 624;
    static constexpr int M = 397;
    static constexpr uint32_t K = 0x9908B0DFu;        // matrix constant
    static constexpr uint64_t DEFAULT_SEED = 0x1105;  // 4357

    RandomMT();

    void SeedMT(uint64_t seed);
    // The next 32-bit output, widened.
    uint64_t RandomInt();
    // An int in [lo, hi], both ends included.
    int RandomRange(int lo, int hi);
    void ReloadMT();

    // Words 0..623 feed the recurrence; word 624 is written by seeding only.
    std::array<uint32_t, N + 1> state{};
    int next = N;

private:
    static uint32_t hiBit(uint32_t u) { return u & 0x80000000u; }
    static uint32_t loBit(uint32_t u) { return u & 1u; }
    static uint32_t loBits(uint32_t u) { return u & 0x7FFFFFFFu; }
    static uint32_t mixBits(uint32_t u, uint32_t v) { return hiBit(u) | loBits(v); }
};

}  // namespace Sorvo
