#pragma once
// One frame of the game on a screen, the same for the desktop's window loop and the browser's
// animation frames: the platform's events, a step of the world with the real frame time, present.
#include <vector>

#include "engine/platform/platform_event.h"

namespace eng {
class Video;
class World;
}  // namespace eng

namespace app {

class FrameLoop {
public:
    // escapeQuits: the Escape key ends the game (a desktop window; a page has no end).
    FrameLoop(eng::World& world, eng::Video& video, bool escapeQuits);

    // Runs one frame; false once the player asked to quit, and then nothing was stepped.
    bool Frame();

    // Seconds the last frame's step and drawing took, without waiting for the screen.
    double lastWorkSeconds() const { return lastWork_; }

private:
    eng::World& world_;
    eng::Video& video_;
    bool escapeQuits_;
    double last_;
    double lastWork_ = 0;
    std::vector<eng::PlatformEvent> events_;
};

// The steady clock of the process, in seconds.
double SteadySeconds();

}  // namespace app
