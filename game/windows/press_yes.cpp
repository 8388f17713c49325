/*
 * Goes through the world's message boxes and presses yes on those still unanswered.
 */
#include "game/windows/press_yes.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "game/windows/warning_mess_controller.h"

namespace Sorvo {

int PressYesOnOpenMessages(eng::World& world) {
    int left = 0;
    for (WarningMessController* box : world.FindObjectsOfType<WarningMessController>()) {
        eng::Button* yes = box->yesButton.Get();
        // A box whose yes button is missing or inactive is skipped and not counted.
        if (!yes || !yes->gameObject().activeInHierarchy()) continue;
        ++left;
        if (box->Answer() == MessageAnswer::None) yes->Press();
    }
    return left;
}

}  // namespace Sorvo
