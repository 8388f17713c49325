#pragma once
// Settings for a whole UI subtree: its alpha (multiplied into every graphic below), whether its
// controls are usable, and whether its graphics catch the pointer. Window transitions fade panels
// through it. Groups nest: alphas multiply and both flags must hold all the way up, unless a group
// ignores the groups above it.
#include "engine/core/object.h"

namespace eng {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    template <class F>
    void Fields(F& f) {
        f("alpha", alpha);
        f("interactable", interactable);
        f("blocksRaycasts", blocksRaycasts);
        f("ignoreParentGroups", ignoreParentGroups);
    }
};

// What the enabled groups on an object and its parents say for it.
float GroupAlpha(const GameObject& g);
bool GroupsInteractable(const GameObject& g);
bool GroupsBlockRaycasts(const GameObject& g);

}  // namespace eng
