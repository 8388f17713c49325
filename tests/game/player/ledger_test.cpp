// The ledger: stored values checked key by key, free spins kept per machine, interrupted spins
// credited by their evaluation (never by what a record claims), and the shop's offers decided at
// the tap.
#include "game/player/ledger.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/services/settings.h"
#include "engine/ui/button.h"
#include "game/core/pending_spin.h"
#include "game/player/slot_player.h"
#include "game/screens/shop_window_controller.h"
#include "game/windows/gui_controller.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo {
namespace {

using testing::MachineRig;
using testing::SmallMachine;

constexpr float kFrame = 1.0f / 60;

class LedgerTest : public ::testing::Test {
protected:
    void SetUp() override { eng::SetSettings(&store); }
    void TearDown() override { eng::SetSettings(nullptr); }

    SlotPlayer& MakePlayer() {
        auto& p = world.CreateObject("Player").AddComponent<SlotPlayer>();
        p.saveData = true;
        world.Step(kFrame);
        return p;
    }

    eng::MemorySettings store;
    eng::World world;
};

TEST_F(LedgerTest, ABadStoredValueCostsOnlyItsOwnKeyAndIsKeptAside) {
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* key;
        eng::SettingValue stored;
        const char* kept;  // the "_corrupt" copy
    };
    const Case cases[] = {
        {"sv_slot_coins", std::string("5011"), "5011"},
        {"sv_slot_coins", 1e30f, "1.00000002e+30"},
        {"sv_slot_coins", int64_t{-5}, "-5"},
        {"sv_slot_level", int64_t{-5}, "-5"},
        {"sv_slot_level", int64_t{1} << 40, "1099511627776"},
        {"sv_slot_level_progress", -inf, "-inf"},
        {"sv_slot_level_progress", -0.5f, "-0.5"},
        {"sv_slot_level_reward", std::string("lots"), "lots"},
    };
    for (const Case& c : cases) {
        store.DeleteAll();
        store.SetInt("sv_slot_coins", 5011);
        store.SetInt("sv_slot_level", 7);
        store.SetFloat("sv_slot_level_progress", 42.5f);
        store.SetInt("sv_volume_kept", 3);
        store.Apply(eng::SettingsChange().Set(c.key, c.stored));

        eng::World scene;
        auto& p = scene.CreateObject("Player").AddComponent<SlotPlayer>();
        p.saveData = true;
        eng::LogCapture log;
        scene.Step(kFrame);
        const std::string key = c.key;
        EXPECT_EQ(p.Coins(), key == "sv_slot_coins" ? 14000 : 5011) << key;
        EXPECT_EQ(p.Level(), key == "sv_slot_level" ? 0 : 7) << key;
        EXPECT_EQ(p.LevelProgress(), key == "sv_slot_level_progress" ? 0 : 42.5f) << key;
        EXPECT_EQ(store.GetString(key + "_corrupt", "?"), c.kept) << key;
        EXPECT_EQ(store.GetInt("sv_volume_kept", 0), 3);
        EXPECT_TRUE(log.Contains("settings key '" + key + "' holds")) << key;
        // A progress that was -inf levels up again.
        p.SetLevelProgress(p.LevelProgress() + 100);
        EXPECT_EQ(p.Level(), (key == "sv_slot_level" ? 0 : 7) + 1) << key;
    }
}

TEST_F(LedgerTest, TheShopsOffersAreDecidedWhenTaken) {
    SlotPlayer& p = MakePlayer();
    Ledger& ledger = p.ledger();
    struct Case {
        int64_t balance;
        bool taken;
    };
    for (Case c : {Case{99, true}, Case{100, false}, Case{101, false}, Case{0, true}}) {
        p.SetCoins(c.balance);
        std::string why;
        EXPECT_EQ(ledger.TakeTopUp(100, 14000, &why), c.taken) << c.balance;
        EXPECT_EQ(p.Coins(), c.balance + (c.taken ? 14000 : 0)) << c.balance;
        EXPECT_EQ(why.empty(), c.taken) << why;
    }
    p.SetCoins(500);
    std::string why;
    EXPECT_FALSE(ledger.TakeDeal(5000, &why));
    store.SetInt(kDealReadyKey, 1);
    EXPECT_TRUE(ledger.TakeDeal(5000, &why));
    EXPECT_FALSE(ledger.TakeDeal(5000, &why));  // once per countdown
    EXPECT_EQ(p.Coins(), 5500);
    EXPECT_EQ(store.GetInt(kDealReadyKey, 1), 0);
}

