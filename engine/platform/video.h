#pragma once
// The video backend interface: a window (or an offscreen target) with the renderer that draws into
// it. The null one (null/) is built in; a windowing backend comes with the platform the program
// links (desktop: SDL2 with GLES2) and registers itself.
#include <memory>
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
    // The refresh rate of the display the window is on, in Hz; 0 when unknown or offscreen.
    virtual double refreshRate() const { return 0; }
    // Appends what happened since the last call (window closed, keys, pointers, resizes).
    virtual void PollEvents(std::vector<PlatformEvent>& out) = 0;
};

struct VideoBackend {
    const char* name;
    // False when the system announces no display to open a window on.
    bool (*hasDisplay)();
    // One video at a time; nullptr with *error set when no window or GPU context can be made.
    std::unique_ptr<Video> (*create)(const VideoOptions& options, std::string* error);
};
void RegisterVideoBackend(const VideoBackend& backend);
// nullptr when the build has no windowing backend (the headless platform).
const VideoBackend* FindVideoBackend();

// A window or an offscreen target from the platform's backend; nullptr with *error set when there
// is none or it cannot open.
std::unique_ptr<Video> CreateVideo(const VideoOptions& options, std::string* error);
bool HasDisplay();

}  // namespace eng
