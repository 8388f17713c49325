// The slot screen on the machines' own scenes: what the HUD shows, the spin button tapped and the
// space key, the controls locked while the reels turn, and a HUD without its references.
#include "game/screens/slot_menu_controller.h"

#include <gtest/gtest.h>

#include "engine/content/scene_manager.h"
#include "engine/input/input_queue.h"
#include "engine/platform/device.h"
#include "engine/render/camera.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/common/player_options.h"
#include "game/core/slot_controller.h"
#include "game/player/slot_player.h"
#include "game/screens/start_button_behavior.h"
#include "game/windows/press_yes.h"
#include "game/windows/warning_mess_controller.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo {
namespace {

using testing::BakedContent;

// Each test calls Load first, which sets the scene pointers, then drives the machine by taps, keys
// or direct calls and reads the HUD's texts back.
class SlotScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before any scene loads, since the player's balance is taken from and saved to the
        // current store.
        eng::SetSettings(&store);
        // A fixed seed makes the spins the same on every run.
        eng::Random::Seed(5);
        // The screen size is global and outlives the fixture, so the old one is kept for TearDown
        // to put back.
        width_ = eng::Screen::width();
        height_ = eng::Screen::height();
        eng::Screen::SetSize(1280, 720);
        eng::SceneManager::LoadBuildList();
    }
    void TearDown() override {
        eng::Screen::SetSize(width_, height_);
        // The store is a member and dies with the fixture, so the global pointer to it is cleared
        // first.
        eng::SetSettings(nullptr);
    }
    // Takes the pointers after one step, when the scene's objects have started. They belong to
    // this scene and hold until another is loaded. The return type must be void for ASSERT_TRUE to
    // be used here.
    void Load(const std::string& scene) {
        eng::SceneManager::LoadScene(world, scene);
        world.Step(kFrame);
        sc = SlotController::Instance.Get();
        menu = SlotMenuController::Instance.Get();
        player = SlotPlayer::Instance.Get();
        ASSERT_TRUE(sc && menu && player);
    }
    // Waits at most 3600 frames, a minute of game time. It does not report reaching that limit;
    // the checks after it do.
    void RunUntilIdle() {
        for (int i = 0; i < 3600 && sc->slotsRunned; ++i) world.Step(kFrame);
    }
    // Goes through the input queue instead of calling the button, so a locked control can ignore
    // it. The point is the middle of the rect, halfway between opposite corners.
    void Tap(eng::GameObject& target) {
        eng::Vec3 c[4];
        target.GetComponent<eng::RectTransform>()->GetWorldCorners(c);
        eng::PlatformEvent e;
        e.x = (c[0].x + c[2].x) / 2;
        e.y = (c[0].y + c[2].y) / 2;
        e.type = eng::PlatformEventType::PointerDown;
        eng::InputQueue::Of(world).Push(e);
        // The same event is sent again as the release, at the same point, and both are handled in
        // the one step below.
        e.type = eng::PlatformEventType::PointerUp;
        eng::InputQueue::Of(world).Push(e);
        world.Step(kFrame);
    }

    static constexpr float kFrame = 1.0f / 60;
    BakedContent content;
    // Declared before world and so destroyed after it: the store is still alive while the world's
    // objects go.
    eng::MemorySettings store;
    eng::LogCapture quiet;
    eng::World world;
    SlotController* sc = nullptr;
    SlotMenuController* menu = nullptr;
    SlotPlayer* player = nullptr;
    int width_ = 0, height_ = 0;
};

TEST_F(SlotScreenTest, AFirstStartShowsTheNewPlayersBalanceAndEveryLineSelected) {
    Load("FruitParty");
    EXPECT_EQ(menu->BalanceSumText->text, "14000");
    // With 0 as the fallback, a missing key fails: the starting balance must have been written to
    // the store, not just shown.
    EXPECT_EQ(store.GetInt("sv_slot_coins", 0), 14000);
    EXPECT_EQ(menu->LinesCountText->text, "20");
    EXPECT_EQ(menu->LineBetSumText->text, "1");
    // 20 lines at a line bet of 1.
    EXPECT_EQ(menu->TotalBetSumText->text, "20");
    EXPECT_EQ(menu->LevelNumberText->text, "0");
    EXPECT_EQ(menu->InfoText->text, "Click to Spin!");
    EXPECT_EQ(menu->InfoText->fontSize, 60);
    EXPECT_EQ(menu->WinText->text, "");
    EXPECT_FALSE(menu->FreeSpinText->gameObject().activeSelf());
    EXPECT_EQ(menu->spinButton->gameObject().GetComponent<StartButtonBehavior>()->autoText->text,
              "Hold to AutoSpin");
}

