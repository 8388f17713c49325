#pragma once
// Marks the button that the space key presses. Screens put one on their main button (the spin
// button); a popup that carries its own takes over while it is shown, because the most recently
// enabled marker whose object is active wins. Space down presses the button and space up releases
// it, with the same pointer events a finger would send, so holding the key holds the button. While
// an object holds the key focus (key_focus.h), only a marker inside it counts.
#include "engine/core/object.h"

namespace eng {

class DefaultButton : public Component {
public:
    void OnEnable() override;
    void OnDisable() override;

    // The object space presses now, or nullptr (also when the focused object has no marker).
    static GameObject* Current(World& world);
};

}  // namespace eng
