#pragma once
// Turns SDL mouse, touch and keyboard events into the engine's platform events (pointer and key).
// Needs no SDL_Init: it only reads the event structs, so tests can feed it made-up events.
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

#include "engine/platform/platform_event.h"

namespace eng {

class SdlInputTranslator {
public:
    // SDL reports mouse positions in window coordinates, which differ from drawable pixels on
    // high-density displays. Until set, both are taken to be eng::Screen's size.
    void SetWindowSize(int windowWidth, int windowHeight, int pixelWidth, int pixelHeight);

    // Appends what the event means for input; false when it is not an input event we use.
    bool Translate(const SDL_Event& event, std::vector<PlatformEvent>& out);

    size_t activeTouchCount() const { return fingers_.size(); }

private:
    struct Finger {
        int64_t device;
        int64_t finger;
        int id;
    };
    void MouseToPixels(int x, int y, PlatformEvent& ev) const;
    void TouchToPixels(float x, float y, PlatformEvent& ev) const;
    int FingerId(int64_t device, int64_t finger, bool allocate);
    void ReleaseFinger(int64_t device, int64_t finger);

    int windowWidth_ = 0, windowHeight_ = 0, pixelWidth_ = 0, pixelHeight_ = 0;
    bool mouseDown_ = false;
    std::vector<Finger> fingers_;
};

// The engine's key code of an SDL key: printable keys as their character, Escape, Back.
int32_t KeyFromSdl(SDL_Keycode code);

}  // namespace eng
