/*
 * Keeps the record of a press in step with the pointer: a screen point becomes a world point
 * through the main camera, and the 2D colliders there become the hit list.
 */
#include "game/input/touch_pad_event_args.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "game/input/i_custom_message_target.h"

namespace Sorvo {

ICustomMessageTarget* TouchPadEventArgs::FirstSelected() const {
    return dynamic_cast<ICustomMessageTarget*>(firstSelected.Get());
}

void TouchPadEventArgs::SetTouch(eng::Vec2 position, eng::Vec2 deltaPosition,
                                 TouchPhase touchPhase) {
    touchPos = position;
    const eng::Camera* camera = eng::Camera::main();
    wPos = camera ? camera->ScreenToWorldPoint({position.x, position.y, 0}) : eng::Vec3{};
    hits.clear();
    // Without a main camera the list stays empty, so no object hears the event.
    if (camera)
        for (eng::BoxCollider2D* c : eng::Physics2D::OverlapPointAll({wPos.x, wPos.y}))
            hits.emplace_back(c);
    touchDeltaPosRaw = deltaPosition;
    // Only movement updates these two, so at the release they still describe the last drag. A
    // delta of (30, -40) gives the axis (0, 1).
    if (touchPhase == TouchPhase::Moved) {
        lastDragDir = deltaPosition;
        priorityAxe = GetPriorityOneDirAbs(deltaPosition);
    }
}

eng::Vec2 TouchPadEventArgs::GetPriorityOneDirAbs(eng::Vec2 d) {
    return std::fabs(d.x) > std::fabs(d.y) ? eng::Vec2{1, 0} : eng::Vec2{0, 1};
}

}  // namespace Sorvo