TEST_F(SlotScreenTest, TheInfoLineShowsAWinOrAHint) {
    Load("LuckySevens");
    menu->SetWinInfo(250);
    EXPECT_EQ(menu->InfoText->text, "250");
    EXPECT_EQ(menu->InfoText->fontSize, 90);
    EXPECT_EQ(menu->WinText->text, "win");
    menu->SetWinInfo(0);
    EXPECT_EQ(menu->InfoText->text, "Click to Spin!");
    // The device type is global, so it is saved here and put back before the test goes on.
    const eng::DeviceType device = eng::CurrentDeviceType();
    eng::SetDeviceType(eng::DeviceType::Handheld);  // a phone: a finger taps
    // The hint is built from the device type when the line is refreshed, so changing the type
    // needs this call.
    menu->RefreshInfo();
    EXPECT_EQ(menu->InfoText->text, "Tap to Spin!");
    eng::SetDeviceType(device);
    menu->RefreshInfo();
    EXPECT_EQ(menu->InfoText->text, "Click to Spin!");
    // Five clicks take this machine down to no selected lines. The line bet stays 1, and the total
    // is 0 because no line is bet on.
    for (int i = 0; i < 5; ++i) menu->LinesMinus_Click();
    EXPECT_EQ(player->LineBet(), 1);
    EXPECT_EQ(menu->InfoText->text, "Select any line!");
    EXPECT_EQ(menu->TotalBetSumText->text, "0");
    // The HUD follows the player's change by itself; no refresh is called.
    player->SetFreeSpins(3);
    EXPECT_TRUE(menu->FreeSpinText->gameObject().activeSelf());
    EXPECT_EQ(menu->FreeSpinCountText->text, "3");
    EXPECT_EQ(SlotMenuController::GetMoneyName(0), "coin");
    EXPECT_EQ(SlotMenuController::GetMoneyName(1), "coin");
    EXPECT_EQ(SlotMenuController::GetMoneyName(2), "coins");
}

// The spin button looks pressable exactly when a press does something: at rest, and during a cycle
// only with the quick stop (which stops the reels or finishes the win show).
TEST_F(SlotScreenTest, TheSpinButtonLooksPressableOnlyWhenAPressDoesSomething) {
    Load("FruitParty");
    // The look is judged by the tint's alpha: below 1 counts as dimmed.
    const eng::Graphic& look = *menu->spinButton->gameObject().GetComponent<eng::Image>();
    auto dimmed = [&] { return look.tint().a < 1; };
    world.Step(1.0f / 60);
    EXPECT_FALSE(dimmed());
    for (bool quickStop : {false, true}) {
        SCOPED_TRACE(quickStop);
        PlayerOptions::SetQuickStop(quickStop);
        // Tap steps one frame itself, and one more passes before the look is read.
        Tap(menu->spinButton->gameObject());
        world.Step(1.0f / 60);
        // The dimming check means something only during a cycle, so the spin must really be
        // running.
        ASSERT_TRUE(sc->slotsRunned);
        EXPECT_EQ(dimmed(), !quickStop);
        RunUntilIdle();
        world.Step(1.0f / 60);
        EXPECT_FALSE(dimmed());
    }
    PlayerOptions::SetQuickStop(false);
}

TEST_F(SlotScreenTest, TheSpinButtonAndTheSpaceKeySpinAndTheControlsLockMeanwhile) {
    Load("FruitParty");
    Tap(menu->spinButton->gameObject());
    EXPECT_EQ(sc->spinCount, 1u);
    EXPECT_EQ(player->Coins(), 14000 - 20);
    EXPECT_EQ(menu->BalanceSumText->text, "13980");
    for (auto& b : menu->buttons) EXPECT_FALSE(b->interactable());
    Tap(menu->buttons.front()->gameObject());  // the lobby button, locked: nothing happens
    RunUntilIdle();
    for (auto& b : menu->buttons) EXPECT_TRUE(b->interactable());
    // The spin may have won, so the text is compared with the player's coins rather than with a
    // fixed sum.
    EXPECT_EQ(menu->BalanceSumText->text, std::to_string(player->Coins()));

    eng::PlatformEvent key;
    key.key = ' ';
    key.type = eng::PlatformEventType::KeyDown;
    // Press and release are both queued before the step, and together they must start one spin,
    // not two.
    eng::InputQueue::Of(world).Push(key);
    key.type = eng::PlatformEventType::KeyUp;
    eng::InputQueue::Of(world).Push(key);
    world.Step(kFrame);
    EXPECT_EQ(sc->spinCount, 2u);
}

