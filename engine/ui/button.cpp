/*
 * Turns pointer events and interactability into a button's look and its clicks. The pointer
 * handlers only keep counts; state() derives the current state from them on demand, and Update
 * compares it with shown_ to notice a change. ApplyState then swaps a sprite at once or sets up a
 * fade that later code in Update advances. Clicks skip this path and go straight through Press.
 */
#include "engine/ui/button.h"

#include "engine/content/registry.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"

namespace eng {

SORVO_COMPONENT(eng::Button)

Graphic* Button::Target() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return gameObject().GetComponent<Graphic>();
}

void Button::SetInteractable(bool interactable) {
    // The look follows at the next Update, which sees that state() has changed.
    interactable_ = interactable;
}

bool Button::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && GroupsInteractable(gameObject());
}

ButtonState Button::state() const {
    if (!IsInteractable()) return ButtonState::Disabled;
    // The order matters: a held pointer also counts as inside, so Pressed is tested before
    // Highlighted. With one pointer down and none inside, the result is Normal.
    if (pointersDown_ > 0 && pointersInside_ > 0) return ButtonState::Pressed;
    if (pointersInside_ > 0) return ButtonState::Highlighted;
    return ButtonState::Normal;
}

void Button::Press() {
    if (IsInteractable()) onClick.Invoke();
}

void Button::Start() {
    shown_ = state();
    ApplyState(true);
}

void Button::Update() {
    if (ButtonState s = state(); s != shown_) {
        shown_ = s;
        ApplyState(false);
    }
    // With a fadeTime_ of 0.1 and frames of 0.05 seconds, t is 0.5, then 1, and the fade stops.
    if (fadeElapsed_ < fadeTime_) {
        fadeElapsed_ += Time::deltaTime();
        float t = Clamp01(fadeElapsed_ / fadeTime_);
        Color c{Lerp(fadeFrom_.r, fadeTo_.r, t), Lerp(fadeFrom_.g, fadeTo_.g, t),
                Lerp(fadeFrom_.b, fadeTo_.b, t), Lerp(fadeFrom_.a, fadeTo_.a, t)};
        if (Graphic* g = Target()) g->SetTint(c);
    }
}

void Button::OnDisable() {
    // Pointers that leave while we are inactive send us no exit.
    pointersInside_ = pointersDown_ = 0;
}

void Button::ApplyState(bool instant) {
    Graphic* g = Target();
    if (!g) return;
    if (transition == ButtonTransition::ColorTint) {
        const Color* c = &colors.normalColor;
        if (shown_ == ButtonState::Highlighted) c = &colors.highlightedColor;
        if (shown_ == ButtonState::Pressed) c = &colors.pressedColor;
        if (shown_ == ButtonState::Disabled) c = &colors.disabledColor;
        float m = colors.colorMultiplier;
        // Clamped after multiplying: with a multiplier of 2, a channel of 0.78 gives 1, and an
        // alpha of 0.5 also becomes 1.
        fadeTo_ = {Clamp01(c->r * m), Clamp01(c->g * m), Clamp01(c->b * m), Clamp01(c->a * m)};
        // Starting from the tint now shown lets a state change in mid-fade continue without a
        // jump.
        fadeFrom_ = g->tint();
        fadeElapsed_ = 0;
        fadeTime_ = instant ? 0 : colors.fadeDuration;
        // Update skips a fade of zero length, so the final colour has to be set here.
        if (fadeTime_ <= 0) g->SetTint(fadeTo_);
    } else if (transition == ButtonTransition::SpriteSwap) {
        if (auto* image = dynamic_cast<Image*>(g)) {
            std::shared_ptr<Sprite> s;
            if (shown_ == ButtonState::Highlighted) s = spriteState.highlightedSprite;
            if (shown_ == ButtonState::Pressed) s = spriteState.pressedSprite;
            if (shown_ == ButtonState::Disabled) s = spriteState.disabledSprite;
            // In the Normal state s is null, which clears the sprite left by the previous state.
            image->overrideSprite = s;
            // Without a sprite of its own a disabled button still must not look pressable.
            const bool dimmed = shown_ == ButtonState::Disabled && !spriteState.disabledSprite;
            g->SetTint(dimmed ? colors.disabledColor : Color{1, 1, 1, 1});
        }
    }
}

void Button::OnPointerEnter(const PointerEventData&) {
    ++pointersInside_;
}
void Button::OnPointerExit(const PointerEventData&) {
    // OnDisable may already have zeroed the count, so a late exit must not take it below zero.
    if (pointersInside_ > 0) --pointersInside_;
}
void Button::OnPointerDown(const PointerEventData&) {
    ++pointersDown_;
}
void Button::OnPointerUp(const PointerEventData&) {
    if (pointersDown_ > 0) --pointersDown_;
}
void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

}  // namespace eng
