// A recording steps the game 1/60 s a frame; held to 60 frames a second by the window's pacer, its
// reels stop when the player saw them stop in the window, even where presents are slow without
// waiting for the display (software GL without vsync).
#include <gtest/gtest.h>

#include <optional>

#include "engine/platform/frame_pacer.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo {
namespace {

// Wall seconds from the start of a reel's two-second turn to its stop. recorded: every frame steps
// 1/60 s of game time; otherwise each frame steps the wall time since the last.
double ReelStopWallTime(bool recorded, double work, double present) {
    testing::MachineRig rig(testing::SmallMachine());
    std::optional<double> stoppedAt;
    double wall = 0, last = 0;
    eng::FramePacer pacer(60);
    auto frame = [&] {
        const double dt = recorded ? 1.0 / 60 : wall - last;
        last = wall;
        rig.world.Step(static_cast<float>(dt));
        wall += work + present;
        wall += pacer.AfterPresent(wall, present);
    };
    for (int i = 0; i < 30; ++i) frame();  // the machine is on screen before the player spins
    const double pressedAt = wall;
    rig.Reel(0).NextRotateCylinderEase(EaseAnim::EaseLinear, EaseAnim::EaseLinear,
                                       EaseAnim::EaseLinear, 2.0f, 0, 0.1f, 0.2f, 7, 7, 3,
                                       [&] { stoppedAt = wall; });
    for (int i = 0; i < 3600 && !stoppedAt; ++i) frame();
    EXPECT_TRUE(stoppedAt) << "the reels never stopped";
    return stoppedAt.value_or(0) - pressedAt;
}

TEST(RecordingPaceTest, RecordedReelsStopWhenTheWindowsDo) {
    struct Case {
        const char* what;
        double work, present;
    } cases[] = {
        {"light frames, no vsync", 0.001, 0.0001},
        {"software GL: presents a third of the period", 0.002, 0.0055},
    };
    for (const Case& c : cases) {
        const double window = ReelStopWallTime(false, c.work, c.present);
        EXPECT_GT(window, 2.0) << c.what;
        EXPECT_NEAR(ReelStopWallTime(true, c.work, c.present), window, 2.0 / 60) << c.what;
    }
}

}  // namespace
}  // namespace Sorvo
