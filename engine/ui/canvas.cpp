/*
 * Fits a root canvas to the screen and scales its reference units to pixels. Enabling and
 * disabling enter it in and remove it from the world's UiSystem. UpdateLayout places the canvas
 * first and then lays out its rectangle, because the layout builds on the size set by the
 * placement.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace eng {

SORVO_COMPONENT(eng::Canvas)

float CanvasScaleFactor(Vec2 screen, Vec2 reference, float match) {
    // Zero or negative sizes have no usable logarithm, and a scale of 0 would break the division
    // in PlaceOnScreen.
    if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    float logW = std::log2(screen.x / reference.x);
    float logH = std::log2(screen.y / reference.y);
    // A 3840x1080 screen with a 1920x1080 reference gives logs 1 and 0; a match of 0.5 blends them
    // to 0.5, a scale of about 1.41.
    return std::exp2(Lerp(logW, logH, Clamp01(match)));
}

void Canvas::Awake() {
    if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    UiSystem::Of(world()).AddCanvas(*this);
}
void Canvas::OnDisable() {
    UiSystem::Of(world()).RemoveCanvas(*this);
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform().parent();
    return !p || !p->gameObject().GetComponentInParent<Canvas>();
}

Canvas& Canvas::rootCanvas() {
    Canvas* root = this;
    // Runs to the top without stopping at the first hit, so the outermost canvas wins.
    for (Transform* t = transform().parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return *root;
}

RectTransform& Canvas::rectTransform() const {
    auto* r = gameObject().GetComponent<RectTransform>();
    return r ? *r : gameObject().AddComponent<RectTransform>();
}

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) return 1;
    Vec2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    return CanvasScaleFactor(screen, referenceResolution, matchWidthOrHeight);
}

void Canvas::UpdateLayout() {
    PlaceOnScreen();
    rectTransform().UpdateLayout();
}

void Canvas::PlaceOnScreen() {
    RectTransform& r = rectTransform();
    if (isRootCanvas()) {
        float s = scaleFactor();
        float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        r.pivot = {0.5f, 0.5f};
        // Size times scale gives the screen again: 2560x1440 at scale 4/3 makes a 1920x1080
        // rectangle, which the centred pivot and position spread over exactly the whole screen.
        r.SetDrivenSize({w / s, h / s});
        // Only on change: every set invalidates the world matrices of the whole tree.
        Vec3 p = transform().position();
        if (p.x != w * 0.5f || p.y != h * 0.5f) transform().SetPosition({w * 0.5f, h * 0.5f, p.z});
        if (!(transform().rotation() == Quat{})) transform().SetRotation({});
        if (!(transform().localScale() == Vec3{s, s, 1})) transform().SetLocalScale({s, s, 1});
    }
}

}  // namespace eng
