#pragma once
// The level progress window; the window manager fills XPValue and the bar when it opens the window.
#include "engine/core/object.h"
#include "game/windows/pop_ups_controller.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace Sorvo {

class LevelXPController : public PopUpsController {
public:
    eng::Ref<eng::Text> XPText;   // caption
    eng::Ref<eng::Text> XPValue;  // the progress value
    eng::Ref<eng::Image> XPBar;   // the bar's fill: fill amount = progress / 100

    template <class F>
    void Fields(F& f) {
        f("XPText", XPText);
        f("XPValue", XPValue);
        f("XPBar", XPBar);
    }
};

}  // namespace Sorvo
