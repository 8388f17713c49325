#pragma once

namespace Sorvo {

enum class WinShowType : int { JumpSymbols = 0, Zoom = 1, LightFlashing = 2 };

}  // namespace Sorvo
