#pragma once
// Where a finger can press each control of the frame shown: every interactable UI button and every
// touch target of the game world (a collider whose object takes the touch pad's events), with the
// part of the screen from which a press reaches it. Screenshots write it (--layout) and tests
// measure it, so "big enough to hit" is checked on what the player would really touch.
#include <string>
#include <vector>

#include "engine/ui/rect_transform.h"

namespace eng {
class World;
}

namespace Sorvo {

struct TouchControl {
    std::string path;  // the control's object path
    eng::Rect rect;    // screen pixels, origin at the bottom left (as the input scripts)
};

// The controls a press reaches now, in the order their objects were found. A control's rectangle is
// the bounding box of the pixels from which a press reaches it: what lies over it (a window's dim,
// another control) and the edges of the screen cut it; a control no pixel reaches is left out.
std::vector<TouchControl> CollectTouchControls(eng::World& world);

// {"screen": [w, h], "origin": "bottom-left", "controls": [{"path": ..., "rect": [x, y, w, h]}]}
std::string TouchControlsJson(const std::vector<TouchControl>& controls, int screenWidth,
                              int screenHeight);

}  // namespace Sorvo
