#pragma once
// Coin arithmetic on int that stops at the ends of the int range instead of wrapping: a balance
// past the largest int would otherwise turn negative and then be clamped to 0.
#include <cstdint>
#include <limits>

namespace Sorvo {

inline int SaturateToInt(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

inline int SaturatingAdd(int a, int64_t b) {
    // Both fit in 64 bits with room to spare, as long as b stays within the int range's reach.
    if (b > std::numeric_limits<int>::max()) b = std::numeric_limits<int>::max();
    if (b < std::numeric_limits<int>::min()) b = std::numeric_limits<int>::min();
    return SaturateToInt(static_cast<int64_t>(a) + b);
}

inline int SaturatingMul(int a, int b) {
    return SaturateToInt(static_cast<int64_t>(a) * static_cast<int64_t>(b));
}

}  // namespace Sorvo
