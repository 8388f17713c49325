// The player's spin options on a real machine: quick stop brings turning reels to the stops that
// were drawn and never changes what a spin shows or pays; a press without it is ignored; turbo runs
// the whole cycle at the machine's turbo factor of its times and keeps every outcome.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/services/settings.h"
#include "game/common/player_options.h"
#include "game/core/win_controller.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo {
namespace {

using testing::MachineRig;

nlohmann::json FruitParty() {
    std::ifstream in(std::string(SORVO_CONTENT_DIR) + "/machines/fruit_party.json");
    return nlohmann::json::parse(in);
}

// The small machine where the first reel shows only cherries, so every spin wins on its line.
nlohmann::json AlwaysWins() {
    nlohmann::json m = testing::SmallMachine();
    m["reels"][0]["strip"] = {"cherry", "cherry", "cherry", "cherry", "cherry"};
    m["payTable"] = nlohmann::json::parse(R"([ { "line": ["cherry", "any", "any"], "pay": 5 } ])");
    m["controller"]["selectAllLines"] = true;
    return m;
}

struct Played {
    std::vector<SpinResult> spins;
    std::vector<int> frames;  // frames from the press to the cycle's end, per spin
    int64_t balance = 0;      // the player's coins after the last spin
};

class SpinOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { eng::SetSettings(&store); }
    void TearDown() override {
        eng::SetSettings(nullptr);
        eng::Random::Seed(0);
    }

    // Plays spins from seed; the spin button is pressed again in the frames of spin i where
    // pressAgain(i, frame) says so.
    Played Play(const nlohmann::json& machine, int spins, uint64_t seed,
                const std::function<bool(int, int)>& pressAgain = nullptr) {
        eng::Random::Seed(seed);
        MachineRig rig(machine);
        Played out;
        for (int i = 0; i < spins; ++i) {
            rig.sc->SpinPress();
            int frames = 0;
            for (; frames < 3600 && rig.sc->slotsRunned; ++frames) {
                if (pressAgain && pressAgain(i, frames)) rig.sc->SpinPress();
                rig.Step();
            }
            EXPECT_FALSE(rig.sc->slotsRunned) << "spin " << i << " never ended";
            out.spins.push_back(rig.sc->LastSpin());
            out.frames.push_back(frames);
        }
        out.balance = rig.player ? rig.player->Coins() : 0;
        return out;
    }

    static void ExpectSameOutcomes(const Played& a, const Played& b) {
        ASSERT_EQ(a.spins.size(), b.spins.size());
        for (size_t i = 0; i < a.spins.size(); ++i) {
            SCOPED_TRACE("spin " + std::to_string(i));
            const SpinResult &x = a.spins[i], &y = b.spins[i];
            EXPECT_EQ(x.stops, y.stops);
            EXPECT_EQ(x.visible, y.visible);
            ASSERT_EQ(x.lineWins.size(), y.lineWins.size());
            for (size_t w = 0; w < x.lineWins.size(); ++w) {
                EXPECT_EQ(x.lineWins[w].line, y.lineWins[w].line);
                EXPECT_EQ(x.lineWins[w].symbols, y.lineWins[w].symbols);
                EXPECT_EQ(x.lineWins[w].coins, y.lineWins[w].coins);
            }
            EXPECT_EQ(x.lineCoins, y.lineCoins);
            EXPECT_EQ(x.credit, y.credit);
            EXPECT_EQ(x.freeSpins, y.freeSpins);
            EXPECT_EQ(x.scatterWin, y.scatterWin);
        }
    }

    static int64_t Coins(const Played& p) {
        int64_t sum = 0;
        for (const SpinResult& s : p.spins) sum += s.lineCoins;
        return sum;
    }

    eng::MemorySettings store;
    eng::LogCapture quiet;
};

TEST_F(SpinOptionsTest, QuickStopKeepsEveryDrawnStopAndWin) {
    const int kSpins = 12;
    const Played plain = Play(FruitParty(), kSpins, 77);
    PlayerOptions::SetQuickStop(true);
    // Presses land in the first reels' start delays, their wind-up and their main rotation.
    const Played quick =
        Play(FruitParty(), kSpins, 77, [](int i, int frame) { return frame == 1 + (i * 11) % 70; });
    ExpectSameOutcomes(plain, quick);
    EXPECT_EQ(Coins(plain), Coins(quick));
    EXPECT_EQ(plain.balance, quick.balance);
    int wins = 0;
    for (const SpinResult& s : plain.spins) wins += s.AnyWin() ? 1 : 0;
    EXPECT_GT(wins, 0) << "the seed should show wins as well";
    for (int i = 0; i < kSpins; ++i) {
        SCOPED_TRACE(i);
        EXPECT_LT(quick.frames[i], plain.frames[i]);
    }
}

