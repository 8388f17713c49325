#pragma once
// Turns the UI's pointer events on a surface over the play area into touch events for objects of
// the game world: each event's screen position goes through the main camera to a world point, and
// every object whose 2D collider lies under it hears the matching ICustomMessageTarget operation.
// One pointer is tracked at a time, by every pad together.
//
// A press begun while input was on ends with its release or exit whatever input is by then
// (nothing is sent while it is off), and a pad that starts, or a tracking pad that is disabled or
// destroyed, ends the tracking, so a press that no pad will ever hear released cannot lock out
// every later press.
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"
#include "game/input/touch_pad_event_args.h"

namespace eng {
class BoxCollider2D;
}

namespace Sorvo {

class TouchPad : public eng::Component,
                 public eng::IPointerDownHandler,
                 public eng::IBeginDragHandler,
                 public eng::IDragHandler,
                 public eng::IPointerUpHandler,
                 public eng::IPointerExitHandler,
                 public eng::IDropHandler {
public:
    using Colliders = std::vector<eng::Ref<eng::BoxCollider2D>>;

    Colliders hitList;                        // under the pointer at the previous event
    Colliders newHitList;                     // under the pointer at the current event
    std::unique_ptr<TouchPadEventArgs> tpea;  // the current or last press
    int pointerID = 0;
    eng::Vec2 screenTouchPos{};
    eng::Vec2 oldPosition{};

    static bool IsTouched() { return touched; }
    static void SetTouchActivity(bool activity) { isActive = activity; }
    static bool IsActive() { return isActive; }
    eng::Vec3 GetWorldTouchPos() const;

    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnPointerDown(const eng::PointerEventData& data) override;
    void OnBeginDrag(const eng::PointerEventData& data) override;
    void OnDrag(const eng::PointerEventData& data) override;
    void OnPointerUp(const eng::PointerEventData& data) override;
    void OnPointerExit(const eng::PointerEventData& data) override;
    void OnDrop(const eng::PointerEventData& data) override {}

private:
    // The shared start of the handlers after a press; false when the event is not for this pad.
    bool Follow(const eng::PointerEventData& data, TouchPhase phase);
    void Release(const eng::PointerEventData& data);
    void EndTracking();
    using Operation = void (ICustomMessageTarget::*)(TouchPadEventArgs*);
    void Send(const eng::Ref<eng::BoxCollider2D>& collider, Operation operation);

    static inline bool touched = false;  // a press is being tracked
    static inline bool isActive = true;  // touch input is on
    bool tracking_ = false;              // this pad accepted the press being tracked
};

}  // namespace Sorvo
