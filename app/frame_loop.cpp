#include "app/frame_loop.h"

#include <algorithm>
#include <chrono>

#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/input/input_queue.h"
#include "engine/platform/video.h"

namespace app {

namespace {
// A long stall (a dragged window, a hidden tab, a debugger) must not turn into one huge step.
constexpr double kMaxFrameTime = 0.1;
}  // namespace

FrameLoop::FrameLoop(eng::World& world, eng::Video& video, bool escapeQuits)
    : world_(world), video_(video), escapeQuits_(escapeQuits), last_(SteadySeconds()) {}

bool FrameLoop::Frame() {
    events_.clear();
    video_.PollEvents(events_);
    for (const eng::PlatformEvent& e : events_) {
        if (e.type == eng::PlatformEventType::Quit ||
            (escapeQuits_ && e.type == eng::PlatformEventType::KeyDown && e.key == eng::kKeyEscape))
            return false;
        if (e.type == eng::PlatformEventType::Resized)
            eng::Screen::SetSize(static_cast<int>(e.x), static_cast<int>(e.y));
    }
    eng::InputQueue::Of(world_).Push(events_);
    double nowSeconds = SteadySeconds();
    double dt = std::min(kMaxFrameTime, nowSeconds - last_);
    last_ = nowSeconds;
    world_.Step(static_cast<float>(dt));
    lastWork_ = SteadySeconds() - nowSeconds;
    video_.Present();
    return true;
}

double SteadySeconds() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
}

}  // namespace app
