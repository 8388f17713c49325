// The spin button's hold: a release before two seconds spins once in single mode; holding past two
// seconds switches to auto-spin while still held; sliding off cancels the hold; a press in auto
// mode leaves it at once.
#include "game/screens/start_button_behavior.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"

namespace Sorvo {
namespace {

struct Rig {
    Rig() : button(world.CreateObject("Spin").AddComponent<StartButtonBehavior>()) {
        button.ClickDelegate = [this] { ++clicks; };
        button.ChangeStateDelegate = [this](bool on) { changes.push_back(on); };
        world.Step(kFrame);
    }
    void Hold(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5f); ++i) world.Step(kFrame);
    }
    static constexpr float kFrame = 1.0f / 60;
    eng::World world;
    StartButtonBehavior& button;
    eng::PointerEventData data;
    int clicks = 0;
    std::vector<bool> changes;
};

TEST(StartButtonBehaviorTest, AReleaseAfterOnePointNineSecondsSpinsOnceInSingleMode) {
    Rig rig;
    rig.button.OnPointerDown(rig.data);
    rig.Hold(1.9f);
    rig.button.OnPointerUp(rig.data);
    rig.Hold(1.0f);
    EXPECT_EQ(rig.clicks, 1);
    EXPECT_EQ(rig.button.SpinType(), SpinTypes::Single);
    EXPECT_TRUE(rig.changes.empty());
}

TEST(StartButtonBehaviorTest, HoldingTwoPointOneSecondsSwitchesToAutoBeforeTheRelease) {
    Rig rig;
    rig.button.OnPointerDown(rig.data);
    rig.Hold(2.1f);
    EXPECT_EQ(rig.button.SpinType(), SpinTypes::Auto);
    EXPECT_EQ(rig.changes, std::vector<bool>{true});
    EXPECT_EQ(rig.clicks, 0);
    rig.button.OnPointerUp(rig.data);  // the release starts the first spin
    EXPECT_EQ(rig.clicks, 1);

    rig.button.OnPointerDown(rig.data);  // a press in auto mode leaves it at once
    EXPECT_EQ(rig.button.SpinType(), SpinTypes::Single);
    EXPECT_EQ(rig.changes, (std::vector<bool>{true, false}));
    rig.Hold(3);
    EXPECT_EQ(rig.button.SpinType(), SpinTypes::Single);  // no hold check after that press
    rig.button.OnPointerUp(rig.data);
    EXPECT_EQ(rig.clicks, 2);
}

TEST(StartButtonBehaviorTest, SlidingOffTheButtonCancelsTheHoldWithoutASpin) {
    Rig rig;
    rig.button.OnPointerDown(rig.data);
    rig.Hold(1.0f);
    rig.button.OnPointerExit(rig.data);
    rig.Hold(2.0f);
    EXPECT_EQ(rig.button.SpinType(), SpinTypes::Single);
    EXPECT_EQ(rig.clicks, 0);
    EXPECT_TRUE(rig.changes.empty());
}

}  // namespace
}  // namespace Sorvo
