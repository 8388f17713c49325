#pragma once
// The load-time checks of a machine's configuration. Whatever would crash, divide by zero, wrap a
// count or make the pay differ from what the reels show is rejected with a ContentError naming the
// file (the machine file when a MachineBuilder made the machine), the object and the field, with
// the numbers involved. Values that the configuration invariants clamp (times, angles and spreads
// of a spin) are clamped, not rejected; machine_builder.h lists which is which. A pay-table entry
// whose cell count differs from the reel count keeps its behaviour (it never matches) and gets one
// warning.
#include <cstddef>

namespace Sorvo {

class SlotController;

// When the slot controller wakes: the symbol set, the strips, the pay table and the numbers of
// the configuration.
void CheckMachine(const SlotController& sc);

// When the slot controller starts, once the reels are built and the pay lines are found: there is
// a pay line, the most a spin can win fits a coin count, the reels and their parents have a
// positive scale, and each read point sees the tile of its row, so the pay follows the picture.
void CheckBuiltMachine(const SlotController& sc, size_t payLines);
// The part of it that needs no built reels (the design tools, which never build the tiles, refuse
// with it what the game refuses): a pay line, the most a spin can win, positive scales.
void CheckMachineLimits(const SlotController& sc, size_t payLines);

// The limits, for the messages and the tests.
inline constexpr int kMinTilesCount = 5;  // the three rows face the viewer, a hidden back remains
inline constexpr int kMaxTilesCount = 1000;
// Tile steps one spin may turn (the strip length times the passes, one more than
// spinSpeedMultiplier): far beyond it, float rounding of the turn in degrees nears a tile step.
inline constexpr long long kMaxStepsPerSpin = 1000000;

}  // namespace Sorvo
