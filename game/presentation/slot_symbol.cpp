/*
 * Shows a symbol on a reel tile and plays the effects of a win. Each effect is a chain of steps in
 * a TweenSeq, where a step starts a tween and hands it `next`, which leads to the following step.
 * Jumps animate separate copies, while zoom and light run their tweens on the tile's own object,
 * so cancelling that object's tweens reaches both. The steps hold references instead of bare
 * pointers and test them before use, since a tile, copy or overlay can vanish while a chain runs.
 */
#include "game/presentation/slot_symbol.h"

#include <algorithm>
#include <cmath>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/render/clip_rect.h"
#include "engine/render/sprite_renderer.h"
#include "game/common/instance.h"
#include "game/common/player_options.h"
#include "game/core/slot_controller.h"
#include "game/tween/simple_tween.h"
#include "game/tween/tween_seq.h"
#include "game/visuals/creator.h"
#include "game/visuals/sorting_order.h"

namespace Sorvo {

SORVO_COMPONENT(Sorvo::SlotSymbol)

namespace {

// The machine's share of the win show's times (turbo), read when an animation starts.
float ShowTimeFactor() {
    // Without a slot controller the factor is 1, so the effects run at full length.
    return WithInstance<SlotController>([](SlotController& sc) { return sc.TimeFactor(); }, 1.0f);
}

// How a pulsing effect runs, each pulse two halves of halfTime: turbo shows fewer pulses rather
// than faster ones, so that nothing flashes faster than designed; calmer effects stretch each half
// to half a calm period, with as many fewer pulses as keep the effect about as long.
void PulseTiming(float& halfTime, int& count) {
    // A count of zero stays zero, which leaves an effect with its closing step alone; any positive
    // count keeps at least one pulse.
    if (count <= 0) return;
    const float length = 2 * halfTime * static_cast<float>(count) * ShowTimeFactor();
    if (PlayerOptions::Calm())
        halfTime = std::max(halfTime, 0.5f / PlayerOptions::kCalmFlashesPerSecond);
    // Four pulses with halves of 0.15 last 1.2; at a time factor of 0.5 that leaves 0.6, so two
    // pulses of unchanged speed are shown.
    count = std::max(1, static_cast<int>(std::lround(length / (2 * halfTime))));
}

void SetUniformScale(const eng::Ref<eng::GameObject>& g, float v) {
    if (g) g->transform().SetLocalScale({v, v, v});
}

// At once rather than at the frame's end: a completion that follows a removal must find it gone.
// The reference is let go as well, since an object already being destroyed still resolves.
void DestroyObject(eng::Ref<eng::GameObject>& g) {
    if (g) g->world().DestroyImmediate(g.Get());
    g.Reset();
}

}  // namespace

void SlotSymbol::SetIcon(const SlotIcon& icon, int id) {
    iconID = id;
    // WinLight later takes its sorting layer from this reference and uses layer 0 while it is
    // empty.
    sR = gameObject().GetComponent<eng::SpriteRenderer>();
    if (sR) sR->sprite = icon.iconSprite;
    winLightSprite = icon.addIconSprite;
}

eng::Transform* SlotSymbol::UnclippedParent() const {
    const eng::ClipRect* clip = eng::ClipRect::Enclosing(*this);
    return clip ? clip->transform().parent() : transform().parent();
}

float SlotSymbol::JumpGrowth() const {
    constexpr float kGrowth = 2;
    const eng::ClipRect* clip = eng::ClipRect::Enclosing(*this);
    const auto* renderer = gameObject().GetComponent<eng::SpriteRenderer>();
    if (!clip || !renderer || !renderer->sprite) return kGrowth;
    // Both widths include the whole parent chain's scale, so they compare in world units; the
    // absolute value allows for mirrored objects.
    const float tile = renderer->sprite->worldSize().x * std::fabs(transform().lossyScale().x);
    const float window = clip->size.x * std::fabs(clip->transform().lossyScale().x);
    // The width test comes first so that a tile of no width is never divided by. Such a tile gets
    // the full growth.
    if (!(tile > 0) || !std::isfinite(window / tile)) return kGrowth;
    // A tile 2 wide in a window 3 wide grows to 1.5 times, one in a window 5 wide stops at 2, and
    // a window narrower than the tile gives 1, so the copy never starts by shrinking.
    return std::clamp(window / tile, 1.0f, kGrowth);
}

void SlotSymbol::ShowParticles(bool activity,
                               const std::shared_ptr<eng::Prefab>& particlesTemplate) {
    if (!activity) {
        DestroyObject(particles);
        return;
    }
    // Particles already showing are kept, so repeated calls do not stack a second set.
    if (!particlesTemplate || particles) return;
    eng::Transform& t = transform();
    eng::GameObject& p = eng::Instantiate(*particlesTemplate, t.position());
    p.transform().SetRotation(t.rotation());
    p.transform().SetParent(UnclippedParent(), true);
    // Set after the parent, so the scale is relative to the new parent.
    p.transform().SetLocalScale(t.localScale());
    particles = &p;
}

eng::GameObject* SlotSymbol::CreateJumpClone(int addOrder) {
    auto* renderer = gameObject().GetComponent<eng::SpriteRenderer>();
    std::shared_ptr<eng::Sprite> sprite = renderer ? renderer->sprite : nullptr;
    int layer = renderer ? renderer->sortingLayer : 0;
    eng::SpriteRenderer* clone =
        Creator::CreateSpriteAtPosition(UnclippedParent(), sprite, transform().position(), layer,
                                        SortingOrder::SymbolsToFront + addOrder);
    return clone ? &clone->gameObject() : nullptr;
}

void SlotSymbol::WinJump(std::function<void()> completeCallBack, const eng::Transform* firstPos,
                         const eng::Transform* secPos, int addOrder, float delay) {
    eng::Ref<eng::GameObject> copy = CreateJumpClone(addOrder);
    eng::Ref<SlotSymbol> self = this;
    // Copies whose jump ended are gone: their references have turned false.
    jumpCopies_.erase(std::remove_if(jumpCopies_.begin(), jumpCopies_.end(),
                                     [](const eng::Ref<eng::GameObject>& g) { return !g; }),
                      jumpCopies_.end());
    // Several jumps of one tile may overlap; this list is how WinJumpCancel finds all their
    // copies.
    jumpCopies_.push_back(copy);
    eng::Ref<eng::Transform> top = firstPos, bottom = secPos;
    // Read once, so all steps of one jump keep the same pace. The caller's delay is not scaled by
    // it.
    const float k = ShowTimeFactor();
    // The jump's sequence belongs to the running jump alone: the continuations keep it alive.
    TweenSeq ts;
    const float growth = JumpGrowth();
    ts.Add([copy, self, delay, k, growth](std::function<void()> next) {
        // The tile may be gone by the time this step starts; the copy then grows from a scale of
        // 1.
        float s = self ? self->transform().localScale().x : 1.0f;
        SimpleTween::Value(copy, s, growth * s, 0.2f * k)
            .SetDelay(delay)
            .SetOnUpdate([copy](float v) {
                if (!copy) return;
                if (!copy->activeSelf()) copy->SetActive(true);
                SetUniformScale(copy, v);
            })
            .AddCompleteCallBack(next);
    });
    ts.Add([copy, top, k](std::function<void()> next) {
        eng::Vec3 from = copy ? copy->transform().position() : eng::Vec3{};
        // The target's height is read when the step starts, not when the jump was asked for.
        // Without a target the copy stays where it is for the length of the step.
        eng::Vec3 to = top ? top->position() : from;
        to.x = from.x;  // over its own reel
        SimpleTween::Move(copy, from, to, 0.5f * k)
            .SetEase(EaseAnim::EaseOutBounce)
            .AddCompleteCallBack(next);
    });
    ts.Add([copy, bottom, completeCallBack, k](std::function<void()> next) {
        eng::Vec3 from = copy ? copy->transform().position() : eng::Vec3{};
        eng::Vec3 to = bottom ? bottom->position() : from;
        to.x = from.x;
        SimpleTween::Move(copy, from, to, 0.5f * k)
            .SetEase(EaseAnim::EaseInCirc)
            .AddCompleteCallBack(next);
        float s = copy ? copy->transform().localScale().x : 0.0f;
        // Runs alongside the fall and ends last: it starts at 0.26 and takes 0.25, so it is done
        // at 0.51 against the fall's 0.5 (all times k). That is why the clean-up and the
        // completion hang on this tween and not on the fall.
        SimpleTween::Value(copy, s, 0.0f, 0.25f * k)
            .SetDelay(0.26f * k)
            .SetOnUpdate([copy](float v) { SetUniformScale(copy, v); })
            .AddCompleteCallBack([copy, completeCallBack]() mutable {
                DestroyObject(copy);
                if (completeCallBack) completeCallBack();
            });
    });
    ts.Start();
}

void SlotSymbol::WinJumpCancel() {
    // The copy's tweens end quietly with it; the shrink's completion is never reached.
    for (auto& copy : jumpCopies_) {
        // The tweens are cancelled while the copy still exists, because they are found through it.
        if (copy) SimpleTween::Cancel(copy.Get(), false);
        DestroyObject(copy);
    }
    jumpCopies_.clear();
}

void SlotSymbol::WinZoom(std::function<void()> completeCallBack, float delay, int count) {
    blinkTS = std::make_shared<TweenSeq>();
    // The pulses write x into y as well and set z to 1, so the closing step needs the full scale
    // from before to put the tile back.
    localScale = transform().localScale();
    eng::Ref<SlotSymbol> self = this;
    eng::Ref<eng::GameObject> tile = &gameObject();
    float pulseTime = 0.15f;
    PulseTiming(pulseTime, count);
    // Binds the two end scales and returns the step itself. The delay precedes every half pulse,
    // not just the first: two pulses with halves of 0.15 and a delay of 0.1 take 1 second in all.
    auto pulse = [self, tile, delay, pulseTime](float from, float to) {
        return [self, tile, delay, pulseTime, from, to](std::function<void()> next) {
            SimpleTween::Value(tile, from, to, pulseTime)
                .SetEase(EaseAnim::EaseInSine)
                .SetDelay(delay)
                .SetOnUpdate([self](float v) {
                    if (self) self->transform().SetLocalScale({v, v, 1});
                })
                .AddCompleteCallBack(next);
        };
    };
    float s = localScale.x;
    for (int i = 0; i < count; ++i) {
        blinkTS->Add(pulse(s, s * 1.1f));
        blinkTS->Add(pulse(s * 1.1f, s));
    }
    // The tile has its own scale back before the completion runs, so a completion that starts
    // another zoom measures the right size.
    blinkTS->Add([self, completeCallBack](std::function<void()> next) {
        if (self) self->transform().SetLocalScale(self->localScale);
        if (completeCallBack) completeCallBack();
        next();
    });
    blinkTS->Start();
}

void SlotSymbol::WinLight(std::function<void()> completeCallBack, float delay, int count) {
    lightTS = std::make_shared<TweenSeq>();
    localScale = transform().localScale();
    eng::Transform& t = transform();
    int layer = sR ? sR->sortingLayer : 0;
    // The overlay shares the tile's own parent, unlike a jump copy, so it stays within whatever
    // window clips the tile.
    eng::Ref<eng::SpriteRenderer> overlay = Creator::CreateSpriteAtPosition(
        t.parent(), winLightSprite, t.position(), layer, SortingOrder::SymbolsToFront);
    eng::Color c = overlay ? overlay->color : eng::Color::White();
    if (overlay) {
        overlay->transform().SetRotation(t.rotation());
        overlay->transform().SetLocalScale(t.localScale());
        winLightGO = &overlay->gameObject();
    } else {
        // Without an overlay the fades still run with nothing to colour, so the completion keeps
        // its usual timing.
        winLightGO.Reset();
    }
    eng::Ref<SlotSymbol> self = this;
    eng::Ref<eng::GameObject> tile = &gameObject();
    float fadeTime = 0.25f;  // a blink is one fade out and one back in
    PulseTiming(fadeTime, count);
    // The fades belong to the tile's own object, so cancelling the tile stops them as well.
    auto fade = [tile, overlay, c, delay, fadeTime](float from, float to) {
        return [tile, overlay, c, delay, fadeTime, from, to](std::function<void()> next) {
            SimpleTween::Value(tile, from, to, fadeTime)
                .SetEase(EaseAnim::EaseInSine)
                .SetDelay(delay)
                .SetOnUpdate([overlay, c](float v) {
                    // Only alpha changes; the tint stays as created, and the closing step restores
                    // the original alpha too.
                    if (overlay) overlay->color = {c.r, c.g, c.b, v};
                })
                .AddCompleteCallBack(next);
        };
    };
    for (int i = 0; i < count; ++i) {
        lightTS->Add(fade(1, 0));
        lightTS->Add(fade(0, 1));
    }
    lightTS->Add([self, overlay, c, completeCallBack](std::function<void()> next) {
        if (overlay) overlay->color = c;
        if (self) DestroyObject(self->winLightGO);
        if (completeCallBack) completeCallBack();
        next();
    });
    lightTS->Start();
}

void SlotSymbol::WinZoomCancel() {
    // The chain is broken before its tweens are cancelled, so that no further pulse follows.
    // Before the first zoom there is no chain to break.
    if (blinkTS) blinkTS->Break();
    // The cancelled tweens report 1 as their last value: a pulse ends at scale 1, a fade at
    // alpha 1.
    SimpleTween::Cancel(eng::Ref<eng::GameObject>(&gameObject()), false, 1.0f);
}

void SlotSymbol::WinLightCancel() {
    if (lightTS) lightTS->Break();
    // Pulses of a zoom stop here too, as they run on the same object.
    SimpleTween::Cancel(eng::Ref<eng::GameObject>(&gameObject()), false);
    // The closing step that normally removes the overlay may not be reached after a cancel, so it
    // is removed here.
    DestroyObject(winLightGO);
}

void SlotSymbol::OnDisable() {
    // Zoom goes first because only its cancel passes a last value of 1; after the light's cancel
    // no pulse would be left to receive it. Jump copies are not touched: they are objects of their
    // own and can finish without the tile.
    WinZoomCancel();
    WinLightCancel();
}

void SlotSymbol::OnDestroy() {
    // Repeating the cancels after a disable does no harm, since an overlay already removed has
    // left an empty reference.
    WinZoomCancel();
    WinLightCancel();
}

}  // namespace Sorvo
