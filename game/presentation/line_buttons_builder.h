#pragma once
// Places one numbered line button per pay line of the scene's machine, in two columns beside the
// reels, so that a machine scene needs one entry for its buttons whatever its number of lines.
// Button n (from 1) selects the n-th pay line; buttons 1 ... leftCount stand on the left, the
// others on the right. Each button stands beside the row where its line meets the reels on its
// side (the first reel for the left column, the last for the right), so a player sees which line
// a button plays: the buttons of one row share that row's height, in number order from the top,
// and their touch areas (touchWidth wide) fill it without gaps. Every button is drawn at the same
// size (the smallest share's, up to maxDrawnHeight), so the columns read as one row of equal keys.
// It runs when it wakes, so the machine (whose builder makes the pay lines) must come before it
// in the scene.
//     { "prefab": "prefabs/line_buttons.json", "position": [0, 0, -1.5],
//       "overrides": { "": { "LineButtonsBuilder": { "leftX": -13, "rightX": 13 } } } }
#include <memory>

#include "engine/content/content_loader.h"
#include "engine/core/object.h"

namespace Sorvo {

class LineButtonsBuilder : public eng::Component {
public:
    std::shared_ptr<eng::Prefab> buttonTemplate;  // a LineButtonBehavior with label and collider
    float leftX = -12;                            // column centres, local units
    float rightX = 12;
    float touchWidth = 2.6f;      // width of each button's touch area, local units
    float drawnShare = 0.92f;     // height of the drawn key against the smallest share of a row
    float maxDrawnHeight = 1.2f;  // ... and never taller than this, local units
    int leftCount = -1;           // buttons in the left column; -1: half of them, rounded up

    template <class F>
    void Fields(F& f) {
        f("buttonTemplate", buttonTemplate);
        f("leftX", leftX);
        f("rightX", rightX);
        f("touchWidth", touchWidth);
        f("drawnShare", drawnShare);
        f("maxDrawnHeight", maxDrawnHeight);
        f("leftCount", leftCount);
    }

    void Awake() override;
};

}  // namespace Sorvo
