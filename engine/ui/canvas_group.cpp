#include "engine/ui/canvas_group.h"

#include "engine/content/registry.h"

namespace eng {

SORVO_COMPONENT(eng::CanvasGroup)

namespace {
// Visits the enabled groups from the object upwards until one ignores its parents; stops early
// when visit returns false.
template <class F>
void ForGroups(const GameObject& g, F&& visit) {
    for (const Transform* t = &g.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* c : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!c->enabled()) continue;
            if (!visit(*c)) return;
            stop |= c->ignoreParentGroups;
        }
        if (stop) return;
    }
}
}  // namespace

float GroupAlpha(const GameObject& g) {
    float a = 1;
    ForGroups(g, [&](const CanvasGroup& c) {
        a *= c.alpha;
        return true;
    });
    return a;
}

bool GroupsInteractable(const GameObject& g) {
    bool ok = true;
    ForGroups(g, [&](const CanvasGroup& c) { return ok = c.interactable; });
    return ok;
}

bool GroupsBlockRaycasts(const GameObject& g) {
    bool ok = true;
    ForGroups(g, [&](const CanvasGroup& c) { return ok = c.blocksRaycasts; });
    return ok;
}

}  // namespace eng
