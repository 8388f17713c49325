#include "engine/services/random.h"

#include <algorithm>

namespace eng {

void Pcg32::Seed(uint64_t seed, uint64_t stream) {
    state_ = 0;
    increment_ = (stream << 1u) | 1u;
    NextU32();
    state_ += seed;
    NextU32();
}

uint32_t Pcg32::NextU32() {
    const uint64_t old = state_;
    state_ = old * 6364136223846793005ull + increment_;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<uint32_t>(old >> 59u);
    return (xorshifted >> rotation) | (xorshifted << ((0u - rotation) & 31u));
}

namespace {

Pcg32 g_builtin;
RandomSource* g_source = &g_builtin;
uint64_t g_seed = 0;

// Uniform in [0, span) without modulo bias: multiply-shift, rejecting the few low products that
// would make some results more likely (Lemire's method).
uint32_t Below(RandomSource& source, uint32_t span) {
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

}  // namespace

namespace Random {

int Range(int a, int b) {
    return Range(*g_source, a, b);
}

int Range(RandomSource& source, int a, int b) {
    if (a >= b) return a;
    const auto span = static_cast<uint32_t>(int64_t{b} - int64_t{a});
    return static_cast<int>(int64_t{a} + Below(source, span));
}

float Value() {
    // 24 bits fill a float's mantissa exactly; dividing by 2^24 - 1 makes 1 reachable.
    constexpr float kMax = 16777215.0f;
    return static_cast<float>(g_source->NextU32() >> 8u) / kMax;
}

float Range(float a, float b) {
    const float value = a + (b - a) * Value();
    // Rounding in a + (b - a) * t may step one ulp past an end; the ends are part of the range.
    return std::clamp(value, std::min(a, b), std::max(a, b));
}

void Seed(uint64_t seed) {
    g_seed = seed;
    g_builtin.Seed(seed);
}

uint64_t SeedValue() {
    return g_seed;
}

void SetSource(RandomSource* source) {
    g_source = source ? source : &g_builtin;
}

RandomSource& Source() {
    return *g_source;
}

}  // namespace Random
}  // namespace eng
