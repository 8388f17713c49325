#pragma once
// Swaps a button label's font and font material while the button is held down.
#include <memory>

#include "engine/core/object.h"
#include "engine/ui/pointer_events.h"

namespace eng {
class Font;
class Material;
class Text;
}  // namespace eng

namespace Sorvo {

class MenuButtonTransition : public eng::Component,
                             public eng::IPointerDownHandler,
                             public eng::IPointerUpHandler {
public:
    std::shared_ptr<eng::Font> normalFont;
    std::shared_ptr<eng::Font> pressedFont;
    std::shared_ptr<eng::Material> normalFontMat;
    std::shared_ptr<eng::Material> pressedFontMat;
    eng::Ref<eng::Text> buttonText;  // none: nothing changes

    template <class F>
    void Fields(F& f) {
        f("normalFont", normalFont);
        f("pressedFont", pressedFont);
        f("normalFontMat", normalFontMat);
        f("pressedFontMat", pressedFontMat);
        f("buttonText", buttonText);
    }

    void OnPointerDown(const eng::PointerEventData& event) override;
    void OnPointerUp(const eng::PointerEventData& event) override;

private:
    // Only while the button on this object takes presses.
    void Show(const std::shared_ptr<eng::Font>& font,
              const std::shared_ptr<eng::Material>& material);
};

}  // namespace Sorvo
