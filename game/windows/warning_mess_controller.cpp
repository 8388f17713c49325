/*
 * Records which button ended a message box, and fills in its texts and buttons. Each click handler
 * stores its answer and starts the popup's silent close; Escape goes through the same handlers. A
 * plain CloseWindow leaves the answer untouched.
 */
#include "game/windows/warning_mess_controller.h"

#include "engine/content/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/scene_event.h"
#include "engine/ui/text.h"

SORVO_COMPONENT(Sorvo::WarningMessController)
SORVO_METHOD(Sorvo::WarningMessController, Yes_Click)
SORVO_METHOD(Sorvo::WarningMessController, Cancel_Click)
SORVO_METHOD(Sorvo::WarningMessController, No_Click)

namespace Sorvo {

void WarningMessController::Yes_Click() {
    // Stored before closing: without a fader, the close delegate runs inside CloseWindow and may
    // read the answer there.
    answer = MessageAnswer::Yes;
    CloseWindow();
}

void WarningMessController::Cancel_Click() {
    answer = MessageAnswer::Cancel;
    CloseWindow();
}

void WarningMessController::No_Click() {
    answer = MessageAnswer::No;
    CloseWindow();
}

void WarningMessController::OnCancel() {
    // While the box fades out, Escape must not replace a given answer, such as Yes with Cancel.
    if (IsClosing()) return;
    // A button that is absent or switched off by SetMessage is passed over: with cancel hidden and
    // the other two shown, Escape answers No.
    auto shown = [](const eng::Ref<eng::Button>& b) { return b && b->gameObject().activeSelf(); };
    if (shown(cancelButton))
        Cancel_Click();
    else if (shown(noButton))
        No_Click();
    else if (shown(yesButton))
        Yes_Click();
    else
        CloseWindow();
}

std::string WarningMessController::Caption() const {
    return caption ? caption->text : std::string();
}

void WarningMessController::SetCaption(const std::string& text) {
    if (eng::Text* t = caption.Get()) t->text = text;
}

std::string WarningMessController::Message() const {
    return message ? message->text : std::string();
}

void WarningMessController::SetMessage(const std::string& text) {
    if (eng::Text* t = message.Get()) t->text = text;
}

// The flags run yes, cancel, no, unlike the button fields (yes, no, cancel): true, false, true
// shows yes and no. A flag for an absent button has no effect.
void WarningMessController::SetMessage(const std::string& captionText,
                                       const std::string& messageText, bool yesButtonActive,
                                       bool cancelButtonActive, bool noButtonActive) {
    SetCaption(captionText);
    SetMessage(messageText);
    auto show = [](const eng::Ref<eng::Button>& button, bool active) {
        if (eng::Button* b = button.Get()) b->gameObject().SetActive(active);
    };
    show(yesButton, yesButtonActive);
    show(cancelButton, cancelButtonActive);
    show(noButton, noButtonActive);
}

}  // namespace Sorvo
