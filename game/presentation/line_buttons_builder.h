#pragma once
// Places one numbered line button per pay line of the scene's machine, in two columns beside the
// reels, so that a machine scene needs one entry for its buttons whatever its number of lines.
// Button n (from 1) selects the n-th pay line; buttons 1 ... leftCount stand on the left from the
// top, the others on the right. It runs when it wakes, so the machine (whose builder makes the
// pay lines) must come before it in the scene.
//     { "prefab": "prefabs/line_buttons.json", "position": [0, 0.4, 0],
//       "overrides": { "": { "LineButtonsBuilder": { "leftX": -12.9, "rightX": 12.9 } } } }
#include <memory>

#include "engine/content/content_loader.h"
#include "engine/core/object.h"

namespace Sorvo {

class LineButtonsBuilder : public eng::Component {
public:
    std::shared_ptr<eng::Prefab> buttonTemplate;  // a LineButtonBehavior with label and collider
    float leftX = -12;                            // column centres, local units
    float rightX = 12;
    float centerY = 0;   // both columns are centred on it
    float pitch = 1.2f;  // from one button to the next
    int leftCount = -1;  // buttons in the left column; -1: half of them, rounded up

    template <class F>
    void Fields(F& f) {
        f("buttonTemplate", buttonTemplate);
        f("leftX", leftX);
        f("rightX", rightX);
        f("centerY", centerY);
        f("pitch", pitch);
        f("leftCount", leftCount);
    }

    void Awake() override;
};

}  // namespace Sorvo