TEST_F(LedgerTest, ALevelRewardIsKeptUntilConfirmedAndCreditedOnce) {
    {
        MachineRig rig(SmallMachine(), {}, {{"saveData", true}});
        rig.player->SetCoins(1000);
        rig.player->SetLevelProgress(100);  // no window to confirm in
        EXPECT_EQ(rig.player->Level(), 1);
        EXPECT_EQ(store.GetInt64(kLevelRewardKey), 3000);
        EXPECT_EQ(rig.player->Coins(), 1000);
        rig.player->ledger().ConfirmReward(5000);  // no more than is pending
        rig.player->ledger().ConfirmReward(3000);
    }
    EXPECT_EQ(store.GetInt64("sv_slot_coins"), 4000);
    EXPECT_FALSE(store.HasKey(kLevelRewardKey));
}

// Reels of nothing but cherries: the middle line pays 5 coins and 3 free spins.
nlohmann::json CherryMachine() {
    auto machine = SmallMachine();
    for (auto& reel : machine["reels"]) reel["strip"] = {"cherry", "cherry", "cherry"};
    machine["payTable"] = nlohmann::json::parse(
        R"([ { "line": ["cherry", "cherry", "cherry"], "pay": 5, "freeSpins": 3 } ])");
    return machine;
}

TEST_F(LedgerTest, FreeSpinsWonAreKeptForTheirMachineAcrossARestart) {
    {
        MachineRig rig(CherryMachine(), {}, {{"saveData", true}});
        rig.sc->SpinPress();
        ASSERT_TRUE(rig.RunUntilIdle());
        EXPECT_EQ(rig.player->FreeSpins(), 3);
    }
    MachineRig again(CherryMachine(), {}, {{"saveData", true}});
    EXPECT_EQ(again.player->FreeSpins(), 3);
    const int64_t balance = again.player->Coins();
    again.sc->SpinPress();
    ASSERT_TRUE(again.RunUntilIdle());
    EXPECT_EQ(again.player->Coins(), balance + 5);  // a free spin, and its win
    EXPECT_EQ(again.player->FreeSpins(), 2 + 3);
}

TEST_F(LedgerTest, AnInterruptedSpinIsCreditedByItsStopsNeverByWhatTheRecordClaims) {
    const std::string key = PendingSpinKey("Small");
    PendingSpin spin;
    spin.stops = {0, 0, 0};
    spin.lines = {0};
    spin.lineBet = 4;
    spin.bet = 4;
    nlohmann::json claimed = nlohmann::json::parse(spin.ToText());
    claimed["coins"] = 2147483647000;  // a record's coins are never believed
    store.SetString(key, claimed.dump());
    store.SetInt("sv_slot_coins", 100);
    {
        eng::LogCapture log;
        MachineRig rig(CherryMachine(), {}, {{"saveData", true}});
        EXPECT_EQ(rig.player->Coins(), 100 + 5 * 4);
        EXPECT_EQ(rig.player->FreeSpins(), 3);
        EXPECT_EQ(rig.player->LevelProgress(), 2);
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_TRUE(log.Contains("Interrupted spin settled: 20 coins, 3 free spins"));
    }
    // Records that cannot be spins of this machine are set aside, crediting nothing.
    for (const char* broken :
         {R"({"stops":[0,0,7],"lines":[0],"lineBet":1,"freeSpin":false,"bet":1,)"
          R"("creditedLines":0,"scatterCredited":false})",
          R"({"stops":[0,0,0],"lines":[3],"lineBet":1,"freeSpin":false,"bet":1,)"
          R"("creditedLines":0,"scatterCredited":false})",
          R"({"stops":[0,0,0],"lines":[0],"lineBet":1,"freeSpin":false,"bet":1,)"
          R"("creditedLines":2,"scatterCredited":false})",
          "not a record"}) {
        store.DeleteAll();
        store.SetInt("sv_slot_coins", 100);
        store.SetString(key, broken);
        eng::LogCapture log;
        MachineRig rig(CherryMachine(), {}, {{"saveData", true}});
        EXPECT_EQ(rig.player->Coins(), 100) << broken;
        EXPECT_EQ(store.GetString(key + "_corrupt", ""), broken);
        EXPECT_FALSE(store.HasKey(key));
        EXPECT_TRUE(log.Contains("cannot be settled")) << broken;
    }
}

