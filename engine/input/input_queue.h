#pragma once
// The pointer and key events of one world between two frames. The app hands it what the platform
// reported (engine/platform/platform_event.h) before World::Step; the UI's event system drains it
// in the frame's Input phase. A world without a reader keeps only the newest events, so an idle
// queue cannot grow without bound.
#include <cstddef>
#include <vector>

#include "engine/platform/platform_event.h"

namespace eng {

class World;

// Pointer ids of PlatformEvent: the mouse is 0, touches count from 1.
inline constexpr int kMousePointerId = 0;
inline bool IsTouchPointer(int pointerId) {
    return pointerId > 0;
}

class InputQueue {
public:
    static constexpr size_t kCapacity = 1024;

    // The queue of a world (a per-world service).
    static InputQueue& Of(World& world);

    // Keeps pointer and key events; the others (quit, resize) are the app's business.
    void Push(const PlatformEvent& event);
    void Push(const std::vector<PlatformEvent>& events) {
        for (const PlatformEvent& e : events) Push(e);
    }
    // Every event in arrival order; the queue is empty afterwards.
    std::vector<PlatformEvent> Drain();
    bool empty() const { return events_.empty(); }
    size_t size() const { return events_.size(); }
    size_t droppedCount() const { return dropped_; }

private:
    std::vector<PlatformEvent> events_;
    size_t dropped_ = 0;
};

}  // namespace eng
