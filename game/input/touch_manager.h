#pragma once
// The front door through which the spin cycle switches touch input on and off.
namespace Sorvo {

class TouchManager {
public:
    static bool IsTouched();
    static void SetTouchActivity(bool activity);
    // True only when the platform reports a handheld device (not a desktop, console or unknown).
    static bool IsMobileDevice();
};

}  // namespace Sorvo
