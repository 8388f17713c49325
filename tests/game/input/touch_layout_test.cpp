// Every control a finger must hit, on the lobby, both machines and every window, measured where a
// press really reaches it on a landscape phone (844 x 390 CSS pixels; the canvases scale with the
// screen alone, so one CSS pixel is one pixel here and three at a pixel ratio of 3): at least 44 px
// each way and 8 px from its neighbours. Line buttons stand ten to a column: theirs are 44 px wide
// and do not overlap (that they fill their rows is the line buttons' own test).
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/services/settings.h"
#include "game/core/slot_controller.h"
#include "game/input/touch_layout.h"
#include "game/windows/gui_controller.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/game/core/machine_rig.h"
#include "tests/game/game_scene_test.h"

namespace Sorvo::testing {
namespace {

constexpr float kFinger = 44;  // CSS px
constexpr float kApart = 8;

using Opener = std::function<void(GuiController&)>;

struct Window {
    const char* name;
    Opener open;  // empty: the screen itself
};

const Window kWindows[] = {
    {"screen", nullptr},
    {"settings", [](GuiController& g) { g.ShowSettings(); }},
    {"shop", [](GuiController& g) { g.ShowShop(); }},
    {"level", [](GuiController& g) { g.ShowLevelXP(42); }},
    {"message",
     [](GuiController& g) {
         g.ShowMessageWithYesNoCloseButton(
             "C", "M", [] {}, [] {}, [] {});
     }},
    {"level up",
     [](GuiController& g) {
         g.ShowMessageLevelUpCongratulation(
             "5000", "7", [] {}, [] {}, [] {});
     }},
    {"about",
     [](GuiController& g) {
         g.ShowMessageAbout(
             "C", "M", [] {}, [] {}, [] {});
     }},
    {"big deal",
     [](GuiController& g) {
         g.ShowMessageBigDeal(
             "C", "M", [] {}, [] {}, [] {});
     }},
    {"pay table",
     [](GuiController& g) {
         const SlotController* machine = SlotController::Instance.Get();
         if (machine && machine->slotGroupsBeh.size() == 3)
             g.ShowGameInfo3x3();
         else if (machine)
             g.ShowGameInfo3x5();
     }},
};

bool IsLineButton(const TouchControl& c) {
    return c.path.rfind("LineButtons/", 0) == 0;
}

// The distance between two rectangles; negative when they overlap.
float Gap(const eng::Rect& a, const eng::Rect& b) {
    const float dx = std::max(b.x - (a.x + a.width), a.x - (b.x + b.width));
    const float dy = std::max(b.y - (a.y + a.height), a.y - (b.y + b.height));
    return std::max(dx, dy);
}

class TouchLayoutTest : public GameSceneTest {
protected:
    // The scene after a second, with the window opened after its first frame and fully in.
    std::vector<TouchControl> Controls(const char* scene, const Window& window) {
        eng::SceneManager::LoadScene(world, scene);
        world.Step(1.0f / 60);
        if (window.open) {
            GuiController* gui = GuiController::Instance.Get();
            EXPECT_NE(gui, nullptr);
            if (gui) window.open(*gui);
        }
        for (int i = 0; i < 60; ++i) world.Step(1.0f / 60);
        return CollectTouchControls(world);
    }

    eng::testing_ui::ScreenSize screen{844, 390};
};

TEST_F(TouchLayoutTest, EveryControlIsFingerSizedAndApartFromItsNeighboursOnAPhone) {
    for (const char* scene : {"Lobby", "FruitParty", "LuckySevens", "CoralCove"}) {
        for (const Window& window : kWindows) {
            if (std::string(scene) == "Lobby" && std::string(window.name) == "pay table") continue;
            SCOPED_TRACE(std::string(scene) + ", " + window.name);
            const std::vector<TouchControl> controls = Controls(scene, window);
            ASSERT_FALSE(controls.empty());
            for (const TouchControl& c : controls) {
                EXPECT_GE(c.rect.width, kFinger) << c.path;
                if (!IsLineButton(c)) {
                    EXPECT_GE(c.rect.height, kFinger) << c.path;
                }
            }
            for (size_t i = 0; i < controls.size(); ++i)
                for (size_t j = i + 1; j < controls.size(); ++j) {
                    const TouchControl &a = controls[i], &b = controls[j];
                    const float gap = Gap(a.rect, b.rect);
                    if (IsLineButton(a) && IsLineButton(b)) {
                        // One column: the areas meet edge to edge; two columns lie far apart.
                        if (std::fabs(a.rect.x - b.rect.x) < 1) {
                            EXPECT_GE(gap, -1) << a.path << " overlaps " << b.path;
                        }
                        continue;
                    }
                    EXPECT_GE(gap, kApart) << a.path << " and " << b.path;
                }
        }
    }
}

}  // namespace
}  // namespace Sorvo::testing
