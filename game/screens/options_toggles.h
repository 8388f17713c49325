#pragma once
// The settings window's three option switches (quick stop, turbo, calmer effects): each click
// flips its option in the player's settings, and every switch shows its option's state with the
// on or off sprite, read afresh when the window opens.
#include <memory>

#include "engine/core/object.h"
#include "engine/render/sprite.h"

namespace eng {
class Button;
}

namespace Sorvo {

class OptionsToggles : public eng::Component {
public:
    eng::Ref<eng::Button> quickStopButton;
    eng::Ref<eng::Button> turboButton;
    eng::Ref<eng::Button> calmButton;
    std::shared_ptr<eng::Sprite> toggleOn;   // "toggle_on"
    std::shared_ptr<eng::Sprite> toggleOff;  // "toggle_off"

    template <class F>
    void Fields(F& f) {
        f("quickStopButton", quickStopButton);
        f("turboButton", turboButton);
        f("calmButton", calmButton);
        f("toggleOn", toggleOn);
        f("toggleOff", toggleOff);
    }

    void Start() override { Refresh(); }

    void QuickStop_Click();
    void Turbo_Click();
    void Calm_Click();

    // Every switch shows its option's stored state.
    void Refresh();

private:
    // The switch's picture: its target graphic when that is an image, else its own image.
    void Show(const eng::Ref<eng::Button>& button, bool on);
};

}  // namespace Sorvo
