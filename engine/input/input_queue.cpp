/*
 * Buffers one world's key and pointer events in arrival order until a reader takes them all at
 * once.
 */
#include "engine/input/input_queue.h"

#include "engine/core/world.h"

namespace eng {

InputQueue& InputQueue::Of(World& world) {
    return world.Service<InputQueue>();
}

void InputQueue::Push(const PlatformEvent& event) {
    switch (event.type) {
        case PlatformEventType::KeyDown:
        case PlatformEventType::KeyUp:
        case PlatformEventType::PointerDown:
        case PlatformEventType::PointerUp:
        case PlatformEventType::PointerMove:
            break;
        default:
            return;
    }
    // When full, the oldest event makes room: push 1025 leaves 1024 queued and raises the drop
    // count by one.
    if (events_.size() >= kCapacity) {
        events_.erase(events_.begin());
        ++dropped_;
    }
    events_.push_back(event);
}

std::vector<PlatformEvent> InputQueue::Drain() {
    std::vector<PlatformEvent> out;
    out.swap(events_);
    return out;
}

}  // namespace eng