// The real shop window in the lobby: the tap asks the ledger, whatever the window's opening did to
// its buttons.
class ShopTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::SetSettings(&store);
        eng::Random::Seed(3);
        eng::SceneManager::LoadBuildList();
    }
    void TearDown() override { eng::SetSettings(nullptr); }

    // Opens the shop and taps offer `index` (0 the deal, 1 the top-up) once it has opened.
    void TapOffer(int index) {
        GuiController::Instance->ShowShop();
        for (int i = 0; i < 120; ++i) world.Step(kFrame);
        auto* shop = world.FindObjectOfType<ShopWindowController>();
        ASSERT_TRUE(shop);
        auto offers = shop->gameObject().GetComponentsInChildren<ShopThingHelper>();
        ASSERT_EQ(offers.size(), 2u);
        eng::Button& buy = *offers[static_cast<size_t>(index)]->thingBuyButton;
        tappable = buy.IsInteractable();
        buy.onClick.Invoke();  // even a tap that reached it is decided by the ledger
        for (int i = 0; i < 120; ++i) world.Step(kFrame);
        for (auto* open : world.FindObjectsOfType<ShopWindowController>())
            open->CloseButton_click();
        for (int i = 0; i < 120; ++i) world.Step(kFrame);
    }

    testing::BakedContent content;
    eng::MemorySettings store;
    eng::World world;
    bool tappable = false;  // the offer tapped last could be tapped once its window had opened
};

TEST_F(ShopTapTest, TheTopUpOnlyBelowAHundredAndTheDealOncePerCountdown) {
    store.SetInt("sv_slot_coins", 99);
    eng::SceneManager::LoadScene(world, "Lobby");
    world.Step(kFrame);
    ASSERT_TRUE(GuiController::Instance && SlotPlayer::Instance);
    SlotPlayer& p = *SlotPlayer::Instance;
    TapOffer(1);
    EXPECT_TRUE(tappable);
    EXPECT_EQ(p.Coins(), 99 + 14000);
    TapOffer(1);  // no second top-up at 14099
    EXPECT_FALSE(tappable);
    EXPECT_EQ(p.Coins(), 99 + 14000);
    p.SetCoins(100);
    TapOffer(1);
    EXPECT_EQ(p.Coins(), 100);
    TapOffer(0);  // the deal is not ready
    EXPECT_EQ(p.Coins(), 100);
    store.SetInt(kDealReadyKey, 1);
    TapOffer(0);
    TapOffer(0);
    EXPECT_EQ(p.Coins(), 100 + 5000);
}

}  // namespace
}  // namespace Sorvo

namespace Sorvo {
namespace {

// A spin's outcome as the evaluation gives it: `coins` on one line, `roundSpins` of a round won.
SpinResult Outcome(int coins, int roundSpins, int multiplier = 1) {
    SpinResult r;
    if (coins > 0) r.lineWins.push_back({0, {0, 0, 0}, {}, coins, 0, 0, 1});
    r.lineCoins = coins;
    r.roundSpins = roundSpins;
    r.payMultiplier = multiplier;
    r.roundMultiplier = multiplier;
    r.credit = static_cast<int64_t>(coins) * multiplier;
    return r;
}

TEST_F(LedgerTest, AFreeSpinRoundIsPlayedFreeAtItsMultiplierRetriggeredUpToItsCap) {
    SlotPlayer& p = MakePlayer();
    Ledger& ledger = p.ledger();
    ledger.OpenMachine("Round", {3, 2, 3, 3});  // 3 scatters: 2 spins, wins x3, at most 3 left
    p.SetCoins(1000);
    PendingSpin paid;
    paid.stops = {0, 0, 0};
    paid.lines = {0};
    paid.bet = 10;
    ASSERT_TRUE(ledger.StartSpin(paid, Outcome(0, 2)));
    Ledger::SpinEnd end = ledger.EndSpin();
    EXPECT_TRUE(end.roundStarted);
    EXPECT_EQ(end.roundSpins, 2);
    EXPECT_EQ(store.GetInt(RoundSpinsKey("Round")), 2);
    // Round spins cost nothing; a retrigger adds spins but never past the cap.
    ASSERT_TRUE(ledger.InRound());
    ASSERT_TRUE(ledger.StartSpin(paid, Outcome(5, 2, 3)));
    ledger.CreditLine();
    end = ledger.EndSpin();
    EXPECT_EQ(end.roundSpins, 3);  // 1 left + 2, capped at 3
    EXPECT_EQ(p.Coins(), 1000 - 10 + 15);
    for (int spin = 0; spin < 3; ++spin) {
        ASSERT_TRUE(ledger.StartSpin(paid, Outcome(2, 0, 3)));
        end = ledger.EndSpin();  // credits what the show did not reach
    }
    EXPECT_TRUE(end.roundOver);
    EXPECT_EQ(end.roundTotal, 15 + 3 * 6);
    EXPECT_EQ(p.Coins(), 1000 - 10 + 15 + 18);
    EXPECT_FALSE(ledger.InRound());
    EXPECT_FALSE(store.HasKey(RoundSpinsKey("Round")));
    EXPECT_FALSE(store.HasKey(RoundTotalKey("Round")));
    // The next spin is paid again.
    ASSERT_TRUE(ledger.StartSpin(paid, Outcome(0, 0)));
    EXPECT_EQ(p.Coins(), 1000 - 10 + 33 - 10);
}

}  // namespace
}  // namespace Sorvo
