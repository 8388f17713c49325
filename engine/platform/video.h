#pragma once
// The video backend interface: a window (or an offscreen target) with the renderer that draws into
// it. Backends: sdl/ (a window, or offscreen through SDL's "offscreen" driver) and null/.
#include <string>
#include <vector>

#include "engine/platform/platform_event.h"
#include "engine/render/renderer.h"

namespace eng {

struct VideoOptions {
    int width = 1280;  // window size in screen coordinates; in pixels offscreen
    int height = 720;
    std::string title = "Sorvo";
    bool offscreen = false;  // no window: render for screenshots and tests
    bool vsync = true;
};

class Video {
public:
    virtual ~Video() = default;
    virtual Renderer& renderer() = 0;
    // The size of the drawable in pixels (larger than the window on high-DPI screens).
    virtual int pixelWidth() const = 0;
    virtual int pixelHeight() const = 0;
    // Shows the frame just rendered. Read pixels back before this, not after.
    virtual void Present() = 0;
    // Appends what happened since the last call (window closed, keys, pointers, resizes).
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
};

}  // namespace eng
