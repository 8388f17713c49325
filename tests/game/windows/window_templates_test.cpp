// The game's own window templates, as the machine scenes carry them: each one opens, answers or
// closes, and goes.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "game/scenes/scene_loader.h"
#include "game/screens/level_xp_controller.h"
#include "game/screens/shop_window_controller.h"
#include "game/windows/gui_controller.h"
#include "game/windows/gui_fader_v2.h"
#include "game/windows/warning_mess_controller.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo::testing {
namespace {

// Loads the shipped machine scenes into a real world and drives their windows as a player would:
// open through the GuiController, step frames, press, step again, then look at what is left. SetUp
// points the process-wide build list at the game's own, and TearDown puts the earlier one back so
// later tests in the process are unaffected. The tests share one world per fixture, so each window
// has to be closed and gone before the next search by type can be relied on.
class WindowTemplatesTest : public ::testing::Test {
protected:
    void SetUp() override {
        oldBuildList = eng::SceneManager::BuildList();
        eng::SceneManager::LoadBuildList("build.json");
    }
    void TearDown() override { eng::SceneManager::SetBuildList(oldBuildList); }
    // Turns seconds into whole frames at 60 a second; the added half rounds to the nearest, so 0.5
    // s is 30 steps and 2.2 s is 132.
    void Run(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60 + 0.5f); i < n; ++i)
            world.Step(1.0f / 60);
    }

    BakedContent content;
    eng::testing_ui::ScreenSize screen{1920, 1080};
    std::vector<eng::SceneInfo> oldBuildList;
    // Declared last so that it is destroyed first, while the content and the screen size still
    // exist.
    eng::World world;
};

TEST_F(WindowTemplatesTest, EveryTemplateOfAMachineSceneOpensAndCloses) {
    for (const char* scene : {"FruitParty", "LuckySevens", "CoralCove"}) {
        SCOPED_TRACE(scene);
        eng::SceneManager::LoadScene(world, scene);
        world.Step(1.0f / 60);
        // Read again for each scene, after its first frame, since the previous scene's controller
        // does not carry over.
        GuiController* gui = GuiController::Instance.Get();
        ASSERT_NE(gui, nullptr);
        ASSERT_NE(SceneLoader::Instance.Get(), nullptr);
        const GuiController::Template templates[] = {
            gui->SettingsWindowTemplate, gui->LevelXPWindowTemplate, gui->ShopWindowTemplate,
            gui->GameInfoTemplate3x3, gui->GameInfoTemplate3x5};
        for (const auto& tmpl : templates) {
            ASSERT_TRUE(tmpl);
            SCOPED_TRACE(tmpl->ref);
            eng::Ref<PopUpsController> window =
                gui->ShowPopup(tmpl, &gui->popup->transform(), nullptr, nullptr);
            ASSERT_TRUE(window);
            Run(0.5f);
            // Expected true while the window is up and false once it has gone, so read the result
            // as "a popup is open", the reverse of the name.
            EXPECT_TRUE(gui->HasNoPopUp());
            window->CloseButton_click();
            Run(0.5f);
            // The reference turns false when its window is destroyed, which makes this the check
            // that closing really removed it.
            EXPECT_FALSE(window);
            EXPECT_FALSE(gui->HasNoPopUp());
        }
        // The message boxes answer through their buttons.
        int yes = 0;
        // All four boxes are open together and share one counter, so the total of 4 below needs
        // each yes callback to run exactly once.
        eng::Ref<WarningMessController> boxes[] = {
            gui->ShowMessageWithYesNoCloseButton(
                "C", "M", [&] { ++yes; }, nullptr, nullptr),
            gui->ShowMessageLevelUpCongratulation(
                "5000", "7", [&] { ++yes; }, nullptr, nullptr),
            gui->ShowMessageAbout(
                "C", "M", [&] { ++yes; }, nullptr, nullptr),
            gui->ShowMessageBigDeal(
                "C", "M", [&] { ++yes; }, nullptr, nullptr)};
        Run(0.5f);
        for (auto& box : boxes) {
            ASSERT_TRUE(box);
            ASSERT_TRUE(box->yesButton);
            box->yesButton->Press();
        }
        Run(0.6f);
        EXPECT_EQ(yes, 4);
        gui->ShowMessageBigWin("12500", "", 1.5f, nullptr);
        // Finds a box by type alone, so the four above must already be gone; the search for none
        // at the end relies on that too.
        auto* bigWin = world.FindObjectOfType<WarningMessController>();
        ASSERT_NE(bigWin, nullptr);
        EXPECT_EQ(bigWin->Caption(), "12500");
        // Nothing presses this box: it has to leave by itself within 132 frames, 0.7 s beyond the
        // 1.5 passed in.
        Run(2.2f);
        EXPECT_EQ(world.FindObjectOfType<WarningMessController>(), nullptr);
    }
}

