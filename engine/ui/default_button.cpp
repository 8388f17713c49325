/*
 * Registers enabled markers in the world's EnabledStack and picks the newest active one for the
 * space key.
 */
#include "engine/ui/default_button.h"

#include "engine/content/registry.h"
#include "engine/ui/enabled_stack.h"
#include "engine/ui/key_focus.h"

namespace eng {

SORVO_COMPONENT(eng::DefaultButton)

void DefaultButton::OnEnable() {
    EnabledStack<DefaultButton>::Push(*this);
}

void DefaultButton::OnDisable() {
    EnabledStack<DefaultButton>::Remove(*this);
}

GameObject* DefaultButton::Current(World& world) {
    const GameObject* focus = KeyFocus::Current(world);  // the same for every candidate
    // A marker outside the focused object is passed over however new it is, so an older one inside
    // can win.
    DefaultButton* d = EnabledStack<DefaultButton>::Top(world, [&](const DefaultButton& b) {
        return !focus || b.gameObject().transform().IsChildOf(&focus->transform());
    });
    return d ? &d->gameObject() : nullptr;
}

}  // namespace eng
