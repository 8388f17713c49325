#pragma once
// Sending an event to the components of an object that implement its interface:
//     ExecuteEvents::Execute<IPointerDownHandler>(obj, [&](IPointerDownHandler& h) {
//     h.OnPointerDown(d); });
// Execute calls every active and enabled implementing component of the object itself;
// ExecuteHierarchy bubbles: it calls those of the first object, from the given one up through its
// parents, that has any.
#include <vector>

#include "engine/core/object.h"

namespace eng::ExecuteEvents {

template <class Handler>
bool CanHandle(const GameObject& g) {
    for (Handler* h : g.GetComponents<Handler>()) {
        auto* c = dynamic_cast<Component*>(h);
        if (c && c->isActiveAndEnabled()) return true;
    }
    return false;
}

// Returns whether some component handled the event.
template <class Handler, class Fn>
bool Execute(GameObject* target, Fn&& fn) {
    if (!target) return false;
    // By reference: a handler may destroy its own or another handler's component.
    std::vector<Ref<Component>> receivers;
    for (Handler* h : target->GetComponents<Handler>())
        if (auto* c = dynamic_cast<Component*>(h); c && c->isActiveAndEnabled())
            receivers.emplace_back(c);
    bool handled = false;
    for (const Ref<Component>& r : receivers) {
        Component* c = r.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<Handler*>(c)) {
            fn(*h);
            handled = true;
        }
    }
    return handled;
}

// The first object, from root up through its parents, with an active handler; nullptr if none.
template <class Handler>
GameObject* GetEventHandler(GameObject* root) {
    for (Transform* t = root ? &root->transform() : nullptr; t; t = t->parent())
        if (CanHandle<Handler>(t->gameObject())) return &t->gameObject();
    return nullptr;
}

// Returns the object that handled the event, or nullptr.
template <class Handler, class Fn>
GameObject* ExecuteHierarchy(GameObject* root, Fn&& fn) {
    GameObject* g = GetEventHandler<Handler>(root);
    if (g) Execute<Handler>(g, fn);
    return g;
}

}  // namespace eng::ExecuteEvents
