/*
 * Turns pointer events into spin presses and mode changes. A press in Single mode starts
 * CheckAuto, which watches up and downTime until the press ends or has lasted long enough. Mode
 * changes go through SetSpinType, which tells the delegate and redraws the label.
 */
#include "game/screens/start_button_behavior.h"

#include "engine/content/registry.h"
#include "engine/core/time.h"
#include "engine/ui/text.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::StartButtonBehavior)

void StartButtonBehavior::SetSpinType(SpinTypes type) {
    spinType = type;
    if (ChangeStateDelegate) ChangeStateDelegate(type == SpinTypes::Auto);
    SetButtonText();
}

void StartButtonBehavior::OnPointerDown(const eng::PointerEventData&) {
    up = false;
    // Returning here keeps the press that ends auto-spin from starting a new hold check.
    if (spinType == SpinTypes::Auto) {
        SetSpinType(SpinTypes::Single);
        return;
    }
    downTime = eng::Time::time();
    StartCoroutine(CheckAuto());
}

void StartButtonBehavior::OnPointerUp(const eng::PointerEventData&) {
    up = true;
    if (ClickDelegate) ClickDelegate();
}

void StartButtonBehavior::OnPointerExit(const eng::PointerEventData&) {
    up = true;
}

eng::Coroutine StartButtonBehavior::CheckAuto() {
    const float pressedAt = downTime;
    // downTime tells presses apart: after a release and a new press between two checks, up is
    // false again, but the changed time ends the older check.
    while (!up && downTime == pressedAt) {
        if (eng::Time::time() - downTime > kHoldTime) {
            SetSpinType(SpinTypes::Auto);
            co_return;
        }
        co_await eng::EndOfFrame{};
    }
}

void StartButtonBehavior::SetButtonText() {
    if (autoText) autoText->text = spinType != SpinTypes::Single ? "Auto" : "Hold to AutoSpin";
}

}  // namespace Sorvo
