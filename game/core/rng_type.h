#pragma once

namespace Sorvo {

// Which generator draws the stop positions of a machine.
enum class RNGType : int { Engine = 0, MersenneTwister = 1 };
constexpr int EnumValueCount(RNGType) {
    return 2;
}  // content outside is rejected

}  // namespace Sorvo
