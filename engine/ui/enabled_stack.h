#pragma once
// The enabled components of one type in a world, in the order they were enabled: where the one
// enabled last wins (the key focus, the default button of the top window).
#include <algorithm>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/world.h"

namespace eng {

template <class T>
class EnabledStack {
public:
    static void Push(T& component) {
        component.world().template Service<EnabledStack>().enabled_.emplace_back(&component);
    }
    static void Remove(T& component) {
        auto& e = component.world().template Service<EnabledStack>().enabled_;
        e.erase(std::remove_if(e.begin(), e.end(),
                               [&](const Ref<T>& r) { return !r || r.Get() == &component; }),
                e.end());
    }
    // The one enabled last that is active and that `accept` takes, or nullptr.
    template <class Accept>
    static T* Top(World& world, Accept&& accept) {
        auto& e = world.template Service<EnabledStack>().enabled_;
        for (auto it = e.rbegin(); it != e.rend(); ++it)
            if (T* c = it->Get(); c && c->isActiveAndEnabled() && accept(*c)) return c;
        return nullptr;
    }

private:
    std::vector<Ref<T>> enabled_;  // in enable order
};

}  // namespace eng
