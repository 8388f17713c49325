#pragma once
// The message box: a caption, a message and up to three answers (yes, cancel, no). The answer
// given is read by whoever opened the box once it has closed.
#include <string>

#include "engine/core/object.h"
#include "game/windows/message_answer.h"
#include "game/windows/pop_ups_controller.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

namespace Sorvo {

class WarningMessController : public PopUpsController {
public:
    eng::Ref<eng::Text> caption;
    eng::Ref<eng::Text> message;
    eng::Ref<eng::Button> yesButton;
    eng::Ref<eng::Button> noButton;
    eng::Ref<eng::Button> cancelButton;
    MessageAnswer answer = MessageAnswer::None;

    template <class F>
    void Fields(F& f) {
        f("caption", caption);
        f("message", message);
        f("yesButton", yesButton);
        f("noButton", noButton);
        f("cancelButton", cancelButton);
    }

    MessageAnswer Answer() const { return answer; }
    void Yes_Click();
    void Cancel_Click();
    void No_Click();
    // Escape dismisses the box with its close answer, else its no; a box whose only answer is yes
    // (a reward) takes that, so that nothing is lost; a box without buttons just closes.
    void OnCancel() override;

    // An absent text reads as empty and ignores writes.
    std::string Caption() const;
    void SetCaption(const std::string& text);
    std::string Message() const;
    void SetMessage(const std::string& text);
    // Both texts, then each button shown or hidden by its flag.
    void SetMessage(const std::string& captionText, const std::string& messageText,
                    bool yesButtonActive, bool cancelButtonActive, bool noButtonActive);
};

}  // namespace Sorvo