// Takes corners 0 and 2 as diagonal opposites, which gives the width of an unrotated rectangle;
// the object must have a RectTransform.
float WorldWidth(const eng::GameObject& g) {
    eng::Vec3 c[4];
    g.GetComponent<eng::RectTransform>()->GetWorldCorners(c);
    return c[2].x - c[0].x;
}

TEST_F(WindowTemplatesTest, ShopCardsKeepTheirSizeAgainstThePanelOnEveryScreen) {
    eng::SceneManager::LoadScene(world, "FruitParty");
    world.Step(1.0f / 60);
    std::vector<float> shares;
    for (auto [w, h] :
         {std::pair{1920, 1080}, {1024, 768}, {2340, 1080}, {2520, 1080}, {844, 390}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Set before the shop opens and kept for the whole pass, so opening, measuring and closing
        // happen at this size.
        eng::testing_ui::ScreenSize size{w, h};
        GuiController* gui = GuiController::Instance.Get();
        ASSERT_NE(gui, nullptr);
        gui->ShowShop();
        Run(0.5f);
        auto* shop = world.FindObjectOfType<ShopWindowController>();
        ASSERT_NE(shop, nullptr);
        const std::vector<ShopThingHelper*> cards =
            shop->gameObject().GetComponentsInChildren<ShopThingHelper>();
        ASSERT_FALSE(cards.empty());
        eng::GameObject* panel = world.Find("Windows/Shop/Panel");
        ASSERT_NE(panel, nullptr);
        // A ratio of two world widths, so the scale of the canvas cancels out and different
        // screens can be compared.
        shares.push_back(WorldWidth(cards.front()->gameObject()) / WorldWidth(*panel));
        shop->CloseButton_click();
        Run(0.5f);
    }
    // The first entry, from 1920x1080, is the reference for the others.
    for (float share : shares) EXPECT_NEAR(share, shares.front(), 1e-3f);
    // A card is a good part of the panel, not a stamp on it.
    EXPECT_GT(shares.front(), 0.3f);
}

TEST_F(WindowTemplatesTest, TheLevelWindowsBarFillsFromTheProgress) {
    eng::SceneManager::LoadScene(world, "FruitParty");
    world.Step(1.0f / 60);
    GuiController* gui = GuiController::Instance.Get();
    ASSERT_NE(gui, nullptr);
    for (float progress : {0.0f, 42.0f, 98.5f}) {
        gui->ShowLevelXP(progress);
        Run(0.5f);
        auto* level = world.FindObjectOfType<LevelXPController>();
        ASSERT_NE(level, nullptr);
        ASSERT_TRUE(level->XPBar);
        // Progress is a percentage and the fill a fraction: 42 gives 0.42, and 0 must leave the
        // bar empty.
        EXPECT_FLOAT_EQ(level->XPBar->fillAmount, progress / 100);
        level->CloseButton_click();
        Run(0.5f);
    }
}

}  // namespace
}  // namespace Sorvo::testing
