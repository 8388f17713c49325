#pragma once
// Marks an object that holds the keyboard while it is active: a popup window over a screen. The
// most recently enabled active marker has the focus, and keys reach only what lies on or below it:
// space presses a DefaultButton inside it (none, when it carries none; never the screen's behind),
// and Escape or Back is sent to it as a cancel (ICancelHandler) instead of quitting the game.
// Without a marker, keys go to the screen as before.
#include "engine/core/object.h"

namespace eng {

// What the focused object does with Escape or Back (a window closes).
class ICancelHandler {
public:
    virtual ~ICancelHandler() = default;
    virtual void OnCancel() = 0;
};

class KeyFocus : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The object that holds the keyboard now, or nullptr when the screen has it.
    static GameObject* Current(World& world);
    // Whether a key meant for target reaches it: there is no focus, or target is on or below it.
    static bool Reaches(World& world, const GameObject& target);
};

}  // namespace eng
