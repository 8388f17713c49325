#pragma once
// A clickable UI control: onClick fires when a press and its release land on the button, while it
// is interactable (its own flag, every canvas group above it, and active and enabled). Its look
// follows its state (normal, highlighted under the pointer, pressed, disabled) by tinting the
// target graphic or by swapping the target image's sprite (a swap without a disabled sprite tints
// the disabled button with the disabled colour).
#include <memory>

#include "engine/render/sprite.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/scene_event.h"

namespace eng {

class Graphic;

enum class ButtonTransition { None = 0, ColorTint = 1, SpriteSwap = 2 };
constexpr int EnumValueCount(ButtonTransition) {
    return 3;
}  // content outside is rejected
enum class ButtonState { Normal, Highlighted, Pressed, Disabled };

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
    float fadeDuration = 0.1f;  // seconds from one state's colour to the next

    template <class F>
    void Fields(F& f) {
        f("normalColor", normalColor);
        f("highlightedColor", highlightedColor);
        f("pressedColor", pressedColor);
        f("disabledColor", disabledColor);
        f("colorMultiplier", colorMultiplier);
        f("fadeDuration", fadeDuration);
    }
};

// Sprites for the states other than normal; an absent one shows the image's own sprite.
struct SpriteState {
    std::shared_ptr<Sprite> highlightedSprite;
    std::shared_ptr<Sprite> pressedSprite;
    std::shared_ptr<Sprite> disabledSprite;

    template <class F>
    void Fields(F& f) {
        f("highlightedSprite", highlightedSprite);
        f("pressedSprite", pressedSprite);
        f("disabledSprite", disabledSprite);
    }
};

class Button : public Component,
               public IPointerEnterHandler,
               public IPointerExitHandler,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler {
public:
    SceneEvent onClick;
    ButtonTransition transition = ButtonTransition::ColorTint;
    Ref<Graphic> targetGraphic;  // none: the graphic on the button's own object
    ColorBlock colors;
    SpriteState spriteState;

    template <class F>
    void Fields(F& f) {
        SceneEventField(f, *this, "onClick", onClick);
        f("interactable", interactable_);
        f("transition", transition);
        f("targetGraphic", targetGraphic);
        f("colors", colors);
        f("spriteState", spriteState);
    }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Its own flag, the canvas groups above it, and active and enabled.
    bool IsInteractable() const;
    ButtonState state() const;

    // Clicks the button from code (or the keyboard), as a pointer would.
    void Press();

    void Start() override;
    void Update() override;
    void OnDisable() override;

    void OnPointerEnter(const PointerEventData& data) override;
    void OnPointerExit(const PointerEventData& data) override;
    void OnPointerDown(const PointerEventData& data) override;
    void OnPointerUp(const PointerEventData& data) override;
    void OnPointerClick(const PointerEventData& data) override;

private:
    Graphic* Target() const;
    void ApplyState(bool instant);

    bool interactable_ = true;
    int pointersInside_ = 0;
    int pointersDown_ = 0;
    ButtonState shown_ = ButtonState::Normal;
    Color fadeFrom_{1, 1, 1, 1}, fadeTo_{1, 1, 1, 1};
    float fadeElapsed_ = 0, fadeTime_ = 0;
};

}  // namespace eng
