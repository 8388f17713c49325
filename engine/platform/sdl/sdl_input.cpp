#include "engine/platform/sdl/sdl_input.h"

#include <SDL2/SDL_touch.h>

#include <algorithm>

#include "engine/render/camera.h"

namespace eng {

void SdlInputTranslator::SetWindowSize(int windowWidth, int windowHeight, int pixelWidth,
                                       int pixelHeight) {
    windowWidth_ = windowWidth;
    windowHeight_ = windowHeight;
    pixelWidth_ = pixelWidth;
    pixelHeight_ = pixelHeight;
}

// Pixel centres, with y turned upwards: SDL counts rows from the top.
void SdlInputTranslator::MouseToPixels(int x, int y, PlatformEvent& ev) const {
    float pw = static_cast<float>(pixelWidth_ > 0 ? pixelWidth_ : Screen::width());
    float ph = static_cast<float>(pixelHeight_ > 0 ? pixelHeight_ : Screen::height());
    float ww = windowWidth_ > 0 ? static_cast<float>(windowWidth_) : pw;
    float wh = windowHeight_ > 0 ? static_cast<float>(windowHeight_) : ph;
    ev.x = (static_cast<float>(x) + 0.5f) * pw / ww;
    ev.y = (wh - static_cast<float>(y) - 0.5f) * ph / wh;
}

// Touch positions come normalised to the window.
void SdlInputTranslator::TouchToPixels(float x, float y, PlatformEvent& ev) const {
    ev.x = x * static_cast<float>(pixelWidth_ > 0 ? pixelWidth_ : Screen::width());
    ev.y = (1.0f - y) * static_cast<float>(pixelHeight_ > 0 ? pixelHeight_ : Screen::height());
}

// SDL's finger ids are arbitrary 64-bit values; the engine's are small and reused, the lowest free
// one (from 1) for each new finger.
int SdlInputTranslator::FingerId(int64_t device, int64_t finger, bool allocate) {
    for (const Finger& f : fingers_)
        if (f.device == device && f.finger == finger) return f.id;
    if (!allocate) return 0;
    int id = 1;
    while (
        std::any_of(fingers_.begin(), fingers_.end(), [&](const Finger& f) { return f.id == id; }))
        ++id;
    fingers_.push_back({device, finger, id});
    return id;
}

void SdlInputTranslator::ReleaseFinger(int64_t device, int64_t finger) {
    fingers_.erase(
        std::remove_if(fingers_.begin(), fingers_.end(),
                       [&](const Finger& f) { return f.device == device && f.finger == finger; }),
        fingers_.end());
}

bool SdlInputTranslator::Translate(const SDL_Event& e, std::vector<PlatformEvent>& out) {
    using T = PlatformEventType;
    PlatformEvent ev;
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports every touch as a mouse event; the finger events already carry it.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
                return false;
            bool down = e.type == SDL_MOUSEBUTTONDOWN;
            if (down == mouseDown_)
                return false;  // a release whose press happened outside the window
            mouseDown_ = down;
            ev.type = down ? T::PointerDown : T::PointerUp;
            ev.pointerId = 0;
            MouseToPixels(e.button.x, e.button.y, ev);
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
            ev.type = T::PointerMove;
            ev.pointerId = 0;
            MouseToPixels(e.motion.x, e.motion.y, ev);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // With SDL_HINT_MOUSE_TOUCH_EVENTS SDL also reports every mouse event as a touch.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return false;
            bool down = e.type == SDL_FINGERDOWN;
            int id = FingerId(e.tfinger.touchId, e.tfinger.fingerId, down);
            if (id == 0) return false;  // motion or release of a finger whose press we never saw
            if (e.type == SDL_FINGERUP) ReleaseFinger(e.tfinger.touchId, e.tfinger.fingerId);
            ev.type = down                     ? T::PointerDown
                      : e.type == SDL_FINGERUP ? T::PointerUp
                                               : T::PointerMove;
            ev.pointerId = id;
            TouchToPixels(e.tfinger.x, e.tfinger.y, ev);
            break;
        }
        case SDL_WINDOWEVENT:
            // The mouse left the window: it is over nothing now, so hovered elements hear an exit.
            if (e.window.event != SDL_WINDOWEVENT_LEAVE) return false;
            ev.type = T::PointerMove;
            ev.pointerId = 0;
            ev.x = ev.y = -1;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.key = KeyFromSdl(e.key.keysym.sym);
            if (ev.key == kKeyUnknown) return false;
            ev.type = e.type == SDL_KEYDOWN ? T::KeyDown : T::KeyUp;
            break;
        default:
            return false;
    }
    out.push_back(ev);
    return true;
}

int32_t KeyFromSdl(SDL_Keycode code) {
    switch (code) {
        case SDLK_ESCAPE:
            return kKeyEscape;
        case SDLK_AC_BACK:
            return kKeyBack;
        case SDLK_KP_ENTER:
            return SDLK_RETURN;
        default:
            return code > 0 && code < 128 ? code : kKeyUnknown;
    }
}

}  // namespace eng
