// A script's events reaching the world's queue by frame, named objects found by their rectangle.
#include "engine/ui/input_player.h"

#include <gtest/gtest.h>

#include "engine/input/input_queue.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace eng {
namespace {

// Parses a three-line script and feeds it by explicit frame numbers. The world itself steps once,
// after the box is made and before its rectangle is looked up.
TEST(InputPlayerTest, FeedsEachFrameItsEventsAndFindsNamedObjects) {
    testing_ui::UiScene ui{800, 600};
    ui.Box("Spin", {700, 100}, {100, 50});
    ui.Frame();
    InputScript s;
    std::string error;
    ASSERT_TRUE(ParseInputScript("3 down 1 @Canvas/Spin\n3 up 1 10 10\n5 down 1 @Canvas/Nothing\n",
                                 "f.txt", &s, &error));
    InputPlayer player(std::move(s));
    InputQueue& queue = InputQueue::Of(ui.world);
    ASSERT_TRUE(player.Feed(ui.world, 2, &error));
    EXPECT_TRUE(queue.empty());
    ASSERT_TRUE(player.Feed(ui.world, 3, &error));
    auto events = queue.Drain();
    ASSERT_EQ(events.size(), 2u);
    // The name resolves to the box's centre, (700, 100), which is also its pixel position because
    // canvas units match the 800 x 600 screen.
    EXPECT_FLOAT_EQ(events[0].x, 700);
    EXPECT_FLOAT_EQ(events[0].y, 100);
    EXPECT_FALSE(player.Feed(ui.world, 5, &error));
    EXPECT_EQ(error, "f.txt line 3: no object 'Canvas/Nothing' in the scene at frame 5");
}

}  // namespace
}  // namespace eng