TEST_F(SlotScreenTest, WithoutMoneyTheSpinIsRefusedAndAutoSpinEnds) {
    Load("FruitParty");
    // One coin short of the total bet of 20.
    player->SetCoins(19);
    auto* start = menu->spinButton->gameObject().GetComponent<StartButtonBehavior>();
    start->SetSpinType(SpinTypes::Auto);
    EXPECT_TRUE(sc->auto_);
    sc->SpinPress();
    EXPECT_FALSE(sc->slotsRunned);
    EXPECT_TRUE(quiet.Contains("You have no money."));
    // The refusal is in the log at once; the message box is looked for only after a frame.
    world.Step(kFrame);
    auto* box = world.FindObjectOfType<WarningMessController>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Message(), "You have no money.");
    // A refused spin also drops the button from Auto to Single and takes no coins.
    EXPECT_EQ(start->SpinType(), SpinTypes::Single);
    EXPECT_FALSE(sc->auto_);
    EXPECT_EQ(player->Coins(), 19);
}

TEST_F(SlotScreenTest, ALevelUpAsksAndTheYesCreditsTheRewardOnce) {
    Load("FruitParty");
    player->SetLevelProgress(99.5f);
    // 99.5 + 2 = 101.5 raises the level by one and leaves progress at 0; the 1.5 left over is not
    // carried on.
    player->SetLevelProgress(player->LevelProgress() + 2);
    EXPECT_EQ(player->Level(), 1);
    EXPECT_EQ(menu->LevelNumberText->text, "1");
    EXPECT_EQ(player->LevelProgress(), 0);
    sc->levelUpReward = 1;  // the reward was captured when the level rose
    int frames = 0;
    while (PressYesOnOpenMessages(world) > 0 && ++frames < 600) world.Step(kFrame);
    // Fewer than 600 means the messages ran out before the limit, and more than 0 that at least
    // one was open to be answered.
    EXPECT_LT(frames, 600);
    EXPECT_GT(frames, 0);
    EXPECT_EQ(player->Coins(), 14000 + 3000);
    EXPECT_EQ(menu->BalanceSumText->text, "17000");
    // One more frame, to show that the reward is not credited again.
    world.Step(kFrame);
    EXPECT_EQ(player->Coins(), 17000);
}

TEST_F(SlotScreenTest, TheWinShownIsTheWinCreditedTimesTheLineBet) {
    Load("FruitParty");
    // A bet of 3 makes the multiplication visible; at 1 the credit and the line coins would be
    // equal.
    player->SetLineBet(3);
    for (int spin = 0; spin < 60 && sc->LastSpin().lineCoins == 0; ++spin) {
        while (PressYesOnOpenMessages(world) > 0) world.Step(kFrame);
        // Read once the messages are closed, because answering one can add a reward to the coins.
        const int64_t before = player->Coins();
        sc->SpinPress();
        // Waits only until the result of this spin is in, not until the cycle ends, so the info
        // line is read while the win is on show.
        for (int i = 0; i < 3600 && sc->LastSpin().spin != sc->spinCount; ++i) world.Step(kFrame);
        if (sc->LastSpin().lineCoins == 0) {
            RunUntilIdle();
            continue;
        }
        const int64_t credit = sc->LastSpin().credit;
        EXPECT_EQ(credit, sc->LastSpin().lineCoins * 3);
        EXPECT_EQ(menu->InfoText->text, std::to_string(credit));
        RunUntilIdle();
        // With 20 lines at 3 the bet is 60: from 14000, a win of 5 line coins credits 15 and
        // leaves 13955.
        EXPECT_EQ(player->Coins(), before - player->TotalBet() + credit);
    }
    // Keeps the test from passing when none of the spins won and the checks above never ran.
    ASSERT_GT(sc->LastSpin().lineCoins, 0) << "no line win in 60 spins";
}

TEST_F(SlotScreenTest, AStoreThatCannotSaveIsSaidOnScreen) {
    eng::MemorySettings unsaved("cannot write (the disk is full)");
    // Replaces the fixture's store before Load, so the scene starts on the one that cannot save.
    eng::SetSettings(&unsaved);
    Load("FruitParty");
    world.Step(kFrame);
    bool said = false;
    for (auto* box : world.FindObjectsOfType<WarningMessController>())
        said |= box->message && box->message->text.find("the disk is full") != std::string::npos;
    EXPECT_TRUE(said);
}

// Uses the rig's own world and machine. The HUD component gets no texts or buttons, so each call
// below has to get by without them and the spin must still run to its end.
TEST_F(SlotScreenTest, AHudWithoutItsReferencesStillPlays) {
    testing::MachineRig rig(testing::SmallMachine());
    auto& bare = rig.world.CreateObject("HUD").AddComponent<SlotMenuController>();
    rig.Step();
    bare.Refresh();
    bare.SetWinInfo(5);
    bare.SetControlActivity(false, true);
    bare.ResetAuto();
    rig.sc->SpinPress();
    EXPECT_TRUE(rig.RunUntilIdle());
    EXPECT_EQ(rig.sc->spinCount, 1u);
}

}  // namespace
}  // namespace Sorvo
