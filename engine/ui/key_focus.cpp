#include "engine/ui/key_focus.h"

#include <algorithm>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/world.h"

namespace eng {

SORVO_COMPONENT(eng::KeyFocus)

namespace {
struct KeyFocusStack {
    std::vector<Ref<KeyFocus>> enabled;  // in enable order
};
}  // namespace

void KeyFocus::OnEnable() {
    world().Service<KeyFocusStack>().enabled.emplace_back(this);
}

void KeyFocus::OnDisable() {
    auto& e = world().Service<KeyFocusStack>().enabled;
    e.erase(std::remove_if(e.begin(), e.end(),
                           [&](const Ref<KeyFocus>& r) { return !r || r.Get() == this; }),
            e.end());
}

GameObject* KeyFocus::Current(World& world) {
    auto& e = world.Service<KeyFocusStack>().enabled;
    for (auto it = e.rbegin(); it != e.rend(); ++it)
        if (KeyFocus* f = it->Get(); f && f->isActiveAndEnabled()) return &f->gameObject();
    return nullptr;
}

bool KeyFocus::Reaches(World& world, const GameObject& target) {
    const GameObject* focus = Current(world);
    return !focus || target.transform().IsChildOf(&focus->transform());
}

}  // namespace eng