// A tap while the win show runs finishes it at once with the full show's credits, progress and free
// spins; the tap after it spins.
TEST_F(SpinOptionsTest, QuickStopTapFinishesTheWinShowWithTheSameCredits) {
    struct Ledger {
        int64_t coins;
        float progress;
        int level, freeSpins;
        bool operator==(const Ledger&) const = default;
    };
    auto play = [&](bool tap) {
        eng::Random::Seed(77);
        PlayerOptions::SetQuickStop(tap);
        MachineRig rig(FruitParty());
        int shows = 0, frames = 0;
        for (int i = 0; i < 12; ++i) {
            rig.sc->SpinPress();  // after a finished show too: the tap after it spins
            EXPECT_TRUE(rig.sc->slotsRunned) << "spin " << i;
            for (int f = 0; f < 3600 && rig.sc->slotsRunned; ++f, ++frames) {
                if (tap && rig.sc->winController->ShowRunning()) {
                    ++shows;
                    rig.sc->SpinPress();
                    EXPECT_FALSE(rig.sc->winController->ShowRunning());
                    rig.Step();
                    EXPECT_FALSE(rig.sc->slotsRunned) << "the cycle ends with the show";
                    break;
                }
                rig.Step();
            }
        }
        rig.RunUntilIdle();
        if (tap) {
            EXPECT_GT(shows, 0) << "the seed should show wins";
        }
        std::printf("12 spins, %s: %d frames\n", tap ? "tapping the shows" : "plain", frames);
        return Ledger{rig.player->Coins(), rig.player->LevelProgress(), rig.player->Level(),
                      rig.player->FreeSpins()};
    };
    const Ledger plain = play(false), tapped = play(true);
    EXPECT_EQ(plain.coins, tapped.coins);
    EXPECT_EQ(plain.progress, tapped.progress);
    EXPECT_EQ(plain.level, tapped.level);
    EXPECT_EQ(plain.freeSpins, tapped.freeSpins);
}

TEST_F(SpinOptionsTest, QuickStopBringsTheReelsToRestSoonAfterThePress) {
    PlayerOptions::SetQuickStop(true);
    nlohmann::json machine = testing::SmallMachine();
    machine["controller"]["mainRotateTime"] = 4;  // a long turn, so the stop is plain to see
    const Played quick = Play(machine, 3, 5, [](int, int frame) { return frame == 30; });
    for (int frames : quick.frames) {
        // 0.25 s eased turn, the 0.2 s settle, and the cycle's 0.2 s polling.
        EXPECT_LE(frames, 30 + 15 + 12 + 12 + 2);
    }
}

TEST_F(SpinOptionsTest, PressesInEveryFrameOfTheCycleStopOnceAndChangeNothing) {
    const Played plain = Play(FruitParty(), 5, 31);
    PlayerOptions::SetQuickStop(true);
    // The settle and the win show included: only the first press of a spin acts.
    const Played pressed = Play(FruitParty(), 5, 31, [](int, int) { return true; });
    ExpectSameOutcomes(plain, pressed);
    EXPECT_EQ(plain.balance, pressed.balance);
    EXPECT_EQ(pressed.spins.back().spin, 5u);
}

TEST_F(SpinOptionsTest, QuickStopOfAStandingReelDoesNothing) {
    PlayerOptions::SetQuickStop(true);
    MachineRig rig(testing::SmallMachine());
    SlotGroupBehavior& reel = rig.Reel(0);
    reel.QuickStop();  // before any spin
    rig.sc->SpinPress();
    ASSERT_TRUE(rig.RunUntilIdle());
    const eng::Vec3 rest = reel.TilesGroup->localEulerAngles();
    rig.sc->SpinPress();  // the cycle is over: this is a new spin
    ASSERT_TRUE(rig.sc->slotsRunned);
    ASSERT_TRUE(rig.RunUntilIdle());
    reel.QuickStop();
    rig.Step(30);
    EXPECT_NE(reel.TilesGroup->localEulerAngles(), rest);  // the second spin turned it
    const eng::Vec3 after = reel.TilesGroup->localEulerAngles();
    reel.QuickStop();
    rig.Step(30);
    EXPECT_EQ(reel.TilesGroup->localEulerAngles(), after);
}

TEST_F(SpinOptionsTest, APressWhileTurningIsIgnoredWithoutQuickStop) {
    const Played plain = Play(FruitParty(), 4, 9);
    const Played pressed = Play(FruitParty(), 4, 9, [](int, int frame) { return frame == 20; });
    ExpectSameOutcomes(plain, pressed);
    EXPECT_EQ(plain.balance, pressed.balance);
    EXPECT_EQ(plain.frames, pressed.frames);
    EXPECT_EQ(pressed.spins.back().spin, 4u);  // the presses started no spin of their own
}

TEST_F(SpinOptionsTest, TurboRunsTheCycleAtItsFactorAndKeepsTheOutcome) {
    const Played plain = Play(AlwaysWins(), 3, 21);
    PlayerOptions::SetTurbo(true);
    const Played turbo = Play(AlwaysWins(), 3, 21);
    ExpectSameOutcomes(plain, turbo);
    EXPECT_EQ(plain.balance, turbo.balance);
    for (size_t i = 0; i < plain.frames.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(plain.spins[i].AnyWin());  // the win show is part of the cycle
        // Within a few frames: each phase and each poll rounds to whole frames.
        EXPECT_NEAR(turbo.frames[i], 0.4 * plain.frames[i], 6) << plain.frames[i];
    }
}

TEST_F(SpinOptionsTest, TurboFactorComesFromTheMachineFileAndIsClamped) {
    struct Case {
        float given, used;
    };
    for (const Case c : {Case{0.5f, 0.5f}, Case{0.0f, 0.1f}, Case{3.0f, 1.0f}}) {
        nlohmann::json machine = testing::SmallMachine();
        machine["controller"]["turboFactor"] = c.given;
        MachineRig rig(machine);
        EXPECT_FLOAT_EQ(rig.sc->turboFactor, c.used) << c.given;
        EXPECT_FLOAT_EQ(rig.sc->TimeFactor(), 1.0f);  // turbo is off
        PlayerOptions::SetTurbo(true);
        EXPECT_FLOAT_EQ(rig.sc->TimeFactor(), c.used);
        PlayerOptions::SetTurbo(false);
    }
}

}  // namespace
}  // namespace Sorvo
