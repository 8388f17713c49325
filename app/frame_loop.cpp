#include "app/frame_loop.h"

#include <algorithm>
#include <chrono>

#include "app/scripted_input.h"
#include "engine/core/world.h"
#include "engine/input/input_queue.h"
#include "engine/platform/video.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderer.h"
#include "engine/ui/key_focus.h"

namespace app {

namespace {
// A long stall (a dragged window, a hidden tab, a debugger) must not turn into one huge step.
constexpr double kMaxFrameTime = 0.1;
constexpr double kRecordedFrameTime = 1.0 / 60.0;
}  // namespace

FrameLoop::FrameLoop(eng::World& world, eng::Video& video, bool escapeQuits)
    : world_(world), video_(video), escapeQuits_(escapeQuits), last_(SteadySeconds()) {}

bool FrameLoop::Frame() {
    eng::FrameRenderer& frames = eng::FrameRenderer::Of(world_);
    events_.clear();
    video_.PollEvents(events_);
    for (const eng::PlatformEvent& e : events_) {
        if (e.type == eng::PlatformEventType::Quit) return false;
        // Escape closes the window on top (the UI hears it this step); with none open it quits.
        if (escapeQuits_ && e.type == eng::PlatformEventType::KeyDown && e.key == eng::kKeyEscape &&
            !eng::KeyFocus::Current(world_))
            return false;
        if (e.type == eng::PlatformEventType::Resized)
            eng::Screen::SetSize(static_cast<int>(e.x), static_cast<int>(e.y));
        if (e.type == eng::PlatformEventType::Exposed || e.type == eng::PlatformEventType::Resized)
            frames.Invalidate();
    }
    eng::InputQueue::Of(world_).Push(events_);
    // A recording that cannot be written ends the game rather than losing the rest of the play.
    if (recorder_ && !recorder_->Record(world_.frameCount() + 1, events_)) return false;
    double now = SteadySeconds();
    double dt = recorder_ ? kRecordedFrameTime : std::min(kMaxFrameTime, now - last_);
    last_ = now;
    world_.Step(static_cast<float>(dt));
    double stepped = SteadySeconds();
    lastWork_ = stepped - now;
    lastDrawn_ = frames.lastFrameDrawn();
    lastPresent_ = 0;
    if (lastDrawn_) {
        video_.Present();
        lastPresent_ = SteadySeconds() - stepped;
    }
    return true;
}

void FrameLoop::ResumeAfterHold() {
    last_ = SteadySeconds() - kRecordedFrameTime;
}

double SteadySeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace app
