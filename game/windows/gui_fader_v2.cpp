/*
 * Runs a window's appearing and disappearing as tweens on this object. FadeIn and FadeOut pick an
 * alpha fade, a move or a scale from the options; moves and scales read the panel's present
 * position, scale or size as they begin and let the tween drive it from there. Finish wraps the
 * caller's callback so that the fader's own event follows it. Tween callbacks hold Refs and look
 * them up at each step, because the window can be destroyed while a tween runs. Initialize builds
 * the record that the alpha fades work on.
 */
#include "game/windows/gui_fader_v2.h"

#include <string>

#include "engine/content/registry.h"
#include "engine/services/log.h"
#include "engine/ui/rect_transform.h"
#include "game/tween/simple_tween.h"

SORVO_COMPONENT(Sorvo::GuiFader_v2)

namespace Sorvo {

namespace {

struct Edges {
    float L, B, R, T;
};

// Corner 0 supplies the left and bottom edges and corner 2 the right and top, so the result
// describes a rectangle that is not rotated.
Edges WorldEdges(const eng::RectTransform& rect) {
    eng::Vec3 c[4];
    rect.GetWorldCorners(c);
    return {c[0].x, c[0].y, c[2].x, c[2].y};
}

eng::Vec2 WorldSize(const eng::RectTransform& rect) {
    Edges e = WorldEdges(rect);
    return {e.R - e.L, e.T - e.B};
}

// The scale a panel grows from or shrinks to: nothing for CenterXY, no height where the width
// stays, no width where the height stays.
eng::Vec3 CollapsedScale(ScaleType type, eng::Vec3 S) {
    // For S = (2, 3, 1), Top gives (2, 0, 0), Left gives (0, 3, 0) and CenterXY gives (0, 0, 0).
    // CenterX keeps x and flattens y, and CenterY does the reverse.
    switch (type) {
        case ScaleType::CenterX:
        case ScaleType::Top:
        case ScaleType::Bottom:
            return {S.x, 0, 0};
        case ScaleType::CenterY:
        case ScaleType::Left:
        case ScaleType::Right:
            return {0, S.y, 0};
        case ScaleType::CenterXY:
            break;
    }
    return {0, 0, 0};
}

}  // namespace

WindowOpions& GuiFader_v2::Options() {
    // Created on first need, so later calls return the same object and changes made through the
    // reference last.
    if (!winOptions) winOptions.emplace();
    return *winOptions;
}

// The transitions call this only while initialised is false. A later change of backGround or
// guiPanel therefore reaches the alpha fades only after another call, which starts again from an
// empty record.
void GuiFader_v2::Initialize() {
    fObjectR.reset();
    if (eng::RectTransform* bg = backGround.Get()) fObjectR.emplace(bg->gameObject());
    if (eng::RectTransform* panel = guiPanel.Get()) {
        FaderObjectsRec panelRec(panel->gameObject());
        // The panel's record joins the background's, so the alpha fades treat both together;
        // without a background the panel's record stands alone.
        if (fObjectR)
            fObjectR->Add(panelRec);
        else
            fObjectR = std::move(panelRec);
    }
    initialised = true;
}

void GuiFader_v2::SetInitState() {
    if (initialised && fObjectR) fObjectR->SetInitState();
}

GuiFader_v2::Action GuiFader_v2::Finish(Action completeCallBack, bool opening) {
    // A tween stores the returned function and may run it after this component is destroyed, so it
    // carries a Ref instead of a bare pointer.
    eng::Ref<GuiFader_v2> self = this;
    return [self, completeCallBack = std::move(completeCallBack), opening] {
        if (!self) return;
        if (completeCallBack) completeCallBack();
        // The caller's callback may have destroyed the window at once.
        if (GuiFader_v2* fader = self.Get())
            (opening ? fader->completeCallback_in : fader->completeCallback_out).Invoke();
    };
}

void GuiFader_v2::FadeIn(float tweenDelay, Action completeCallBack) {
    // With nothing to animate, the caller's callback runs before this returns, and the completion
    // event is not invoked.
    if (!backGround && !guiPanel) {
        if (completeCallBack) completeCallBack();
        return;
    }
    if (!initialised) Initialize();
    WindowOpions& o = Options();
    // The closing transitions leave layers inactive, so a window shown again needs them switched
    // on before its tween starts.
    for (auto* layer : {&guiMask, &guiPanel, &backGround})
        if (eng::RectTransform* r = layer->Get()) r->gameObject().SetActive(true);
    switch (o.inAnim) {
        case WinAnimType::AlphaFade:
            // The alpha fade is the only transition that honours tweenDelay and takes its time as
            // an argument; the other two read theirs from the options and start without a delay.
            AlphaFadeIn(tweenDelay, o.inFadeAnim.time, std::move(completeCallBack));
            return;
        case WinAnimType::Move:
            MoveIn(tweenDelay, 0, std::move(completeCallBack));
            return;
        case WinAnimType::Scale:
            ScaleIn(tweenDelay, 0, std::move(completeCallBack));
            return;
    }
    eng::LogError("GuiFader_v2 on " + gameObject().Path() + ": inAnim " +
                  std::to_string(static_cast<int>(o.inAnim)) + " is no transition");
}

// Mirrors FadeIn with the out options, but activates no layers itself: the alpha fade switches its
// own objects on, while a move or scale takes the panel as it finds it.
void GuiFader_v2::FadeOut(float tweenDelay, Action completeCallBack) {
    if (!backGround && !guiPanel) {
        if (completeCallBack) completeCallBack();
        return;
    }
    if (!initialised) Initialize();
    WindowOpions& o = Options();
    switch (o.outAnim) {
        case WinAnimType::AlphaFade:
            AlphaFadeOut(tweenDelay, o.outFadeAnim.time, std::move(completeCallBack));
            return;
        case WinAnimType::Move:
            MoveOut(tweenDelay, 0, std::move(completeCallBack));
            return;
        case WinAnimType::Scale:
            ScaleOut(tweenDelay, 0, std::move(completeCallBack));
            return;
    }
    eng::LogError("GuiFader_v2 on " + gameObject().Path() + ": outAnim " +
                  std::to_string(static_cast<int>(o.outAnim)) + " is no transition");
}

void GuiFader_v2::AlphaFadeIn(float tweenDelay, float tweenTime, Action completeCallBack) {
    if (!initialised) Initialize();
    // Applied before the tween exists, so the window does not show at full alpha while tweenDelay
    // runs.
    if (fObjectR) fObjectR->SetAlpha(0);
    eng::Ref<GuiFader_v2> self = this;
    SimpleTween::Value(&gameObject(), 0, 1, tweenTime)
        .SetEase(EaseAnim::EaseInCirc)
        .SetDelay(tweenDelay)
        .SetOnUpdate([self](float v) {
            if (GuiFader_v2* f = self.Get(); f && f->fObjectR) f->fObjectR->SetAlphaK(v);
        })
        .AddCompleteCallBack(Finish(std::move(completeCallBack), true));
}

void GuiFader_v2::AlphaFadeOut(float tweenDelay, float tweenTime, Action completeCallBack) {
    if (!initialised) Initialize();
    if (fObjectR) fObjectR->SetActive(true);
    eng::Ref<GuiFader_v2> self = this;
    Action finish = Finish(std::move(completeCallBack), false);
    SimpleTween::Value(&gameObject(), 1, 0, tweenTime)
        .SetEase(EaseAnim::EaseInCirc)
        .SetDelay(tweenDelay)
        .SetOnUpdate([self](float v) {
            if (GuiFader_v2* f = self.Get(); f && f->fObjectR) f->fObjectR->SetAlphaK(v);
        })
        .AddCompleteCallBack([self, finish] {
            // The objects are switched off before finish runs, because the caller's callback may
            // destroy the window and this fader with it.
            if (GuiFader_v2* f = self.Get(); f && f->fObjectR) f->fObjectR->SetActive(false);
            finish();
        });
}

// Callers must have checked guiPanel, which is dereferenced at once. The mask's position replaces
// customPosition only for a move-in with useMask set and a mask present. AsIs keeps a move-in
// where it is and sends a move-out back to startPosition, the place the last move-in began.
eng::Vec3 GuiFader_v2::MoveTarget(const MoveAnim& anim, bool moveIn) const {
    eng::RectTransform& panel = *guiPanel;
    const eng::Vec3 here = panel.transform().position();
    if (anim.toPosition == Position::CustomPosition) {
        if (moveIn && anim.useMask && guiMask) return guiMask->transform().position();
        return anim.customPosition;
    }
    if (anim.toPosition == Position::AsIs) return moveIn ? here : startPosition;
    // The remaining positions are worked out from this object's own rectangle and the panel's
    // world size. Without such a rectangle, or when PlaceByRect has no answer, the target is the
    // panel's present place and the tween runs its time without moving it.
    auto* own = gameObject().GetComponent<eng::RectTransform>();
    if (!own) return here;
    Edges e = WorldEdges(*own);
    eng::Vec2 size = WorldSize(panel);
    return PlaceByRect(anim.toPosition, e.L, e.B, e.R, e.T, size.x, size.y, here.z).value_or(here);
}

void GuiFader_v2::MoveIn(float, float, Action completeCallBack) {
    // Built before the checks, so that a missing panel still ends with both the callback and the
    // event, at once and without a tween.
    Action finish = Finish(std::move(completeCallBack), true);
    eng::RectTransform* panel = guiPanel.Get();
    if (!panel || !Options().inMoveAnim) {
        if (panel)
            eng::LogError("GuiFader_v2 on " + gameObject().Path() + ": a move-in needs inMoveAnim");
        else
            finish();
        return;
    }
    const MoveAnim& anim = *Options().inMoveAnim;
    // Stored before the first tween step moves the panel, because a later move-out with AsIs
    // returns here.
    startPosition = panel->transform().position();
    eng::Ref<eng::RectTransform> panelRef = panel;
    SimpleTween::Value(&gameObject(), startPosition, MoveTarget(anim, true), anim.time)
        .SetOnUpdate([panelRef](eng::Vec3 p) {
            if (eng::RectTransform* r = panelRef.Get()) r->transform().SetPosition(p);
        })
        .AddCompleteCallBack(std::move(finish));
}

// Ends the move and scale closings; the alpha fade switches off its recorded objects instead.
// guiMask is left as it is.
void GuiFader_v2::DeactivatePanelAndBackground() {
    for (auto* layer : {&guiPanel, &backGround})
        if (eng::RectTransform* r = layer->Get()) r->gameObject().SetActive(false);
}

void GuiFader_v2::MoveOut(float, float, Action completeCallBack) {
    Action finish = Finish(std::move(completeCallBack), false);
    eng::RectTransform* panel = guiPanel.Get();
    if (!panel || !Options().outMoveAnim) {
        if (panel)
            eng::LogError("GuiFader_v2 on " + gameObject().Path() +
                          ": a move-out needs outMoveAnim");
        else
            finish();
        return;
    }
    const MoveAnim& anim = *Options().outMoveAnim;
    eng::Vec3 target = MoveTarget(anim, false);
    panel->pivot = {0.5f, 0.5f};
    eng::Ref<eng::RectTransform> panelRef = panel;
    eng::Ref<GuiFader_v2> self = this;
    SimpleTween::Value(&gameObject(), panel->transform().position(), target, anim.time)
        .SetOnUpdate([panelRef](eng::Vec3 p) {
            if (eng::RectTransform* r = panelRef.Get()) r->transform().SetPosition(p);
        })
        .AddCompleteCallBack([self, finish] {
            if (GuiFader_v2* f = self.Get()) f->DeactivatePanelAndBackground();
            finish();
        });
}

void GuiFader_v2::ScaleIn(float, float, Action completeCallBack) {
    Action finish = Finish(std::move(completeCallBack), true);
    eng::RectTransform* panel = guiPanel.Get();
    if (!panel || !Options().inScaleAnim) {
        if (panel)
            eng::LogError("GuiFader_v2 on " + gameObject().Path() +
                          ": a scale-in needs inScaleAnim");
        else
            finish();
        return;
    }
    const ScaleAnim& anim = *Options().inScaleAnim;
    eng::Transform& t = panel->transform();
    // S and p0 are where the tween ends, so the panel must have its full scale and resting place
    // when this is called.
    const eng::Vec3 S = t.localScale();
    // Measured before the collapse below; afterwards the world size along a collapsed axis would
    // be 0 and the edge could not be held.
    const eng::Vec2 size = WorldSize(*panel);
    const float w = size.x, h = size.y;
    const eng::Vec3 p0 = t.position();
    const ScaleType type = anim.scaleType;
    const eng::Vec3 start = CollapsedScale(type, S);
    // Where the panel sits at scale v so that the named edge stays put.
    auto placeAt = [=](eng::Vec3 v) -> std::optional<eng::Vec3> {
        // For Top with h = 200 and a full scale of 1, v.y = 0.5 puts a centred pivot at p0.y + 100
        // - 50 = p0.y + 50. The panel is then 100 high, so its top stays at p0.y + 100. At v.y = 1
        // the offset is 0. The centre types return no position because they need no shift.
        switch (type) {
            case ScaleType::Top:
                return eng::Vec3{p0.x, p0.y + h / 2 - 0.5f * h * v.y, p0.z};
            case ScaleType::Bottom:
                return eng::Vec3{p0.x, p0.y - h / 2 + 0.5f * h * v.y, p0.z};
            case ScaleType::Left:
                return eng::Vec3{p0.x - w / 2 + 0.5f * w * v.x, p0.y, p0.z};
            case ScaleType::Right:
                return eng::Vec3{p0.x + w / 2 - 0.5f * w * v.x, p0.y, p0.z};
            default:
                return std::nullopt;
        }
    };
    // The start scale at once, so no frame shows the shifted panel at its full size.
    t.SetLocalScale(start);
    // A zero vector serves each type, since placeAt reads only the axis that starts collapsed.
    if (auto shifted = placeAt({0, 0, 0})) t.SetPosition(*shifted);
    eng::Ref<eng::RectTransform> panelRef = panel;
    SimpleTween::Value(&gameObject(), start, S, anim.time)
        .SetOnUpdate([panelRef, placeAt](eng::Vec3 v) {
            eng::RectTransform* r = panelRef.Get();
            if (!r) return;
            r->transform().SetLocalScale(v);
            if (auto p = placeAt(v)) r->transform().SetPosition(*p);
        })
        .AddCompleteCallBack(std::move(finish));
}

void GuiFader_v2::ScaleOut(float, float, Action completeCallBack) {
    Action finish = Finish(std::move(completeCallBack), false);
    eng::RectTransform* panel = guiPanel.Get();
    if (!panel || !Options().outScaleAnim) {
        if (panel)
            eng::LogError("GuiFader_v2 on " + gameObject().Path() +
                          ": a scale-out needs outScaleAnim");
        else
            finish();
        return;
    }
    const ScaleAnim& anim = *Options().outScaleAnim;
    eng::Transform& t = panel->transform();
    const eng::Vec3 S = t.localScale();
    const eng::Vec2 size = WorldSize(*panel);
    const float w = size.x, h = size.y;
    const eng::Vec3 p0 = t.position();
    const ScaleType type = anim.scaleType;
    const eng::Vec3 end = CollapsedScale(type, S);
    eng::Ref<eng::RectTransform> panelRef = panel;
    eng::Ref<GuiFader_v2> self = this;
    // The starting measurements are captured by value, so each step is computed from them and not
    // from the panel's already changed state, and no error builds up.
    SimpleTween::Value(&gameObject(), S, end, anim.time)
        .SetOnUpdate([=](eng::Vec3 v) {
            eng::RectTransform* r = panelRef.Get();
            if (!r) return;
            eng::Transform& pt = r->transform();
            // The shift is half the height or width lost so far. For Top with h = 200, S.y = 1 and
            // v.y = 0.25 it is 0.5 * 200 * 0.75 = 75 upwards; the remaining height of 50 then
            // still reaches p0.y + 100 about a centred pivot.
            switch (type) {
                case ScaleType::Top:
                    pt.SetPosition({p0.x, p0.y + 0.5f * h * (S.y - v.y), p0.z});
                    break;
                case ScaleType::Bottom:
                    pt.SetPosition({p0.x, p0.y - 0.5f * h * (S.y - v.y), p0.z});
                    break;
                case ScaleType::Left:
                    pt.SetPosition({p0.x - 0.5f * w * (S.x - v.x), p0.y, p0.z});
                    break;
                case ScaleType::Right:
                    pt.SetPosition({p0.x + 0.5f * w * (S.x - v.x), p0.y, p0.z});
                    break;
                default:
                    break;
            }
            pt.SetLocalScale(v);
        })
        .AddCompleteCallBack([self, finish] {
            if (GuiFader_v2* f = self.Get()) f->DeactivatePanelAndBackground();
            finish();
        });
}

}  // namespace Sorvo
