/*
 * Keeps enabled markers in the world's EnabledStack; the newest active one is the focus, and
 * Reaches tests targets against it.
 */
#include "engine/ui/key_focus.h"

#include "engine/content/registry.h"
#include "engine/ui/enabled_stack.h"

namespace eng {

SORVO_COMPONENT(eng::KeyFocus)

void KeyFocus::OnEnable() {
    EnabledStack<KeyFocus>::Push(*this);
}

void KeyFocus::OnDisable() {
    EnabledStack<KeyFocus>::Remove(*this);
}

GameObject* KeyFocus::Current(World& world) {
    // Accepts every marker, so enable order alone decides among the active ones.
    KeyFocus* f = EnabledStack<KeyFocus>::Top(world, [](const KeyFocus&) { return true; });
    return f ? &f->gameObject() : nullptr;
}

bool KeyFocus::Reaches(World& world, const GameObject& target) {
    const GameObject* focus = Current(world);
    return !focus || target.transform().IsChildOf(&focus->transform());
}

}  // namespace eng
