/*
 * Follows one press from pointer-down to release or exit and tells the objects under it what
 * happened. Follow refreshes the shared record and fills newHitList; the handlers then compare it
 * with hitList, the result of the previous event, to choose the operations, and store the new list
 * for the next event. The static touched flag admits one press among all pads, while tracking_
 * remembers which pad owns it.
 */
#include "game/input/touch_pad.h"

#include <algorithm>

#include "engine/content/registry.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/execute_events.h"
#include "game/input/i_custom_message_target.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::TouchPad)

eng::Vec3 TouchPad::GetWorldTouchPos() const {
    const eng::Camera* camera = eng::Camera::main();
    return camera ? camera->ScreenToWorldPoint({screenTouchPos.x, screenTouchPos.y, 0})
                  : eng::Vec3{};
}

void TouchPad::Start() {
    hitList.clear();
    newHitList.clear();
    touched = false;  // whatever pad tracked a press before this scene is gone or will not hear it
}

// Only the pad that accepted the press may clear the shared flag; without this test, disabling an
// idle pad would end a press that another pad is following.
void TouchPad::EndTracking() {
    if (!tracking_) return;
    tracking_ = false;
    touched = false;
}

void TouchPad::OnDisable() {
    EndTracking();
}

void TouchPad::OnDestroy() {
    EndTracking();
}

void TouchPad::Send(const eng::Ref<eng::BoxCollider2D>& collider, Operation operation) {
    if (!collider) return;
    TouchPadEventArgs* args = tpea.get();
    eng::ExecuteEvents::Execute<ICustomMessageTarget>(
        &collider->gameObject(), [&](ICustomMessageTarget& t) { (t.*operation)(args); });
}

void TouchPad::OnPointerDown(const eng::PointerEventData& data) {
    // The flag is shared, so a second finger, or a press on another pad, is ignored until the
    // tracked press ends.
    if (!isActive || touched) return;
    touched = true;
    tracking_ = true;
    tpea = std::make_unique<TouchPadEventArgs>();
    screenTouchPos = oldPosition = data.position;
    pointerID = data.pointerId;
    tpea->SetTouch(screenTouchPos, {}, TouchPhase::Began);
    hitList = tpea->hits;
    for (const auto& collider : hitList) {
        Send(collider, &ICustomMessageTarget::PointerDown);
        // Filled after the send, so the first target still finds firstSelected empty during its
        // own PointerDown, while targets later in the list find it set. Colliders whose object has
        // no touch target are passed over.
        if (!tpea->firstSelected && collider)
            if (auto* target = GetInterface<ICustomMessageTarget>(collider->gameObject()))
                tpea->firstSelected = dynamic_cast<eng::Component*>(target);
    }
}

// The delta is measured from the last accepted event: from (100, 200) to (130, 190) it is (30,
// -10). A rejected event leaves oldPosition alone, so movement made while input is off shows up in
// the next accepted delta.
bool TouchPad::Follow(const eng::PointerEventData& data, TouchPhase phase) {
    if (!isActive || !tpea || data.pointerId != pointerID) return false;
    screenTouchPos = data.position;
    tpea->SetTouch(screenTouchPos, screenTouchPos - oldPosition, phase);
    oldPosition = screenTouchPos;
    newHitList = tpea->hits;
    return true;
}

void TouchPad::OnBeginDrag(const eng::PointerEventData& data) {
    if (!Follow(data, TouchPhase::Moved)) return;
    // Goes to what lay under the pointer before this movement. The loop walks a copy, so a handler
    // that leads to a change of hitList cannot invalidate the iteration.
    for (const auto& collider : Colliders(hitList))
        Send(collider, &ICustomMessageTarget::DragBegin);
    hitList = newHitList;
}

void TouchPad::OnDrag(const eng::PointerEventData& data) {
    if (!Follow(data, TouchPhase::Moved)) return;
    auto contains = [](const Colliders& list, const eng::Ref<eng::BoxCollider2D>& c) {
        return std::find(list.begin(), list.end(), c) != list.end();
    };
    const Colliders previous = hitList, current = newHitList;
    // With A and B under the pointer before and B and C now, A gets DragExit, B gets Drag, and
    // then C gets DragEnter. Exits therefore come before enters.
    for (const auto& collider : previous)
        Send(collider, contains(current, collider) ? &ICustomMessageTarget::Drag
                                                   : &ICustomMessageTarget::DragExit);
    for (const auto& collider : current)
        if (!contains(previous, collider)) Send(collider, &ICustomMessageTarget::DragEnter);
    hitList = current;
}

void TouchPad::Release(const eng::PointerEventData& data) {
    if (!tpea || data.pointerId != pointerID) return;
    // The release ends the press even while input is off; only the operations wait for input.
    touched = false;
    tracking_ = false;
    if (!isActive) {
        hitList.clear();
        newHitList.clear();
        return;
    }
    // The result can be ignored, because its three conditions were already checked above. The call
    // is needed for the final position and for newHitList.
    Follow(data, TouchPhase::Ended);
    for (const auto& collider : Colliders(hitList))
        Send(collider, &ICustomMessageTarget::PointerUp);
    hitList.clear();
    // DragDrop goes only to what lies under the release point, not to what the pointer has just
    // left.
    for (const auto& collider : Colliders(newHitList)) {
        Send(collider, &ICustomMessageTarget::PointerUp);
        Send(collider, &ICustomMessageTarget::DragDrop);
    }
    newHitList.clear();
}

void TouchPad::OnPointerUp(const eng::PointerEventData& data) {
    Release(data);
}

void TouchPad::OnPointerExit(const eng::PointerEventData& data) {
    Release(data);
}

}  // namespace Sorvo
