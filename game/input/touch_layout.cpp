/*
 * Measures which part of each control really answers a press, by probing screen points instead of
 * trusting the drawn shape. CollectTouchControls brings the layout up to date, then gathers
 * buttons and touch targets; both project their corners to a box on the screen and give
 * ReachableRect a test built on PressTaker. Controls with at least one hit go into the list, which
 * TouchControlsJson turns into text.
 */
#include "game/input/touch_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <optional>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/execute_events.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/ui_system.h"
#include "game/input/i_custom_message_target.h"
#include "game/input/touch_pad.h"

namespace Sorvo {

namespace {

// The object that takes a press landing on the UI at a screen point, as the event system picks it.
eng::GameObject* PressTaker(eng::UiSystem& ui, eng::Vec2 point) {
    eng::Graphic* hit = ui.Raycast(point);
    if (!hit) return nullptr;
    eng::GameObject* g = &hit->gameObject();
    // A press handler wins over a click handler; the click handler is looked up only when nothing
    // takes the press. The result is nullptr when the point hits no graphic or neither handler is
    // found.
    if (eng::GameObject* down = eng::ExecuteEvents::GetEventHandler<eng::IPointerDownHandler>(g))
        return down;
    return eng::ExecuteEvents::GetEventHandler<eng::IPointerClickHandler>(g);
}

struct Bounds {
    // Starts inside out, so the first Add sets all four sides and empty() holds until then. A box
    // of zero width or height does not count as empty.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    void Add(float x, float y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool empty() const { return x1 < x0 || y1 < y0; }
};

// The pixels from which a press reaches the control, sampled at pixel centres along the two lines
// through the middle of its drawn bounds (clipped to the screen); a whole pixel per hit sample.
std::optional<eng::Rect> ReachableRect(const Bounds& drawn, int screenW, int screenH,
                                       const std::function<bool(eng::Vec2)>& reaches) {
    // Rounds outwards to whole pixels and clips to the screen: a control drawn from 10.3 to 19.6
    // is sampled at pixels 10 to 19, with x1 = 20 exclusive.
    const int x0 = std::max(0, static_cast<int>(std::floor(drawn.x0)));
    const int y0 = std::max(0, static_cast<int>(std::floor(drawn.y0)));
    const int x1 = std::min(screenW, static_cast<int>(std::ceil(drawn.x1)));
    const int y1 = std::min(screenH, static_cast<int>(std::ceil(drawn.y1)));
    if (x1 <= x0 || y1 <= y0) return std::nullopt;
    // The middle is that of the visible part, so a control hanging off the screen is still sampled
    // where it shows: drawn from -40 to 60, it gets midX = 30, not 10.
    const float midX = (std::max(drawn.x0, 0.0f) + std::min(drawn.x1, float(screenW))) * 0.5f;
    const float midY = (std::max(drawn.y0, 0.0f) + std::min(drawn.y1, float(screenH))) * 0.5f;
    Bounds hit;
    // Walking two lines costs about width plus height probes instead of their product. Hits on
    // pixels 10 to 19 give x0 = 10 and x1 = 20, a width of 10; a gap between hits is spanned, not
    // cut out.
    for (int x = x0; x < x1; ++x)
        if (float cx = static_cast<float>(x) + 0.5f; reaches({cx, midY})) {
            hit.Add(static_cast<float>(x), midY);
            hit.Add(static_cast<float>(x + 1), midY);
        }
    for (int y = y0; y < y1; ++y)
        if (float cy = static_cast<float>(y) + 0.5f; reaches({midX, cy})) {
            hit.Add(midX, static_cast<float>(y));
            hit.Add(midX, static_cast<float>(y + 1));
        }
    if (hit.empty()) return std::nullopt;
    return eng::Rect{hit.x0, hit.y0, hit.x1 - hit.x0, hit.y1 - hit.y0};
}

void CollectButtons(eng::World& world, eng::UiSystem& ui, std::vector<TouchControl>& out) {
    const int w = eng::Screen::width(), h = eng::Screen::height();
    for (eng::Button* button : world.FindObjectsOfType<eng::Button>()) {
        if (!button->IsInteractable()) continue;
        auto* rect = button->gameObject().GetComponent<eng::RectTransform>();
        if (!rect) continue;
        // The corners are used as screen pixels directly, with no camera projection, unlike the
        // colliders of touch targets.
        eng::Vec3 corners[4];
        rect->GetWorldCorners(corners);
        Bounds drawn;
        for (const eng::Vec3& c : corners) drawn.Add(c.x, c.y);
        eng::GameObject* self = &button->gameObject();
        // A pixel counts only if the press goes to this very object, so whatever covers the button
        // and takes the press itself shrinks the rectangle.
        auto reach =
            ReachableRect(drawn, w, h, [&](eng::Vec2 p) { return PressTaker(ui, p) == self; });
        if (reach) out.push_back({self->Path(), *reach});
    }
}

// Touch targets hear the touch pads: a press reaches one where a pad takes it and the target's
// collider lies under the world point the pad computes.
void CollectTouchTargets(eng::World& world, eng::UiSystem& ui, std::vector<TouchControl>& out) {
    const eng::Camera* camera = eng::Camera::main();
    // Targets hear presses only through a pad, so with touch input off none is reachable; without
    // a main camera, points cannot be converted.
    if (!camera || !TouchPad::IsActive()) return;
    const int w = eng::Screen::width(), h = eng::Screen::height();
    for (eng::BoxCollider2D* collider : world.FindObjectsOfType<eng::BoxCollider2D>()) {
        if (!collider->isActiveAndEnabled() ||
            !GetInterface<ICustomMessageTarget>(collider->gameObject()))
            continue;
        const eng::Mat4& m = collider->transform().LocalToWorld();
        Bounds drawn;
        for (float sx : {-0.5f, 0.5f})
            for (float sy : {-0.5f, 0.5f}) {
                // Corners lie half a size either side of the offset: offset 1 and size 2 give
                // local x of 0 and 2. All four are projected, because a rotated collider needs
                // each of them for its screen box.
                eng::Vec3 local{collider->offset.x + sx * collider->size.x,
                                collider->offset.y + sy * collider->size.y, 0};
                eng::Vec3 s = camera->WorldToScreenPoint(m.TransformPoint(local));
                drawn.Add(s.x, s.y);
            }
        // The projected box only limits where to sample; the collider's own hit test decides, so
        // the empty corners around a rotated collider do not count.
        auto reaches = [&](eng::Vec2 p) {
            eng::GameObject* taker = PressTaker(ui, p);
            if (!taker || !taker->GetComponent<TouchPad>()) return false;
            eng::Vec3 at = camera->ScreenToWorldPoint({p.x, p.y, 0});
            return collider->Hit({at.x, at.y}, nullptr);
        };
        auto reach = ReachableRect(drawn, w, h, reaches);
        if (reach) out.push_back({collider->gameObject().Path(), *reach});
    }
}

// Keeps a path from ending its JSON string early: a"b becomes a\"b, and a backslash is doubled.
std::string Escaped(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

std::vector<TouchControl> CollectTouchControls(eng::World& world) {
    eng::UiSystem& ui = eng::UiSystem::Of(world);
    // Must come before the collecting, which reads rectangle corners and raycasts against the
    // current layout.
    ui.UpdateLayout();
    std::vector<TouchControl> out;
    CollectButtons(world, ui, out);
    CollectTouchTargets(world, ui, out);
    return out;
}

std::string TouchControlsJson(const std::vector<TouchControl>& controls, int screenWidth,
                              int screenHeight) {
    std::string out = "{\n  \"screen\": [" + std::to_string(screenWidth) + ", " +
                      std::to_string(screenHeight) +
                      "],\n  \"origin\": \"bottom-left\",\n  \"controls\": [";
    char number[32];
    for (size_t i = 0; i < controls.size(); ++i) {
        const eng::Rect& r = controls[i].rect;
        out += i ? ",\n    " : "\n    ";
        out += "{\"path\": \"" + Escaped(controls[i].path) + "\", \"rect\": [";
        const float values[] = {r.x, r.y, r.width, r.height};
        for (int k = 0; k < 4; ++k) {
            // %g drops trailing zeros and keeps six significant digits, so 120 prints as "120" and
            // 12.5 as "12.5". Even with the separator, a float fits well within the 32 bytes.
            std::snprintf(number, sizeof number, "%s%g", k ? ", " : "", values[k]);
            out += number;
        }
        out += "]}";
    }
    // An empty list closes on the same line, as "controls": [].
    out += controls.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

}  // namespace Sorvo
