// The spin cycle: one cycle at a time, its order of steps, the 0.2 s polling, the reels' shared
// completion, auto-spin, the foreground blur, the cycle's sounds and touch lock, and the
// configuration clamps.
#include "game/core/slot_controller.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/assets.h"
#include "engine/render/material.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "game/audio/sound_master_controller.h"
#include "game/core/ray_caster.h"
#include "game/core/rng.h"
#include "game/core/win_controller.h"
#include "game/input/touch_pad.h"
#include "game/player/slot_player.h"
#include "game/presentation/line_behavior.h"
#include "game/presentation/slot_symbol.h"
#include "tests/game/core/machine_rig.h"

namespace Sorvo {
namespace {

using testing::BakedContent;
using testing::MachineRig;
using testing::SmallMachine;

// Each test builds a small machine with MachineRig, presses spin or calls the controller directly,
// then steps the world frame by frame until the cycle is over. The results are read from the
// objects the cycle touches: the reels' read points, the player's balance, the last spin's record,
// the log, the blur material and the audio source. The random generator and the blur material
// outlive a single rig, so the fixture seeds the one and resets both afterwards. A test that needs
// several machines destroys each before it builds the next, because only one controller can live
// at a time.
class SlotControllerTest : public ::testing::Test {
protected:
    BakedContent content;
    void SetUp() override { eng::Random::Seed(77); }
    void TearDown() override {
        eng::Random::Seed(0);
        // The tests write to this shared material, so a blur left over here would reach whichever
        // test loads it next.
        Blur()->SetFloat("_Size", 0);
    }
    // Yields the very material the controller animates, which is why a test can follow the fade
    // through its own pointer.
    static std::shared_ptr<eng::Material> Blur() {
        return eng::Assets::Load<eng::Material>("materials/blur.json");
    }
    static int CountLines(const eng::LogCapture& log, const std::string& prefix) {
        int n = 0;
        // rfind with start 0 can match only at the beginning of the line, so this is a prefix test
        // that adds 0 or 1. A prefix ending in a number also matches longer numbers: "1" would
        // count a line ending in 12.
        for (const auto& line : log.Lines()) n += line.rfind(prefix, 0) == 0;
        return n;
    }
};

TEST_F(SlotControllerTest, APressDuringACycleDoesNothing) {
    MachineRig rig(SmallMachine());
    eng::LogCapture log;
    rig.sc->SpinPress();
    EXPECT_TRUE(rig.sc->slotsRunned);
    EXPECT_TRUE(log.Contains("Spins count from game start: 1"));
    // Half a second in, the reels are still turning, so both the press and the direct RunSlots
    // call below meet a running cycle.
    rig.Step(30);
    rig.sc->SpinPress();
    rig.sc->RunSlots();
    EXPECT_EQ(rig.sc->spinCount, 1u);
    EXPECT_EQ(CountLines(log, "Spins count from game start: "), 1);
    ASSERT_TRUE(rig.RunUntilIdle());
    rig.sc->SpinPress();
    EXPECT_EQ(CountLines(log, "Spins count from game start: 2"), 1);
    EXPECT_TRUE(rig.RunUntilIdle());
}

TEST_F(SlotControllerTest, TheReelsCompleteTogetherOnceAfterTheLastStopAtTheDrawnPositions) {
    MachineRig rig(SmallMachine());
    // No frame may pass between this read and RotateSlots, or the generator would draw other
    // positions than the ones compared here.
    const std::vector<int> stops = rig.sc->rng->GetRandSymbols();  // what RotateSlots reads now
    int calls = 0;
    // Judged inside the callback, since the checks after the 240 frames could not tell a callback
    // that came before the last stop from one that came after it.
    bool allStoppedAtCall = false;
    rig.sc->RotateSlots([&] {
        ++calls;
        allStoppedAtCall = true;
        for (size_t r = 0; r < stops.size(); ++r)
            allStoppedAtCall &= rig.Reel(r).currOrderPosition == stops[r];
    });
    // The generator draws anew every frame; the reels keep the positions read at the start.
    rig.Step(240);
    // Four seconds leave room after the last stop for a second, unwanted call to show up in the
    // count.
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(allStoppedAtCall);
    for (size_t r = 0; r < stops.size(); ++r) {
        auto& reel = rig.Reel(r);
        EXPECT_EQ(reel.currOrderPosition, stops[r]);
        EXPECT_EQ(reel.middleRayCaster->GetSymbol()->iconID, reel.symbOrder[stops[r]]);
    }
}

TEST_F(SlotControllerTest, TheCycleEndsAtTheFirstPollAfterTheReelsStop) {
    for (int spin = 0; spin < 4; ++spin) {
        MachineRig rig(SmallMachine());
        rig.Step(spin * 5);  // presses at different phases of the frame clock
        const unsigned pressFrame = rig.world.frameCount();
        rig.sc->SpinPress();
        std::vector<eng::Quat> last;
        for (size_t r = 0; r < 3; ++r) last.push_back(rig.Reel(r).TilesGroup->localRotation());
        // Zero in end means the cycle is still running; a finished cycle stores a frame count
        // taken after at least one step, which is above zero.
        unsigned lastMove = pressFrame, end = 0;
        while (!end && rig.world.frameCount() < pressFrame + 3600) {
            rig.Step();
            for (size_t r = 0; r < 3; ++r) {
                eng::Quat q = rig.Reel(r).TilesGroup->localRotation();
                // The comparison is exact, so even the smallest turn in the settling phase counts
                // as movement.
                if (!(q == last[r])) lastMove = rig.world.frameCount();
                last[r] = q;
            }
            if (!rig.sc->slotsRunned) end = rig.world.frameCount();
        }
        ASSERT_NE(end, 0u);
        // Polls every 0.2 s (12 frames) from the press; the end lags the last stop by less than
        // that.
        EXPECT_EQ((end - pressFrame) % 12, 0u) << "spin " << spin;
        // If the last movement comes 130 frames after the press, the cycle ends at frame 132, 2
        // frames later. A stop seen on the polling frame itself gives 0, which the next check
        // allows.
        EXPECT_LT(end - lastMove, 12u);
        EXPECT_GE(end, lastMove);
    }
}

TEST_F(SlotControllerTest, AutoSpinStartsTheNextCycleAtOnce) {
    MachineRig rig(SmallMachine());
    rig.sc->SetAutoPlay(true);
    rig.sc->SpinPress();
    // The count rises when a cycle starts, so the loop leaves with the third cycle still running.
    for (int i = 0; i < 1200 && rig.sc->spinCount < 3; ++i) {
        rig.Step();
        ASSERT_TRUE(rig.sc->slotsRunned) << "an idle frame between auto-spins";
    }
    EXPECT_EQ(rig.sc->spinCount, 3u);
    // Switched off in mid-cycle: the third spin still finishes, and the 120 idle frames below
    // would reveal a fourth.
    rig.sc->SetAutoPlay(false);
    EXPECT_TRUE(rig.RunUntilIdle());
    rig.Step(120);
    EXPECT_EQ(rig.sc->spinCount, 3u);
}

TEST_F(SlotControllerTest, TheBlurRisesWhileTheReelsTurnAndFallsAfterwards) {
    auto blur = Blur();
    {
        // With blurring off the controller must leave the material alone. The inner scope ends
        // this machine before the second one is built.
        MachineRig rig(SmallMachine(),
                       {{"blurSymbols", false}, {"foregroundBlurMaterial", "materials/blur.json"}});
        // A value that is neither end of the fade, 0 nor 4, so any write by the controller would
        // show. It also stays behind for the second machine, whose start must bring it to 0.
        blur->SetFloat("_Size", 1.5f);
        rig.sc->SpinPress();
        ASSERT_TRUE(rig.RunUntilIdle());
        rig.Step(30);
        EXPECT_EQ(blur->GetFloat("_Size"), 1.5f);
    }
    auto machine = SmallMachine();
    machine["controller"]["blurSymbols"] = true;
    machine["controller"]["foregroundBlurMaterial"] = "materials/blur.json";
    MachineRig rig(machine);
    EXPECT_EQ(blur->GetFloat("_Size"), 0);  // set without animation when the scene starts
    rig.sc->SpinPress();
    // After 9 frames, 0.15 s, the rise is still under way; after 21 frames it has reached its full
    // value.
    rig.Step(9);
    EXPECT_GT(blur->GetFloat("_Size"), 0);
    EXPECT_LT(blur->GetFloat("_Size"), 4);
    rig.Step(12);
    EXPECT_EQ(blur->GetFloat("_Size"), 4);
    ASSERT_TRUE(rig.RunUntilIdle());
    // The cycle does not wait for the fall to finish, so some blur remains on the frame it ends.
    EXPECT_GT(blur->GetFloat("_Size"), 0);
    rig.Step(20);
    EXPECT_EQ(blur->GetFloat("_Size"), 0);
}

TEST_F(SlotControllerTest, AWinningSpinRunsTheWinShowBeforeTheCycleEnds) {
    auto machine = SmallMachine();
    // With nothing but cherries on the strips, every drawn position wins, whatever the seed.
    for (auto& reel : machine["reels"]) reel["strip"] = {"cherry", "cherry", "cherry"};
    machine["payTable"] =
        nlohmann::json::parse(R"([ { "line": ["cherry", "cherry", "cherry"], "pay": 5 } ])");
    machine["lines"] = nlohmann::json::parse("[[1, 1, 1]]");
    MachineRig rig(machine);
    ASSERT_EQ(rig.sc->winController->lineBehL.size(), 1u);
    rig.sc->winController->lineBehL[0]->SetSelected(true);  // the player state selects lines
    eng::LogCapture log;
    rig.sc->SpinPress();
    ASSERT_TRUE(rig.RunUntilIdle());
    EXPECT_TRUE(rig.sc->winController->lineBehL[0]->IsWinningLine());
    EXPECT_EQ(rig.sc->winController->GetWinCoins(), 5);
    EXPECT_TRUE(log.Contains("line win"));
}

TEST_F(SlotControllerTest, CreditsFollowTheLineBetAndPassTheIntRange) {
    auto machine = SmallMachine();
    for (auto& reel : machine["reels"]) reel["strip"] = {"cherry", "cherry", "cherry"};
    machine["payTable"] = nlohmann::json::parse(
        R"([ { "line": ["cherry", "cherry", "cherry"], "pay": 1000, "freeSpins": 2 } ])");
    struct Case {
        bool multiplier;
        int64_t coins, expected;
    };
    // The first case gives 100 - 20 + 1000 * 20 = 20080, the second 100 - 20 + 1000 = 1080. The
    // third ends above INT_MAX, so its expected value is widened to 64 bits before the win is
    // added.
    for (Case c : {Case{true, 100, 100 - 20 + 20000}, Case{false, 100, 100 - 20 + 1000},
                   Case{true, INT_MAX - 50, int64_t{INT_MAX} - 50 - 20 + 20000}}) {
        machine["controller"]["useLineBetMultiplier"] = c.multiplier;
        MachineRig rig(machine);
        rig.player->SetLineBet(20);
        rig.player->SetCoins(c.coins);
        rig.sc->SpinPress();
        ASSERT_TRUE(rig.RunUntilIdle());
        EXPECT_EQ(rig.player->Coins(), c.expected);
        // The line bet of 20 multiplies the coins only; the free spins stay at the pay table's 2.
        EXPECT_EQ(rig.player->FreeSpins(), 2);
        EXPECT_EQ(rig.player->LevelProgress(), 2);
        EXPECT_EQ(rig.sc->LastSpin().credit, c.multiplier ? 20000 : 1000);
        // The next spin takes a free spin, not coins.
        const int64_t balance = rig.player->Coins();
        rig.sc->SpinPress();
        // Compared right after the press, because this spin wins as well and its credit would hide
        // whether a bet was taken.
        EXPECT_EQ(rig.player->Coins(), balance);
        // While the cycle runs, the last spin's record may not be this spin's yet, so a running
        // cycle is accepted here and the flag is checked strictly once idle.
        EXPECT_TRUE(rig.sc->LastSpin().freeSpinUsed || rig.sc->slotsRunned);
        ASSERT_TRUE(rig.RunUntilIdle());
        EXPECT_TRUE(rig.sc->LastSpin().freeSpinUsed);
    }
}

TEST_F(SlotControllerTest, ALosingSpinAddsHalfAPercentOfProgress) {
    auto machine = SmallMachine();
    // An empty pay table leaves nothing to win, whatever the reels show.
    machine["payTable"] = nlohmann::json::array();
    MachineRig rig(machine);
    rig.sc->SpinPress();
    ASSERT_TRUE(rig.RunUntilIdle());
    EXPECT_EQ(rig.player->LevelProgress(), 0.5f);
    EXPECT_EQ(rig.player->Coins(), 14000 - 1);
}

TEST_F(SlotControllerTest, ConfigurationIsClampedWhenLoaded) {
    auto machine = SmallMachine();
    // The machine file would override the scene's inRotTime of 2, so its own value is removed to
    // let the scene's reach the clamp.
    machine["controller"].erase("inRotTime");
    {
        // One machine at a time: a second controller would remove itself while this one lives.
        MachineRig fromScene(machine, nlohmann::json::parse(R"({ "mainRotateTimeRandomize": 35,
            "inRotTime": 2, "inRotAngle": 12, "outRotAngle": -4, "outRotTime": 0.5 })"));
        EXPECT_EQ(fromScene.sc->mainRotateTimeRandomize, 20);
        EXPECT_EQ(fromScene.sc->inRotTime, 1);
        EXPECT_EQ(fromScene.sc->inRotAngle, 10);
        EXPECT_EQ(fromScene.sc->outRotAngle, 0);
        EXPECT_EQ(fromScene.sc->outRotTime, 0.2f);  // the machine file is read after the scene
    }

    // Now the opposite ends, through the machine file: -5 rises to 0 and 3 falls to 1.
    machine["controller"]["mainRotateTimeRandomize"] = -5;
    machine["controller"]["outRotTime"] = 3;
    MachineRig fromMachine(machine);
    EXPECT_EQ(fromMachine.sc->mainRotateTimeRandomize, 0);
    EXPECT_EQ(fromMachine.sc->outRotTime, 1);
}

TEST_F(SlotControllerTest, ASecondControllerRemovesItsOwnObject) {
    MachineRig rig(SmallMachine());
    eng::GameObject& second = rig.world.CreateObject("SecondMachine");
    second.AddComponent<SlotController>();
    // Taken before the step, since the object is gone after it and only a Ref can still be asked
    // whether it exists.
    eng::Ref<eng::GameObject> secondRef(&second);
    rig.Step();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(SlotController::Instance.Get(), rig.sc);
}

// The cycle's sounds and its lock on touch input, with a sound master in the scene.
TEST_F(SlotControllerTest, TheCycleSoundsAndLocksTouchWhileTheReelsTurn) {
    MachineRig rig(SmallMachine());
    eng::GameObject& g = rig.world.CreateObject("SoundMaster");
    auto& loop = g.AddComponent<eng::AudioSource>();
    // Otherwise the source might already be playing before the press, and isPlaying would prove
    // nothing about the cycle.
    loop.SetPlayOnAwake(false);
    auto& sound = g.AddComponent<SoundMasterController>();
    auto clip = [](float seconds) {
        // Silent samples are enough, as only the length matters: 0.5 s gives 22050 of them.
        return std::make_shared<eng::AudioClip>(
            std::vector<int16_t>(static_cast<size_t>(seconds * 44100)));
    };
    sound.slotRotation = clip(0.5f);
    sound.slotLoose = clip(0.6f);
    rig.Step();
    rig.sc->SpinPress();  // no line is selected, so the spin cannot win
    rig.Step();
    EXPECT_EQ(loop.clip(), sound.slotRotation);
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_TRUE(loop.loop());
    EXPECT_FALSE(TouchPad::IsActive());
    ASSERT_TRUE(rig.RunUntilIdle());
    EXPECT_EQ(loop.clip(), sound.slotLoose);
    // The clip's 0.6 s must outlast the time from its start to the end of the cycle, or the source
    // would already be silent here.
    EXPECT_TRUE(loop.isPlaying());
    EXPECT_FALSE(loop.loop());
    EXPECT_TRUE(TouchPad::IsActive());
}

TEST_F(SlotControllerTest, AWaysMachineSpinsWithoutLinesAndFillsReelsWithLandedWilds) {
    auto machine = SmallMachine();
    machine["reels"][0]["strip"] = {"cherry", "cherry", "cherry"};
    // The strip is as long as the window is high, so the wild lands in one of the three rows at
    // every stop.
    machine["reels"][1]["strip"] = {"cherry", "wild", "cherry"};
    machine["reels"][2]["strip"] = {"cherry", "cherry", "cherry"};
    machine["payTable"] =
        nlohmann::json::parse(R"([ { "line": ["cherry", "cherry", "cherry"], "pay": 5 } ])");
    machine["features"] = {{"ways", {{"cost", 25}}}, {"expandingWild", true}};
    machine["controller"]["useAsWildMajor"] = true;
    MachineRig rig(machine);
    rig.player->SetLineBet(2);
    // A ways machine charges its fixed cost times the line bet, 25 * 2, with no count of lines
    // involved.
    EXPECT_EQ(rig.player->TotalBet(), 50);
    const int64_t before = rig.player->Coins();
    rig.sc->SpinPress();
    ASSERT_TRUE(rig.RunUntilIdle());
    const SpinResult& spin = rig.sc->LastSpin();
    // All the ways of one symbol share a single record, with their number in ways.
    ASSERT_EQ(spin.lineWins.size(), 1u);
    EXPECT_EQ(spin.expandedReels, (std::vector<int>{1}));
    EXPECT_EQ(spin.lineWins[0].ways, 27);  // three of them on every reel once the wild has spread
    // Pay 5 times 27 ways times line bet 2 makes 270, so the balance ends 220 above where it
    // began.
    EXPECT_EQ(spin.credit, 5 * 27 * 2);
    EXPECT_EQ(rig.player->Coins(), before - 50 + spin.credit);
    // The reel shows the wilds it spread.
    for (auto* point : {rig.Reel(1).topRayCaster.Get(), rig.Reel(1).bottomRayCaster.Get()})
        EXPECT_EQ(point->GetSymbol()->iconID, rig.sc->wild_id);
}

}  // namespace
}  // namespace Sorvo
