/*
 * Turns platform events into handler calls on UI objects, keeping one PointerEventData per pointer
 * id in pointers_ between events. Process stores the new position, finds the object under it and
 * hands both to Hover, Press, Drag and Release; Key drives the same steps for the space key
 * through a virtual pointer. Hover comes before Press, so an object is entered before it is
 * pressed, and a finger's entry is erased last because Release and Hover still read it.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/input/input_queue.h"
#include "engine/ui/default_button.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/key_focus.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng {

namespace {
// Climbs from a and returns the first object that is b or lies above b; nullptr when either is
// null or they share no ancestor.
GameObject* Common(GameObject* a, GameObject* b) {
    for (Transform* t = a ? &a->transform() : nullptr; t; t = t->parent())
        if (b && (&b->transform() == t || b->transform().IsChildOf(t))) return &t->gameObject();
    return nullptr;
}
}  // namespace

// Creates the entry on a pointer's first event. std::map keeps the returned reference valid while
// other pointers are added or erased.
PointerEventData& EventSystem::State(int pointerId) {
    auto [it, fresh] = pointers_.try_emplace(pointerId);
    if (fresh) {
        it->second.pointerId = pointerId;
        it->second.touch = IsTouchPointer(pointerId);
    }
    return it->second;
}

const PointerEventData* EventSystem::Pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    const PointerEventData* p = Pointer(pointerId);
    return p && p->pointerCurrentRaycast;
}

GameObject* EventSystem::Hit(Vec2 position) const {
    Graphic* g = ui_.Raycast(position);
    return g ? &g->gameObject() : nullptr;
}

void EventSystem::Process(const PlatformEvent& e) {
    using T = PlatformEventType;
    if (e.type == T::KeyDown || e.type == T::KeyUp) return Key(e);
    if (e.type != T::PointerDown && e.type != T::PointerUp && e.type != T::PointerMove) return;

    PointerEventData& p = State(e.pointerId);
    Vec2 position{e.x, e.y};
    // A finger's entry is new at its press, with position (0, 0); without this case a touch at
    // (300, 200) would report a movement of (300, 200).
    p.delta = e.type == T::PointerDown ? Vec2{} : position - p.position;
    p.position = position;
    GameObject* hit = Hit(position);
    p.pointerCurrentRaycast = hit;

    if (e.type == T::PointerDown) {
        Hover(p, hit);
        if (p.pressed) Release(p, hit);  // a press whose release we never heard of
        Press(p, hit);
    } else if (e.type == T::PointerMove) {
        Hover(p, hit);
        if (p.pressed) Drag(p);
    } else {
        if (p.pressed) Release(p, hit);
        if (p.touch) {
            Hover(p, nullptr);
            // Dropping the entry makes Pointer return nullptr and lets a later touch with this id
            // start from fresh state.
            pointers_.erase(e.pointerId);
        } else {
            Hover(p, hit);
        }
    }
}

// Exits and enters only what the old and new targets don't share. With a panel holding a row
// holding A and B, moving from A to B exits A and enters B, while row and panel hear nothing.
void EventSystem::Hover(PointerEventData& p, GameObject* target) {
    GameObject* entered = p.pointerEnter.Get();
    if (!target || !entered) {
        // entered is also null when the object has been destroyed; its parents are still listed
        // here and get their exits. The loop runs over a copy because the list is cleared before
        // the handlers are called.
        auto hovered = p.hovered;
        p.hovered.clear();
        for (const Ref<GameObject>& h : hovered)
            ExecuteEvents::Execute<IPointerExitHandler>(
                h.Get(), [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
        p.pointerEnter.Reset();
        if (!target) return;
    } else if (entered == target) {
        return;
    }
    GameObject* common = Common(entered, target);
    // Out of what the pointer left, deepest first...
    for (Transform* t = entered ? &entered->transform() : nullptr; t; t = t->parent()) {
        GameObject* g = &t->gameObject();
        if (g == common) break;
        p.hovered.erase(std::remove(p.hovered.begin(), p.hovered.end(), Ref<GameObject>(g)),
                        p.hovered.end());
        ExecuteEvents::Execute<IPointerExitHandler>(
            g, [&](IPointerExitHandler& x) { x.OnPointerExit(p); });
    }
    // ...then into what it reached, up to what it was already over.
    p.pointerEnter = target;
    // New objects go in front of the shared ones to keep the list deepest first: {row, panel}
    // becomes {B, row, panel}.
    size_t insertAt = 0;
    for (Transform* t = &target->transform(); t; t = t->parent()) {
        GameObject* g = &t->gameObject();
        if (g == common) break;
        p.hovered.insert(p.hovered.begin() + static_cast<long>(insertAt++), Ref<GameObject>(g));
        ExecuteEvents::Execute<IPointerEnterHandler>(
            g, [&](IPointerEnterHandler& x) { x.OnPointerEnter(p); });
    }
}

void EventSystem::Press(PointerEventData& p, GameObject* target) {
    p.pressed = true;
    p.dragging = false;
    p.eligibleForClick = true;
    p.pressPosition = p.position;
    p.rawPointerPress = target;
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        target, [&](IPointerDownHandler& h) { h.OnPointerDown(p); });
    // An object that handles clicks but not presses still has to own the press, or Release would
    // find nothing to click.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    p.pointerPress = press;
    // Looked up apart from the press, so a button can take the press while a parent of it takes
    // the drag.
    p.pointerDrag = ExecuteEvents::GetEventHandler<IDragHandler>(target);
}

void EventSystem::Drag(PointerEventData& p) {
    GameObject* drag = p.pointerDrag.Get();
    if (!drag) return;
    if (!p.dragging) {
        Vec2 d = p.position - p.pressPosition;
        // Compares squares to avoid a root. With a threshold of 10, a move of (6, 7) gives 85 <
        // 100 and waits; (6, 8) gives 100 and begins the drag.
        if (d.x * d.x + d.y * d.y < dragThreshold * dragThreshold) return;
        ExecuteEvents::Execute<IBeginDragHandler>(drag,
                                                  [&](IBeginDragHandler& h) { h.OnBeginDrag(p); });
        p.dragging = true;
    }
    // A press taken by another object than the drag ends without a click once the drag begins.
    if (GameObject* press = p.pointerPress.Get(); press && press != drag) {
        ExecuteEvents::Execute<IPointerUpHandler>(press,
                                                  [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
        // With pointerPress cleared, later moves skip this block and Release sends no second up.
        p.eligibleForClick = false;
        p.pointerPress.Reset();
        p.rawPointerPress.Reset();
    }
    // Read again from the reference, since the handlers above may have destroyed the object;
    // Execute ignores null.
    ExecuteEvents::Execute<IDragHandler>(p.pointerDrag.Get(),
                                         [&](IDragHandler& h) { h.OnDrag(p); });
}

void EventSystem::Release(PointerEventData& p, GameObject* target) {
    GameObject* press = p.pointerPress.Get();
    p.pressed = false;
    ExecuteEvents::Execute<IPointerUpHandler>(press,
                                              [&](IPointerUpHandler& h) { h.OnPointerUp(p); });
    // Climbing from the release target lets a release on a button's label count as a click on the
    // button.
    GameObject* clickHandler = ExecuteEvents::GetEventHandler<IPointerClickHandler>(target);
    // An object that took both the press and the drag keeps its click after dragging; the drop is
    // then not sent.
    if (press && press == clickHandler && p.eligibleForClick) {
        ExecuteEvents::Execute<IPointerClickHandler>(
            press, [&](IPointerClickHandler& h) { h.OnPointerClick(p); });
    } else if (p.dragging && p.pointerDrag) {
        ExecuteEvents::ExecuteHierarchy<IDropHandler>(target,
                                                      [&](IDropHandler& h) { h.OnDrop(p); });
    }
    // Comes after the drop, so a drop handler still sees the drag in progress.
    if (p.dragging && p.pointerDrag)
        ExecuteEvents::Execute<IEndDragHandler>(p.pointerDrag.Get(),
                                                [&](IEndDragHandler& h) { h.OnEndDrag(p); });
    p.eligibleForClick = false;
    p.dragging = false;
    p.pointerPress.Reset();
    p.rawPointerPress.Reset();
    p.pointerDrag.Reset();
}

void EventSystem::Key(const PlatformEvent& e) {
    if (e.key == kKeyEscape || e.key == kKeyBack) {
        if (e.type != PlatformEventType::KeyDown) return;
        // Goes to the focused object alone, without bubbling; with no focus the target is null and
        // nothing is sent.
        ExecuteEvents::Execute<ICancelHandler>(KeyFocus::Current(ui_.world()),
                                               [](ICancelHandler& h) { h.OnCancel(); });
        return;
    }
    if (e.key != ' ') return;
    auto it = pointers_.find(kKeyboardPointerId);
    if (e.type == PlatformEventType::KeyDown) {
        if (it != pointers_.end()) return;  // the keyboard repeats a held key
        GameObject* target = DefaultButton::Current(ui_.world());
        // No entry is made here, so the matching key up finds none and does nothing.
        if (!target) return;
        PointerEventData& p = State(kKeyboardPointerId);
        // The virtual pointer sits at the button's centre.
        Vec3 c[4];
        // Both corners start at the object's position, so the midpoint below is right without a
        // RectTransform too.
        c[0] = c[2] = target->transform().position();
        if (auto* r = target->GetComponent<RectTransform>()) r->GetWorldCorners(c);
        p.position = p.pressPosition = {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
        p.pointerCurrentRaycast = target;
        Hover(p, target);
        Press(p, target);
    } else if (it != pointers_.end()) {
        PointerEventData& p = it->second;
        // Releasing on the pressed object itself, not on a raycast hit, lets the click through
        // even if something now covers the button.
        GameObject* target = p.rawPointerPress.Get();
        Release(p, target);
        Hover(p, nullptr);
        // The entry's existence marks the key as held; erasing it lets the next key down press
        // again.
        pointers_.erase(it);
    }
}

}  // namespace eng
