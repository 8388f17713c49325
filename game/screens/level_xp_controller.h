#pragma once
// The level progress window; the window manager fills XPValue when it opens the window.
#include "engine/core/object.h"
#include "game/windows/pop_ups_controller.h"

namespace eng {
class Text;
}

namespace Sorvo {

class LevelXPController : public PopUpsController {
public:
    eng::Ref<eng::Text> XPText;   // caption
    eng::Ref<eng::Text> XPValue;  // the progress value

    template <class F>
    void Fields(F& f) {
        f("XPText", XPText);
        f("XPValue", XPValue);
    }
};

}  // namespace Sorvo
