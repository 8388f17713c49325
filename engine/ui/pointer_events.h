#pragma once
// Pointer events of the UI: what the event system tells components, and the interfaces a component
// implements to hear them. Positions are screen pixels, origin at the bottom left.
#include <vector>

#include "engine/core/object.h"

namespace eng {

struct PointerEventData {
    int pointerId = 0;      // 0 is the mouse, touches count from 1 (see engine/input/input_queue.h)
    Vec2 position{};        // where the pointer is now
    Vec2 delta{};           // movement since the previous event of this pointer
    Vec2 pressPosition{};   // where the current press began
    bool touch = false;     // a finger: it stops hovering when lifted
    bool pressed = false;   // the pointer is down
    bool dragging = false;  // a drag has begun (the pointer moved beyond the drag threshold)
    bool eligibleForClick = false;

    Ref<GameObject> pointerCurrentRaycast;  // the top-most raycast target under the pointer
    Ref<GameObject> pointerEnter;           // the deepest object the pointer entered
    Ref<GameObject> pointerPress;           // the object that took the press
    Ref<GameObject> rawPointerPress;        // the raycast target the press landed on
    Ref<GameObject> pointerDrag;            // the object that receives the drag
    std::vector<Ref<GameObject>> hovered;   // every object entered, deepest first
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};
// A press and a release over the same object.
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(const PointerEventData& data) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};
// A drag released over this object.
class IDropHandler {
public:
    virtual ~IDropHandler() = default;
    virtual void OnDrop(const PointerEventData& data) = 0;
};

}  // namespace eng
