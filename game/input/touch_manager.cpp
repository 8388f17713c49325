/*
 * Forwards to static state of TouchPad, so the switch and the touched flag hold for all pads at
 * once.
 */
#include "game/input/touch_manager.h"

#include "engine/platform/device.h"
#include "game/input/touch_pad.h"

namespace Sorvo {

bool TouchManager::IsTouched() {
    return TouchPad::IsTouched();
}

void TouchManager::SetTouchActivity(bool activity) {
    TouchPad::SetTouchActivity(activity);
}

bool TouchManager::IsMobileDevice() {
    return eng::CurrentDeviceType() == eng::DeviceType::Handheld;
}

}  // namespace Sorvo
