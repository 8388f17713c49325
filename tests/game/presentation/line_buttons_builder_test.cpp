// The machines' line buttons as a player meets them on a phone: each stands beside the row where
// its line meets the reels on its side (the first reel for the left column, the last for the
// right), and the touch areas of one row share its height edge to edge.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/services/settings.h"
#include "game/core/ray_caster.h"
#include "game/core/slot_controller.h"
#include "game/core/slot_group_behavior.h"
#include "game/input/touch_layout.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/line_button_behavior.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/game/core/machine_rig.h"
#include "tests/game/game_scene_test.h"

namespace Sorvo::testing {
namespace {

class LineButtonsBuilderTest : public GameSceneTest {
protected:
    eng::testing_ui::ScreenSize screen{844, 390};
};

float ScreenY(const RayCaster& point) {
    return eng::Camera::main()->WorldToScreenPoint(point.transform().position()).y;
}

TEST_F(LineButtonsBuilderTest, EachButtonStandsBesideTheRowItsLineMeetsAndRowsShareTheirHeight) {
    for (const char* scene : {"FruitParty", "LuckySevens", "CoralCove"}) {
        SCOPED_TRACE(scene);
        eng::SceneManager::LoadScene(world, scene);
        world.Step(1.0f / 60);
        const SlotController* machine = SlotController::Instance.Get();
        ASSERT_NE(machine, nullptr);
        std::map<std::string, eng::Rect> touch;
        for (const TouchControl& c : CollectTouchControls(world)) touch[c.path] = c.rect;

        const std::vector<LineButtonBehavior*> buttons =
            world.FindObjectsOfType<LineButtonBehavior>();
        ASSERT_EQ(buttons.size(), world.FindObjectsOfType<LineBehavior>().size());
        // Per side and row: the touch areas of the row's buttons.
        std::map<std::pair<bool, int>, std::vector<eng::Rect>> rows;
        std::map<std::pair<bool, int>, std::pair<float, float>> bands;
        const float middle = 844 / 2.0f;
        for (const LineButtonBehavior* button : buttons) {
            SCOPED_TRACE(button->number);
            ASSERT_TRUE(button->line);
            auto it = touch.find(button->gameObject().Path());
            ASSERT_NE(it, touch.end());
            const eng::Rect& area = it->second;
            const bool left = area.center().x < middle;
            const SlotGroupBehavior& reel =
                *(left ? machine->slotGroupsBeh.front() : machine->slotGroupsBeh.back());
            const float top = ScreenY(*reel.topRayCaster), mid = ScreenY(*reel.middleRayCaster),
                        bottom = ScreenY(*reel.bottomRayCaster);
            const auto& points = button->line->rayCasters;
            const float lineY = ScreenY(*(left ? points.front() : points.back()));
            const int row = std::fabs(lineY - top) < 1 ? 0 : std::fabs(lineY - mid) < 1 ? 1 : 2;
            const float rowY = row == 0 ? top : row == 1 ? mid : bottom;
            const float pitch = (top - bottom) / 2;
            // Inside the row's band, beside the tiles of that row.
            EXPECT_GE(area.y, rowY - pitch / 2 - 1);
            EXPECT_LE(area.y + area.height, rowY + pitch / 2 + 1);
            rows[{left, row}].push_back(area);
            bands[{left, row}] = {rowY - pitch / 2, rowY + pitch / 2};
        }
        for (auto& [key, areas] : rows) {
            SCOPED_TRACE(std::string(key.first ? "left" : "right") + " row " +
                         std::to_string(key.second));
            std::sort(areas.begin(), areas.end(),
                      [](const eng::Rect& a, const eng::Rect& b) { return a.y > b.y; });
            // Edge to edge from the top of the band to its bottom.
            EXPECT_NEAR(areas.front().y + areas.front().height, bands[key].second, 1);
            EXPECT_NEAR(areas.back().y, bands[key].first, 1);
            for (size_t k = 0; k + 1 < areas.size(); ++k)
                EXPECT_NEAR(areas[k + 1].y + areas[k + 1].height, areas[k].y, 1);
        }
    }
}

}  // namespace
}  // namespace Sorvo::testing
