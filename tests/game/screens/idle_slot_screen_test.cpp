// A machine at rest draws a frame only when something on it changes: once the scene's start has
// settled, the frame lamps are the one thing that moves, and they change only on their beat.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/content/assets.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/null/null_renderer.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "game/presentation/lamps_controller.h"

namespace Sorvo {
namespace {

constexpr float kDt = 1.0f / 60;

class IdleSlotScreenTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        eng::Assets::SetRoot(SORVO_CONTENT_DIR);
        eng::SceneManager::LoadBuildList();
        eng::SetSettings(&store);
        eng::Screen::SetSize(1280, 720);
        frames.SetOutput(&output);
        frames.SetSkipUnchangedFrames(true);  // as a window does
        eng::SceneManager::LoadScene(world, GetParam());
        Frames(5 * 60);  // the selected lines' burn and the start's other settling
    }
    void TearDown() override {
        eng::SetSettings(nullptr);
        eng::SceneManager::SetBuildList({});
    }
    // Frames drawn of n.
    int Frames(int n) {
        int drawn = 0;
        for (int i = 0; i < n; ++i) {
            world.Step(kDt);
            drawn += frames.lastFrameDrawn() ? 1 : 0;
        }
        return drawn;
    }

    eng::MemorySettings store;
    eng::LogCapture log;
    eng::World world;
    eng::NullRenderer output;
    eng::FrameRenderer& frames = eng::FrameRenderer::Of(world);
};

TEST_P(IdleSlotScreenTest, DrawsOnlyOnTheLampsBeatAndNothingOnceTheyAreOut) {
    LampsController* lamps = world.FindObjectOfType<LampsController>();
    ASSERT_NE(lamps, nullptr);
    const int seconds = 20;
    const int drawn = Frames(seconds * 60);
    std::printf("%s at rest: %d frames drawn in %d s\n", GetParam().c_str(), drawn, seconds);
    EXPECT_GT(drawn, 0);  // the lamps do flash
    EXPECT_LE(drawn, static_cast<int>(seconds / lamps->beatSeconds) + 1);

    lamps->CancelTween();
    Frames(1);
    EXPECT_EQ(Frames(10 * 60), 0) << "a frame drawn while nothing changed";
}

INSTANTIATE_TEST_SUITE_P(Machines, IdleSlotScreenTest,
                         ::testing::Values("FruitParty", "LuckySevens"));

}  // namespace
}  // namespace Sorvo
