#pragma once

namespace Sorvo {

enum class WinShowType : int { JumpSymbols = 0, Zoom = 1, LightFlashing = 2 };
constexpr int EnumValueCount(WinShowType) {
    return 3;
}  // content outside is rejected

}  // namespace Sorvo
