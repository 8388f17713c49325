#pragma once
// What the platform reports between frames, free of any platform library's types. Positions are
// drawable pixels with the origin at the bottom left, like Screen and the camera use.
#include <cstdint>

namespace eng {

// Exposed: the window's contents were lost (uncovered, restored) and must be drawn again.
enum class PlatformEventType {
    Quit,
    Resized,
    Exposed,
    KeyDown,
    KeyUp,
    PointerDown,
    PointerUp,
    PointerMove
};

// Keys the engine names; others arrive as their character code when they have one.
enum Key : int32_t { kKeyUnknown = 0, kKeyEscape = 27, kKeyBack = 0x4000'0001 };

struct PlatformEvent {
    PlatformEventType type = PlatformEventType::Quit;
    int32_t key = kKeyUnknown;  // KeyDown, KeyUp
    int pointerId = 0;          // 0 is the mouse; touches count from 1
    float x = 0, y = 0;         // pointer position; new size for Resized
};

}  // namespace eng
