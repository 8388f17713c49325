#include "engine/ui/default_button.h"

#include <algorithm>
#include <vector>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/ui/key_focus.h"

namespace eng {

SORVO_COMPONENT(eng::DefaultButton)

namespace {
struct DefaultButtons {
    std::vector<Ref<DefaultButton>> enabled;  // in enable order
};
}  // namespace

void DefaultButton::OnEnable() {
    world().Service<DefaultButtons>().enabled.emplace_back(this);
}

void DefaultButton::OnDisable() {
    auto& e = world().Service<DefaultButtons>().enabled;
    e.erase(std::remove_if(e.begin(), e.end(),
                           [&](const Ref<DefaultButton>& r) { return !r || r.Get() == this; }),
            e.end());
}

GameObject* DefaultButton::Current(World& world) {
    auto& e = world.Service<DefaultButtons>().enabled;
    for (auto it = e.rbegin(); it != e.rend(); ++it)
        if (DefaultButton* d = it->Get();
            d && d->isActiveAndEnabled() && KeyFocus::Reaches(world, d->gameObject()))
            return &d->gameObject();
    return nullptr;
}

}  // namespace eng
