/*
 * Waits delay seconds in a coroutine, then presses spin on the live SlotController; without one
 * the press is skipped.
 */
#include "game/core/intro_spin.h"

#include "engine/content/registry.h"
#include "game/core/slot_controller.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::IntroSpin)

void IntroSpin::Start() {
    StartCoroutine(SpinLater());
}

eng::Coroutine IntroSpin::SpinLater() {
    co_await eng::WaitForSeconds{delay};
    if (SlotController* controller = SlotController::Instance.Get()) controller->SpinPress();
}

}  // namespace Sorvo
