// The lobby and a machine as a player moves between them: a machine tile loads the machine behind
// the loading panel, its lobby button brings the player back, and balance and level survive both
// scene changes through the settings store.
#include <gtest/gtest.h>

#include "engine/content/assets.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "engine/ui/text.h"
#include "game/core/slot_controller.h"
#include "game/player/slot_player.h"
#include "game/scenes/scene_loader.h"
#include "game/screens/lobby_controller.h"
#include "game/screens/lobby_menu_controller.h"
#include "game/screens/slot_menu_controller.h"

namespace {

class LobbyRoundTripTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Assets::SetRoot(SORVO_CONTENT_DIR);
        eng::SceneManager::LoadBuildList();
        eng::SetSettings(&store);
    }
    void TearDown() override {
        eng::SetSettings(nullptr);
        eng::SceneManager::SetBuildList({});
    }
    // Steps until pred holds or `seconds` of game time have passed.
    template <class P>
    bool StepUntil(P pred, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (pred()) return true;
            world.Step(1.0f / 60);
        }
        return pred();
    }

    eng::MemorySettings store;
    eng::LogCapture log;
    eng::World world;
};

TEST_F(LobbyRoundTripTest, LobbyToMachineAndBackKeepsBalanceAndLevel) {
    eng::SceneManager::LoadScene(world, "Lobby");
    world.Step(1.0f / 60);
    ASSERT_TRUE(Sorvo::LobbyMenuController::Instance);
    EXPECT_EQ(Sorvo::LobbyMenuController::Instance->BalanceSumText->text, "14000");

    eng::GameObject* tile = world.Find("LobbyHUD/LuckySevens");
    ASSERT_NE(tile, nullptr);
    tile->GetComponent<Sorvo::LobbyTile>()->Click();
    ASSERT_TRUE(StepUntil([] { return Sorvo::SlotController::Instance.Get() != nullptr; }, 20));
    EXPECT_FALSE(Sorvo::LobbyMenuController::Instance);

    Sorvo::SlotPlayer* player = Sorvo::SlotPlayer::Instance.Get();
    ASSERT_NE(player, nullptr);
    // The panel fades out over the machine; the intro spin plays meanwhile.
    ASSERT_TRUE(StepUntil([] { return !SceneLoader::Instance->Loading(); }, 10));
    player->SetCoins(12345);
    player->SetLevel(6);
    player->SetLevelProgress(42);

    Sorvo::SlotMenuController::Instance->Lobby_Click();
    ASSERT_TRUE(
        StepUntil([] { return Sorvo::LobbyMenuController::Instance.Get() != nullptr; }, 20));
    world.Step(1.0f / 60);
    const Sorvo::LobbyMenuController& lobby = *Sorvo::LobbyMenuController::Instance;
    EXPECT_EQ(lobby.BalanceSumText->text, "12345");
    EXPECT_EQ(lobby.LevelNumberText->text, "6");
    EXPECT_FALSE(Sorvo::SlotController::Instance);
}

}  // namespace
