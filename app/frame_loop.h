#pragma once
// One frame of the game on a screen, the same for the desktop's window loop and the browser's
// animation frames: the platform's events, a step of the world with the real frame time, and a
// present when the frame drew something new. Pacing is the caller's: the desktop sleeps to the
// display, the browser calls once per animation frame.
#include <vector>

#include "engine/platform/platform_event.h"

namespace eng {
class Video;
class World;
}  // namespace eng

namespace app {

class InputRecorder;

class FrameLoop {
public:
    // escapeQuits: the Escape key ends the game when no window is open (a desktop window; a page
    // has no end).
    FrameLoop(eng::World& world, eng::Video& video, bool escapeQuits);

    // Runs one frame; false once the player asked to quit (or the recording failed), and then
    // nothing was stepped.
    bool Frame();
    // Writes every frame's events to the recorder (not owned; nullptr stops) and steps each frame
    // a fixed 1/60 s, as the replaying modes do, so that a replay sees each event in the same game
    // state.
    void Record(InputRecorder* recorder) { recorder_ = recorder; }

    // After frames that were not run (the page held the game still): the next frame steps one
    // ordinary frame time, not the time that went by.
    void ResumeAfterHold();

    // Whether the last frame drew and presented (an unchanged frame does neither), and how long
    // its present took.
    bool lastFrameDrawn() const { return lastDrawn_; }
    double lastPresentSeconds() const { return lastPresent_; }
    // Seconds the last frame's step and drawing took, without waiting for the screen.
    double lastWorkSeconds() const { return lastWork_; }

private:
    eng::World& world_;
    eng::Video& video_;
    bool escapeQuits_;
    double last_;
    bool lastDrawn_ = false;
    double lastPresent_ = 0;
    double lastWork_ = 0;
    std::vector<eng::PlatformEvent> events_;
    InputRecorder* recorder_ = nullptr;
};

// The steady clock of the process, in seconds.
double SteadySeconds();

}  // namespace app
