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

namespace {

Pcg32 g_builtin;
RandomSource* g_source = &g_builtin;
uint64_t g_seed = 0;

}  // namespace

namespace Random {

int Range(int a, int b) {
    return Range(*g_source, a, b);
}

int Range(RandomSource& source, int a, int b) {
    return RangeOf(source, a, b);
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
