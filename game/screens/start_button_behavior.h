#pragma once
// The spin button's own input: a press and release spins once; holding it for more than two
// seconds switches the machine to auto-spin, and the next press switches auto-spin off. Every
// release is a spin press (the machine ignores one while its reels turn).
#include <functional>

#include "engine/core/coroutine.h"
#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace eng {
class Text;
}

namespace Sorvo {

enum class SpinTypes { Single = 0, Auto = 1 };

class StartButtonBehavior : public eng::Component,
                            public eng::IPointerDownHandler,
                            public eng::IPointerUpHandler,
                            public eng::IPointerExitHandler {
public:
    eng::Ref<eng::Text> autoText;  // the button's label
    SpinTypes spinType = SpinTypes::Single;
    std::function<void(bool)>
        ChangeStateDelegate;              // true when auto-spin starts, false when it ends
    std::function<void()> ClickDelegate;  // every release
    bool up = true;                       // false while held
    float downTime = 0;  // frame-clock time of the press that started the hold check

    static constexpr float kHoldTime = 2.0f;  // seconds held before auto-spin starts

    template <class F>
    void Fields(F& f) {
        f("autoText", autoText);
        f("spinType", spinType);
    }

    void Start() override { SetButtonText(); }

    SpinTypes SpinType() const { return spinType; }
    // Notifies ChangeStateDelegate even when the mode does not change.
    void SetSpinType(SpinTypes type);

    void OnPointerDown(const eng::PointerEventData& data) override;
    void OnPointerUp(const eng::PointerEventData& data) override;
    void OnPointerExit(const eng::PointerEventData& data) override;

    // The hold check: at once, then at the end of every frame until released or fired.
    eng::Coroutine CheckAuto();
    void ResetAuto() { SetSpinType(SpinTypes::Single); }
    void SetButtonText();
};

}  // namespace Sorvo
