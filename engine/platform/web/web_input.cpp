/*
 * Turns the browser's html5 callbacks into platform events. Each callback gets the WebInput back
 * through its user pointer and appends to one pending queue, which Drain empties in arrival order.
 * Pointer positions are converted as they arrive, with the sizes last given to SetSizes, so a
 * resize does not change events already queued. The object must stay at its address from Attach to
 * Detach, because the registered callbacks hold that address.
 */
#include "engine/platform/web/web_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cctype>

namespace eng {

namespace {

using T = PlatformEventType;

WebInput& Of(void* user) {
    return *static_cast<WebInput*>(user);
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
    WebInput& in = Of(user);
    double x = static_cast<double>(e->targetX), y = static_cast<double>(e->targetY);
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            // Only button 0 counts, and the flag pairs presses with releases: a second press
            // without a release between them adds no event.
            if (e->button != 0 || in.mouseDown) return EM_FALSE;
            in.mouseDown = true;
            in.Pointer(T::PointerDown, 0, x, y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (e->button != 0 || !in.mouseDown) return EM_FALSE;  // pressed outside the canvas
            in.mouseDown = false;
            in.Pointer(T::PointerUp, 0, x, y);
            return EM_TRUE;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            in.Pointer(T::PointerMove, 0, x, y);
            return EM_FALSE;
        case EMSCRIPTEN_EVENT_MOUSELEAVE: {
            // Over nothing now: hovered elements hear an exit, as on the desktop.
            PlatformEvent ev;
            ev.type = T::PointerMove;
            // Pushed directly because -1 is already in drawable pixels, just outside the bottom
            // left corner; Pointer would scale and flip it.
            ev.x = ev.y = -1;
            in.Push(ev);
            return EM_FALSE;
        }
        default:
            return EM_FALSE;
    }
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
    WebInput& in = Of(user);
    for (int i = 0; i < e->numTouches; ++i) {
        const EmscriptenTouchPoint& t = e->touches[i];
        // The list also holds fingers that did not cause this event; without the check a resting
        // finger would repeat its events.
        if (!t.isChanged) continue;
        bool start = type == EMSCRIPTEN_EVENT_TOUCHSTART;
        int id = in.TouchId(t.identifier, start);
        // Moves and ends of a touch whose start was not recorded have no id and are dropped.
        if (id == 0) continue;
        double x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
        if (start) {
            in.Pointer(T::PointerDown, id, x, y);
        } else if (type == EMSCRIPTEN_EVENT_TOUCHMOVE) {
            in.Pointer(T::PointerMove, id, x, y);
        } else {
            // The id was copied above, so the release event still carries it although the slot is
            // now free for the next finger.
            in.ReleaseTouch(t.identifier);
            // A cancelled touch (the browser took the gesture) lifts off nowhere: it clicks
            // nothing.
            if (type == EMSCRIPTEN_EVENT_TOUCHCANCEL) x = y = -1e6;
            in.Pointer(T::PointerUp, id, x, y);
        }
    }
    // Handled here: no emulated mouse events, no scrolling or zooming of the page.
    return EM_TRUE;
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
    int32_t key = KeyFromBrowser(e->key);
    // Auto-repeat is dropped, so holding a key gives one KeyDown until its KeyUp.
    if (key == kKeyUnknown || e->repeat) return EM_FALSE;
    PlatformEvent ev;
    ev.type = type == EMSCRIPTEN_EVENT_KEYDOWN ? T::KeyDown : T::KeyUp;
    ev.key = key;
    Of(user).Push(ev);
    // Only space is consumed; other keys keep their default action in the browser.
    return key == ' ';  // the page must not scroll
}

}  // namespace

void WebInput::Attach(const char* canvasSelector) {
    // The copy is kept for Detach, which needs the same selector to clear the callbacks; a
    // non-empty one also marks the object as attached.
    selector_ = canvasSelector;
    const char* c = selector_.c_str();
    emscripten_set_mousedown_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mouseup_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_mouseleave_callback(c, this, EM_TRUE, OnMouse);
    emscripten_set_touchstart_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchmove_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchend_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_touchcancel_callback(c, this, EM_TRUE, OnTouch);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
}

void WebInput::Detach() {
    // Makes Detach harmless before Attach or when called twice.
    if (selector_.empty()) return;
    const char* c = selector_.c_str();
    emscripten_set_mousedown_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseleave_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(c, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    selector_.clear();
}

void WebInput::SetSizes(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    // Pointer divides by these, so a canvas without any CSS size counts as 1 wide or high.
    cssWidth_ = cssWidth > 0 ? cssWidth : 1;
    cssHeight_ = cssHeight > 0 ? cssHeight : 1;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
}

void WebInput::Drain(std::vector<PlatformEvent>& out) {
    out.insert(out.end(), pending_.begin(), pending_.end());
    pending_.clear();
}

// Pixel centres, with y turned upwards: the page counts rows from the top.
void WebInput::Pointer(PlatformEventType type, int pointerId, double cssX, double cssY) {
    PlatformEvent ev;
    ev.type = type;
    ev.pointerId = pointerId;
    // With a 400 x 300 canvas backed by 800 x 600 pixels both scales are 2: CSS (10, 0) becomes x
    // = 10.5 * 2 = 21 and y = 600 - 0.5 * 2 = 599, in the top row.
    double sx = pixelWidth_ / cssWidth_, sy = pixelHeight_ / cssHeight_;
    ev.x = static_cast<float>((cssX + 0.5) * sx);
    ev.y = static_cast<float>(pixelHeight_ - (cssY + 0.5) * sy);
    pending_.push_back(ev);
}

int WebInput::TouchId(long identifier, bool allocate) {
    // A known identifier keeps its id even when allocation is asked for, so a repeated start takes
    // no second slot.
    for (const Touch& t : touches_)
        if (t.identifier == identifier) return t.id;
    if (!allocate) return 0;
    // Counts up past the ids in use: with 1 and 3 held, a new finger gets 2. Starting at 1 leaves
    // 0 to the mouse and to the "not found" result.
    int id = 1;
    while (
        std::any_of(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.id == id; }))
        ++id;
    touches_.push_back({identifier, id});
    return id;
}

void WebInput::ReleaseTouch(long identifier) {
    // An unknown identifier removes nothing.
    touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                  [&](const Touch& t) { return t.identifier == identifier; }),
                   touches_.end());
}

// Names are matched first; what remains must be a single ASCII byte. "A" and "a" both give 97, so
// letting go of Shift before the letter still pairs its KeyUp with its KeyDown, while longer names
// such as "ArrowLeft" end as unknown.
int32_t KeyFromBrowser(const std::string& key) {
    if (key == "Escape") return kKeyEscape;
    if (key == "GoBack" || key == "BrowserBack") return kKeyBack;
    if (key == "Enter") return '\r';
    if (key == "Backspace") return '\b';
    if (key == "Tab") return '\t';
    // Printable keys by their lower-case character, as desktop key codes are.
    if (key.size() == 1 && static_cast<unsigned char>(key[0]) < 128)
        return std::tolower(static_cast<unsigned char>(key[0]));
    return kKeyUnknown;
}

}  // namespace eng
