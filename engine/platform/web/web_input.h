#pragma once
// The browser's mouse, touch and key events as platform events. The canvas sits at the page's top
// left; positions arrive in CSS pixels from its top left and leave as drawable pixels from the
// bottom left.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/platform_event.h"

namespace eng {

class WebInput {
public:
    // Registers the html5 callbacks on the canvas (pointers) and the window (keys).
    void Attach(const char* canvasSelector);
    void Detach();

    void SetSizes(double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);
    // Moves what arrived since the last call to `out`.
    void Drain(std::vector<PlatformEvent>& out);

    // Public for the C callbacks.
    void Pointer(PlatformEventType type, int pointerId, double cssX, double cssY);
    // Browser touch identifiers become small ids, the lowest free one from 1 for each new finger;
    // 0 for a touch whose start was never seen.
    int TouchId(long identifier, bool allocate);
    void ReleaseTouch(long identifier);
    void Push(const PlatformEvent& e) { pending_.push_back(e); }
    bool mouseDown = false;

private:
    struct Touch {
        long identifier;
        int id;
    };
    std::string selector_;
    std::vector<PlatformEvent> pending_;
    std::vector<Touch> touches_;
    double cssWidth_ = 1, cssHeight_ = 1;
    int pixelWidth_ = 1, pixelHeight_ = 1;
};

// A key as the engine names it, from the browser's KeyboardEvent.key; kKeyUnknown for keys the
// engine does not use.
int32_t KeyFromBrowser(const std::string& key);

}  // namespace eng
