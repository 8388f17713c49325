// Keys reach the top window first: space does not spin the machine behind an open window, Escape
// closes the top window, and a message box closed by Escape gives the answer a player would.
#include <gtest/gtest.h>

#include <string>

#include "engine/content/scene_manager.h"
#include "engine/input/input_queue.h"
#include "engine/render/render_assets.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/services/settings.h"
#include "engine/ui/key_focus.h"
#include "game/core/slot_controller.h"
#include "game/player/slot_player.h"
#include "game/screens/settings_menu_controller.h"
#include "game/windows/warning_mess_controller.h"
#include "tests/game/core/machine_rig.h"
#include "tests/game/windows/window_rig.h"

namespace Sorvo::testing {
namespace {

void Key(eng::World& world, int32_t key) {
    eng::PlatformEvent e;
    e.key = key;
    e.type = eng::PlatformEventType::KeyDown;
    eng::InputQueue::Of(world).Push(e);
    world.Step(kDt);
    e.type = eng::PlatformEventType::KeyUp;
    eng::InputQueue::Of(world).Push(e);
    world.Step(kDt);
}

void Seconds(eng::World& world, float s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) world.Step(kDt);
}

TEST(WindowKeysTest, SpaceBehindTheSettingsWindowTakesNoBetAndEscapeClosesIt) {
    BakedContent content;
    eng::testing_ui::ScreenSize screen(1280, 720);
    eng::SceneManager::LoadBuildList();
    eng::RenderAssets::SetDecodePixels(false);
    eng::MemorySettings store;
    eng::SetSettings(&store);
    eng::Random::Seed(3);
    eng::LogCapture quiet;
    {
        eng::World world;
        eng::SceneManager::LoadScene(world, "FruitParty");
        Seconds(world, 0.5f);
        SlotController& machine = *SlotController::Instance;
        const int balance = SlotPlayer::Instance->Coins();

        GuiController::Instance->ShowSettings();
        Seconds(world, 0.1f);  // still opening: the keys are already the window's
        Key(world, ' ');
        Seconds(world, 0.6f);
        Key(world, ' ');
        EXPECT_FALSE(machine.slotsRunned);
        EXPECT_EQ(SlotPlayer::Instance->Coins(), balance) << "a bet was taken behind the window";

        Key(world, eng::kKeyEscape);
        EXPECT_NE(eng::KeyFocus::Current(world), nullptr);  // fading out, still on top
        Seconds(world, 0.6f);
        EXPECT_EQ(world.FindObjectOfType<SettingsMenuController>(), nullptr);
        EXPECT_EQ(eng::KeyFocus::Current(world), nullptr);

        Key(world, ' ');  // the screen has the keys again
        EXPECT_TRUE(machine.slotsRunned);
        EXPECT_LT(SlotPlayer::Instance->Coins(), balance);
    }
    eng::SetSettings(nullptr);
}

using WindowEscapeTest = WindowRig;

TEST_F(WindowEscapeTest, EscapeAnswersAMessageBoxAsItsButtonsAllow) {
    struct Case {
        bool yes, cancel, no;
        const char* answered;  // which callback runs, "" for none
    };
    const Case cases[] = {
        {true, true, true, "cancel"}, {true, true, false, "cancel"}, {true, false, true, "no"},
        {true, false, false, "yes"},  // a reward box's only answer is not lost
        {false, false, false, ""},    // a notice just closes
    };
    for (const Case& c : cases) {
        std::string answered;
        auto note = [&answered](bool given, const char* what) -> GuiController::CallBack {
            if (!given) return nullptr;
            return [&answered, what] { answered = what; };
        };
        WarningMessController* box =
            gui->CreateMessage(gui->MessageWindowTemplate, "caption", "message", note(c.yes, "yes"),
                               note(c.cancel, "cancel"), note(c.no, "no"));
        ASSERT_NE(box, nullptr);
        Run(0.5f);
        Key(world, eng::kKeyEscape);
        Key(world, eng::kKeyEscape);  // a second Escape while it fades out changes nothing
        Run(0.5f);
        EXPECT_EQ(answered, c.answered) << c.yes << c.cancel << c.no;
        EXPECT_FALSE(gui->HasNoPopUp());
        EXPECT_EQ(eng::KeyFocus::Current(world), nullptr);
    }
}

TEST_F(WindowEscapeTest, EscapeClosesOnlyTheTopWindow) {
    std::string closed;
    gui->ShowPopup(WindowTemplate(options, "PopUpsController"), Parent(),
                   [&](eng::GameObject&) { closed += "below "; });
    gui->ShowMessageWithCloseButton("", "on top", [&] { closed += "top "; });
    Run(0.5f);
    Key(world, eng::kKeyEscape);
    Run(0.5f);
    EXPECT_EQ(closed, "top ");
    Key(world, eng::kKeyEscape);
    Run(0.5f);
    EXPECT_EQ(closed, "top below ");
}

}  // namespace
}  // namespace Sorvo::testing
