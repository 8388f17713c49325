// The lobby's display and deal countdown: first tick text, the endless restart, and the deal it
// leaves ready for the shop.
#include "game/screens/lobby_menu_controller.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/player/global_timer.h"
#include "game/player/slot_player.h"
#include "game/screens/coin_offers.h"

namespace {

// Runs the lobby against a clock that moves only when told and a settings store in memory, so
// countdown texts and saved values come out the same each time. Lobby() wires the texts and the
// level bar before the first step, in which the lobby starts its timer and draws the player's
// state. Seconds() then moves the clock and the frames together, which the countdown needs to
// tick.
class LobbyMenuTest : public ::testing::Test {
protected:
    // The clock and settings are global, so they must be in place before a test creates components
    // that read them.
    void SetUp() override {
        eng::SetClock(&clock);
        eng::SetSettings(&store);
    }
    // Clears the globals before the fixture's members, which they point to, are destroyed.
    void TearDown() override {
        eng::SetClock(nullptr);
        eng::SetSettings(nullptr);
    }
    Sorvo::LobbyMenuController& Lobby() {
        eng::GameObject& g = world.CreateObject("Lobby");
        auto& lobby = g.AddComponent<Sorvo::LobbyMenuController>();
        lobby.DealTimeText = &world.CreateObject("Deal").AddComponent<eng::Text>();
        lobby.BalanceSumText = &world.CreateObject("Balance").AddComponent<eng::Text>();
        lobby.LevelNumberText = &world.CreateObject("Level").AddComponent<eng::Text>();
        lobby.levelSlider = &world.CreateObject("Bar").AddComponent<eng::Image>();
        lobby.enableTimer = true;
        return lobby;
    }
    // Frames of 1/60 s, with the wall clock moving along.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60 + 0.5f); ++i) {
            // Three frames add 17 + 17 + 16 = 50 ms, so 60 frames make exactly 1000 ms with whole
            // milliseconds.
            clock.Advance(i % 3 == 2 ? 16 : 17);  // 1000 ms every 60 frames
            world.Step(1.0f / 60);
        }
    }

    eng::FixedClock clock{{2026, 12, 23, 9, 0, 0}, 0};
    eng::MemorySettings store;
    eng::LogCapture log;
    eng::World world;
};

TEST_F(LobbyMenuTest, FreshDealCountdownShowsTwoDigitFieldsOnceASecond) {
    Sorvo::LobbyMenuController& lobby = Lobby();
    world.Step(1.0f / 60);  // starts, takes the timer's start
    // No second has passed since the start, so nothing has been written to the text yet.
    EXPECT_EQ(lobby.DealTimeText->text, "");
    Seconds(1.0f);
    EXPECT_EQ(lobby.DealTimeText->text, "02:59:59");
    Seconds(1.0f);
    EXPECT_EQ(lobby.DealTimeText->text, "02:59:58");
    EXPECT_TRUE(store.HasKey("dealTimer_startTick"));
}

TEST_F(LobbyMenuTest, ARunOutCountdownRestartsAndLeavesADealReady) {
    Sorvo::LobbyMenuController& lobby = Lobby();
    // The duration must be changed before the first step, because the timer is started there.
    lobby.dealTimerHours = 0;
    lobby.dealTimerSeconds = 2;
    world.Step(1.0f / 60);
    EXPECT_FALSE(Sorvo::DealReady());
    Seconds(2.5f);
    EXPECT_TRUE(Sorvo::DealReady());
    EXPECT_TRUE(log.Contains("Timer (dealTimer) restart"));
    EXPECT_FALSE(lobby.gT->IsTimePassed());
    // This makes 3.7 s in all, about 1.7 s into the second run of two seconds, so its one tick so
    // far shows 1 second left.
    Seconds(1.2f);
    EXPECT_EQ(lobby.DealTimeText->text, "00:00:01");
}

TEST_F(LobbyMenuTest, ShowsThePlayersLevelAndBalance) {
    eng::GameObject& p = world.CreateObject("Player");
    auto& player = p.AddComponent<Sorvo::SlotPlayer>();
    // The flag and the stored values must be there before the step below, since the player's state
    // is loaded from them.
    player.saveData = true;
    store.SetInt("sv_slot_coins", 2500);
    store.SetInt("sv_slot_level", 7);
    store.SetFloat("sv_slot_level_progress", 40);
    Sorvo::LobbyMenuController& lobby = Lobby();
    world.Step(1.0f / 60);
    EXPECT_EQ(lobby.BalanceSumText->text, "2500");
    EXPECT_EQ(lobby.LevelNumberText->text, "7");
    // Progress is kept in percent while the bar fills from 0 to 1, so 40 becomes 0.4.
    EXPECT_FLOAT_EQ(lobby.levelSlider->fillAmount, 0.4f);
    player.SetCoins(100);  // the player state redraws the lobby
    // No step lies between the change and this check, so the redraw has to happen inside SetCoins.
    EXPECT_EQ(lobby.BalanceSumText->text, "100");
}

}  // namespace
