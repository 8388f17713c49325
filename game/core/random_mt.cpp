#include "game/core/random_mt.h"

#include <cstdlib>

namespace Sorvo {

RandomMT::RandomMT() {
    SeedMT(DEFAULT_SEED);
}

void RandomMT::SeedMT(uint64_t seed) {
    auto x = static_cast<uint32_t>(seed | 1u);
    for (int j = N; j >= 0; --j) {
        x *= 69069u;  // unsigned arithmetic wraps modulo 2^32
        state[j] = x;
    }
    next = N;  // the next output regenerates first
}

void RandomMT::ReloadMT() {
    // In place and in increasing k, so a wrapped index reads the word renewed earlier in this pass.
    for (int k = 0; k < N; ++k) {
        uint32_t following = state[(k + 1) % N];
        uint32_t y = mixBits(state[k], following);
        state[k] = state[(k + M) % N] ^ (y >> 1) ^ (loBit(following) ? K : 0u);
    }
    next = 0;
}

uint64_t RandomMT::RandomInt() {
    if (next >= N) ReloadMT();
    uint32_t y = state[next++];
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
}

int RandomMT::RandomRange(int lo, int hi) {
    auto v = static_cast<int32_t>(static_cast<uint32_t>(RandomInt()));
    // Remainder truncated toward zero, so it carries the sign of v; the absolute value folds it.
    int r = v % (hi - lo + 1);
    return std::abs(r) + lo;
}

}  // namespace Sorvo
