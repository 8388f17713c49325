// The free offers as the player meets them, in the real scenes: a ready deal badges the lobby's
// shop button and opens the big-deal window, whose yes leads to the shop; an offer that cannot be
// taken looks so and a tap on it says when it will be; a slot screen out of coins offers the shop
// when the top-up is there to take.
#include "game/screens/coin_offers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_queue.h"
#include "engine/render/render_assets.h"
#include "engine/render/sprite.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/core/slot_controller.h"
#include "game/player/slot_player.h"
#include "game/screens/lobby_menu_controller.h"
#include "game/screens/shop_window_controller.h"
#include "game/windows/gui_controller.h"
#include "game/windows/warning_mess_controller.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo {
namespace {

class CoinOffersTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SceneManager::LoadBuildList();
        eng::RenderAssets::SetDecodePixels(false);
        eng::SetSettings(&store);
        eng::SetClock(&clock);
    }
    void TearDown() override {
        eng::SetClock(nullptr);
        eng::SetSettings(nullptr);
    }
    void Open(const char* scene) {
        eng::SceneManager::LoadScene(world, scene);
        Seconds(1);
    }
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s * 60); ++i) {
            clock.Advance(i % 3 == 2 ? 16 : 17);
            world.Step(1.0f / 60);
        }
    }
    // A finger's tap on the centre of an object, through the UI's event system.
    void Tap(eng::GameObject& target) {
        eng::Vec3 c[4];
        target.GetComponent<eng::RectTransform>()->GetWorldCorners(c);
        eng::PlatformEvent e;
        e.pointerId = 1;
        e.x = (c[0].x + c[2].x) / 2;
        e.y = (c[0].y + c[2].y) / 2;
        for (auto type : {eng::PlatformEventType::PointerDown, eng::PlatformEventType::PointerUp}) {
            e.type = type;
            eng::InputQueue::Of(world).Push(e);
            world.Step(1.0f / 60);
        }
    }
    // The open message boxes (the shop's and the lobby's windows are not message boxes).
    std::vector<WarningMessController*> Boxes() {
        return world.FindObjectsOfType<WarningMessController>();
    }
    std::vector<ShopThingHelper*> Offers() { return world.FindObjectsOfType<ShopThingHelper>(); }
    bool Shown(const eng::Ref<eng::Button>& b) { return b && b->gameObject().activeSelf(); }

    testing::BakedContent content;
    eng::testing_ui::ScreenSize screen{1280, 720};
    eng::MemorySettings store;
    eng::FixedClock clock{{2026, 12, 23, 9, 0, 0}, 0};
    eng::LogCapture log;
    eng::World world;
};

TEST_F(CoinOffersTest, AReadyDealBadgesTheShopAndOpensTheBigDealWhoseYesLeadsToIt) {
    MarkDealReady();
    Open("Lobby");
    LobbyMenuController& lobby = *LobbyMenuController::Instance;
    ASSERT_TRUE(lobby.shopBadge);
    EXPECT_TRUE(lobby.shopBadge->activeInHierarchy());
    ASSERT_EQ(Boxes().size(), 1u);
    WarningMessController& deal = *Boxes()[0];
    EXPECT_EQ(deal.Message(), "Your free coins are ready!");
    ASSERT_TRUE(Shown(deal.yesButton));

    Tap(deal.yesButton->gameObject());
    Seconds(1);
    EXPECT_TRUE(Boxes().empty());
    ASSERT_EQ(Offers().size(), 2u);
    ShopThingHelper& offer = *Offers()[0];
    EXPECT_EQ(offer.thingTextPrice->text, "FREE");
    const int balance = SlotPlayer::Instance->Coins();
    Tap(offer.thingBuyButton->gameObject());
    Seconds(1);
    EXPECT_EQ(SlotPlayer::Instance->Coins(), balance + 5000);
    EXPECT_FALSE(lobby.shopBadge->activeInHierarchy()) << "the badge outlived the deal";
}

TEST_F(CoinOffersTest, ADealThatComesDueInTheOpenLobbyBadgesTheShopWithoutAWindow) {
    Open("Lobby");
    EXPECT_TRUE(Boxes().empty());
    EXPECT_FALSE(LobbyMenuController::Instance->shopBadge->activeInHierarchy());
    clock.Advance(3 * 3600 * 1000);
    Seconds(1.5f);
    EXPECT_TRUE(DealReady());
    EXPECT_TRUE(LobbyMenuController::Instance->shopBadge->activeInHierarchy());
    EXPECT_TRUE(Boxes().empty()) << "the window is for a lobby that opens, not one already open";
}

TEST_F(CoinOffersTest, AnOfferThatCannotBeTakenLooksSoAndATapSaysWhen) {
    Open("Lobby");  // starts the deal countdown; 14000 coins, so no top-up either
    GuiController::Instance->ShowShop();
    Seconds(1);
    ASSERT_EQ(Offers().size(), 2u);
    for (ShopThingHelper* offer : Offers()) {
        auto* image = offer->thingBuyButton->gameObject().GetComponent<eng::Image>();
        ASSERT_TRUE(image->sprite);
        EXPECT_EQ(image->sprite->name, "button_grey");
        EXPECT_LT(offer->thingImage->color.a, 1.0f);
        EXPECT_NE(offer->thingTextPrice->text, "FREE");
    }

    const std::string expected[] = {"Next free deal in 02:59:58.",
                                    "The top-up comes below 100 coins."};
    for (int i = 0; i < 2; ++i) {
        Tap(Offers()[i]->thingBuyButton->gameObject());
        Tap(Offers()[i]->thingBuyButton->gameObject());  // a second tap while the note shows
        ASSERT_EQ(Boxes().size(), 1u) << i;
        EXPECT_EQ(Boxes()[0]->Message(), expected[i]);
        EXPECT_FALSE(Shown(Boxes()[0]->yesButton));
        Seconds(2);  // the note goes by itself
        EXPECT_TRUE(Boxes().empty());
    }
}

TEST_F(CoinOffersTest, OutOfCoinsTheSlotScreenOffersTheShopWhenTheTopUpCanBeTaken) {
    Open("FruitParty");
    SlotPlayer& player = *SlotPlayer::Instance;
    struct Case {
        int coins;
        bool maxBet;
        bool offersShop;
    };
    // Below the top-up's limit the box leads to the shop; above it (a bet too high for the
    // balance) the short notice is all there is, since the shop would have nothing to give.
    for (const Case c : {Case{5, false, true}, Case{150, true, false}}) {
        player.SetCoins(c.coins);
        if (c.maxBet) player.SetMaxBet();
        SlotController::Instance->SpinPress();
        world.Step(1.0f / 60);
        ASSERT_EQ(Boxes().size(), 1u) << c.coins;
        WarningMessController& box = *Boxes()[0];
        EXPECT_EQ(box.Message(), "You have no money.");
        EXPECT_EQ(Shown(box.yesButton), c.offersShop);
        EXPECT_TRUE(log.Contains("You have no money."));
        Seconds(0.5f);
        if (c.offersShop) Tap(box.yesButton->gameObject());
        Seconds(2);
        EXPECT_TRUE(Boxes().empty());
        EXPECT_EQ(Offers().size(), c.offersShop ? 2u : 0u) << c.coins;
        EXPECT_EQ(player.Coins(), c.coins) << "no bet is taken";
        if (c.offersShop) {
            GuiController::Instance->PopupsList.front()
                ->GetComponent<PopUpsController>()
                ->CloseWindow();
            Seconds(1);
        }
    }
}

}  // namespace
}  // namespace Sorvo
