#pragma once
// The player's comfort options of the settings window: quick stop, turbo and calmer effects. Each
// is off by default and kept in the settings store; every use reads the store afresh, so a change
// takes effect from the next spin, flash or press on, wherever it was made.
namespace Sorvo {

class PlayerOptions {
public:
    static constexpr const char* kQuickStopKey = "sv_quickstop";
    static constexpr const char* kTurboKey = "sv_turbo";
    static constexpr const char* kCalmKey = "sv_calm";
    // With calmer effects, the most light flashes (one bright and one dark phase) per second:
    // a third of the three a second that photosensitive players must never see exceeded.
    static constexpr float kCalmFlashesPerSecond = 1.0f;

    // A spin press while the reels turn brings them to their drawn stops at once.
    static bool QuickStop();
    static void SetQuickStop(bool on);
    // Rotations and win shows run at the machine's turbo factor of their times.
    static bool Turbo();
    static void SetTurbo(bool on);
    // Nothing flashes faster than kCalmFlashesPerSecond, and the reels do not blur.
    static bool Calm();
    static void SetCalm(bool on);
};

}  // namespace Sorvo
