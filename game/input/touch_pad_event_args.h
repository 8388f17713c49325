#pragma once
// The record of one accepted press, handed to every touch target; every later event of that press
// updates it.
#include <vector>

#include "engine/core/object.h"

namespace eng {
class BoxCollider2D;
}

namespace Sorvo {

class ICustomMessageTarget;

// The platform's touch phase numbering.
enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

class TouchPadEventArgs {
public:
    eng::Ref<eng::Component> firstSelected;          // the first target under the press point
    std::vector<eng::Ref<eng::BoxCollider2D>> hits;  // in the point query's order
    eng::Vec2 touchDeltaPosRaw{};                    // screen movement since the previous event
    eng::Vec2 priorityAxe{};                         // (1, 0) or (0, 1) after the first movement
    eng::Vec2 lastDragDir{};                         // screen movement of the latest movement event
    eng::Vec3 wPos{};                                // world position of the latest event's point
    eng::Vec2 touchPos{};                            // screen pixels of the latest event

    // The first selected target, when it still exists.
    ICustomMessageTarget* FirstSelected() const;

    void SetTouch(eng::Vec2 position, eng::Vec2 deltaPosition, TouchPhase touchPhase);
    // (1, 0) when |x| > |y|, else (0, 1): a tie, the zero vector included, is vertical.
    static eng::Vec2 GetPriorityOneDirAbs(eng::Vec2 sourceDir);
};

}  // namespace Sorvo
