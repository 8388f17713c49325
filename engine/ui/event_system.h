#pragma once
// Routes pointers (the mouse and every finger) and the space key to UI elements.
//
// Each pointer event finds the top-most raycast target under the pointer (a graphic with
// raycastTarget, under canvas groups that block raycasts) and, from that object, sends:
//   enter / exit  to every object from the target up to the first one still hovered (and back)
//   down          bubbling up from the target; the object that takes it owns the press
//   up            to the pressed object, wherever the pointer is released
//   click         to the pressed object when the release lands on it (or a child of it)
//   begin drag, drag, end drag  to the first object up from the press that handles drag, once the
//                 pointer moved dragThreshold pixels; a press taken elsewhere is released then
//   drop          bubbling up from the target under the release of a drag
// A finger that lifts also exits everything it hovered; the mouse exits only when it moves off.
// The space key presses the current DefaultButton as a pointer with id kKeyboardPointerId would;
// Escape and Back cancel the object that holds the key focus (key_focus.h), if one does. Like a
// finger, a held space key is released on the button it pressed.
#include <map>

#include "engine/platform/platform_event.h"
#include "engine/ui/pointer_events.h"

namespace eng {

class UiSystem;

inline constexpr int kKeyboardPointerId = -1;

class EventSystem {
public:
    explicit EventSystem(UiSystem& ui) : ui_(ui) {}

    float dragThreshold = 10;  // pixels the pointer moves before a drag begins

    void Process(const PlatformEvent& event);

    // The state of a pointer that has been seen and not lifted, or nullptr.
    const PointerEventData* Pointer(int pointerId) const;
    // Whether the pointer is over some raycast target of the UI.
    bool IsPointerOverUi(int pointerId) const;

private:
    PointerEventData& State(int pointerId);
    GameObject* Hit(Vec2 position) const;
    void Hover(PointerEventData& p, GameObject* target);
    void Press(PointerEventData& p, GameObject* target);
    void Drag(PointerEventData& p);
    void Release(PointerEventData& p, GameObject* target);
    void Key(const PlatformEvent& event);

    UiSystem& ui_;
    std::map<int, PointerEventData> pointers_;
};

}  // namespace eng
