/*
 * Press and release both go through Show, which assigns the pressed or the normal pair to the
 * label. Release assigns the configured normal pair; what the label had before the press is not
 * remembered. Font and material change together.
 */
#include "game/visuals/menu_button_transition.h"

#include "engine/content/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::MenuButtonTransition)

void MenuButtonTransition::Show(const std::shared_ptr<eng::Font>& font,
                                const std::shared_ptr<eng::Material>& material) {
    auto* button = gameObject().GetComponent<eng::Button>();
    if (!button || !button->interactable() || !buttonText) return;
    buttonText->font = font;
    buttonText->material = material;
}

void MenuButtonTransition::OnPointerDown(const eng::PointerEventData&) {
    Show(pressedFont, pressedFontMat);
}

void MenuButtonTransition::OnPointerUp(const eng::PointerEventData&) {
    Show(normalFont, normalFontMat);
}

}  // namespace Sorvo
