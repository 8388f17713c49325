// The win shows: effects on and off, the passes that credit line by line as each line ends, the
// replays of the zoom and light styles every 10 s, and the cancels.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/content/content_loader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/log.h"
#include "game/core/win_controller.h"
#include "game/tween/simple_tween.h"
#include "game/visuals/sorting_order.h"
#include "tests/game/core/reel_grid.h"

namespace Sorvo {
namespace {

using testing::Entry;
using testing::ReelGrid;
// Plays win shows on a grid of reels and checks which callbacks fire, with what amounts and when.
// A test adds its lines, Evaluate puts symbols on the grid and finds the wins, Show starts the
// show, and Step moves the world and the now clock together. The callbacks store what they get in
// got, stamped with now, so a test can compare the times of credits, scatter step and completion.
// Cancels are tested by stepping on well past the point where a surviving tween would have
// reported.
constexpr int A = 0, B = 1, C = 2, D = 3, S = 4, X = -1;
constexpr float kDt = 1.0f / 60;

class WinShowsTest : public ::testing::Test {
protected:
    WinShowsTest() {
        grid.controller.scatter_id = S;
        grid.controller.useAsScatterMajor = true;
        grid.controller.payTable = {Entry({A, A, A, X, X}, 10), Entry({B, B, B, X, X}, 25, 2),
                                    Entry({D, D, D, X, X}, 40)};
    }

    // Evaluates what the grid shows, as the spin cycle does after the reels stop; the show's clock
    // starts from there.
    WinController& Evaluate(const std::vector<std::vector<int>>& rows) {
        grid.world.Step(kDt);  // lines added since the last frame start (and forget any win)
        grid.Show(rows);
        WinController& wc = grid.MakeWinController();
        wc.FindWinnSymbols();
        bool lineWin = false, scatterWin = false;
        wc.HasAnyWinn(lineWin, scatterWin);
        wc.SetShownWins(grid.RecordOfLineWins());
        return wc;
    }

    void Step(float seconds) {
        // The half frame of margin absorbs rounding in t, so that Step(kDt) runs one frame and not
        // two.
        for (float t = 0; t < seconds - kDt / 2; t += kDt) {
            grid.world.Step(kDt);
            // now moves on after the world, so a report made inside a frame carries the time at
            // which that frame began.
            now += kDt;
        }
    }

    // What a show reported, with the time of each report.
    struct Reports {
        std::vector<std::pair<int, int>> credits;
        std::vector<float> creditTimes, scatterTimes, completeTimes;
    };
    void Show(WinController& wc, WinShowType type) {
        // The callbacks are, in order, for a line's credit, the scatter step and the end of the
        // reporting pass.
        wc.WinSymbolShow(
            type,
            [this](int spins, int coins) {
                got.credits.push_back({spins, coins});
                got.creditTimes.push_back(now);
            },
            [this] { got.scatterTimes.push_back(now); },
            [this] { got.completeTimes.push_back(now); });
    }

    eng::LogCapture quiet;
    ReelGrid grid;
    float now = 0;
    Reports got;
};

TEST_F(WinShowsTest, JumpShowOfThreeLinesCreditsEachLineAsItEnds) {
    grid.AddLine({0, 0, 0, 0, 0});
    grid.AddLine({1, 1, 1, 1, 1});
    grid.AddLine({2, 2, 2, 2, 2});
    WinController& wc = Evaluate({{A, A, A, C, C}, {B, B, B, C, C}, {D, D, D, C, C}});
    Show(wc, WinShowType::JumpSymbols);
    EXPECT_TRUE(got.credits.empty());
    Step(5);
    EXPECT_EQ(got.credits, (std::vector<std::pair<int, int>>{{0, 10}, {2, 25}, {0, 40}}));
    ASSERT_EQ(got.creditTimes.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(got.creditTimes[i], 1.21f * (i + 1), 3 * kDt) << i;
    EXPECT_TRUE(got.scatterTimes.empty());
    ASSERT_EQ(got.completeTimes.size(), 1u);
    EXPECT_EQ(got.completeTimes[0], got.creditTimes[2]);
    Step(15);  // jumps never repeat
    EXPECT_EQ(got.credits.size(), 3u);
    EXPECT_EQ(got.completeTimes.size(), 1u);
}

// A win of "any" cells only has no tiles to show: it is credited the moment its step comes, and the
// next win is shown as usual.
TEST_F(WinShowsTest, AWinWithoutTilesIsCreditedAtOnce) {
    grid.AddLine({0, 0, 0, 0, 0});
    grid.AddLine({1, 1, 1, 1, 1});
    WinController& wc = Evaluate({{C, C, C, C, C}, {B, B, B, C, C}, {C, C, C, C, C}});
    SpinResult spin = grid.RecordOfLineWins();
    ASSERT_EQ(spin.lineWins.size(), 1u);
    LineWinRecord tileless;
    tileless.line = 0;
    tileless.coins = 5;
    spin.lineWins.insert(spin.lineWins.begin(), tileless);
    wc.SetShownWins(spin);
    Show(wc, WinShowType::JumpSymbols);
    EXPECT_EQ(got.credits, (std::vector<std::pair<int, int>>{{0, 5}}));
    Step(2);
    EXPECT_EQ(got.credits, (std::vector<std::pair<int, int>>{{0, 5}, {2, 25}}));
    ASSERT_EQ(got.creditTimes.size(), 2u);
    EXPECT_NEAR(got.creditTimes[1], 1.21f, 3 * kDt);
    EXPECT_EQ(got.completeTimes.size(), 1u);
}

// Finishing a show at the player's tap: every line not yet credited is credited at once, in order
// and with the full show's values, then the scatter and the end; the show's own steps add nothing.
struct FinishCase {
    WinShowType type;
    float tapAt;  // seconds into the show
    size_t creditedBefore;
};

class WinShowFinishTest : public WinShowsTest, public ::testing::WithParamInterface<FinishCase> {};

TEST_P(WinShowFinishTest, CreditsWhatTheFullShowWouldHaveAtOnce) {
    const FinishCase& c = GetParam();
    grid.AddLine({0, 0, 0, 0, 0});
    grid.AddLine({1, 1, 1, 1, 1});
    // A scatter on every reel, so that the show has a scatter step after the two lines.
    WinController& wc = Evaluate({{A, A, A, C, C}, {B, B, B, C, C}, {S, S, S, S, S}});
    Show(wc, c.type);
    Step(c.tapAt);
    EXPECT_EQ(got.credits.size(), c.creditedBefore);
    EXPECT_TRUE(wc.ShowRunning());
    EXPECT_TRUE(wc.FinishShow());
    EXPECT_EQ(got.credits, (std::vector<std::pair<int, int>>{{0, 10}, {2, 25}}));
    for (size_t i = c.creditedBefore; i < got.creditTimes.size(); ++i)
        EXPECT_EQ(got.creditTimes[i], now);
    EXPECT_EQ(got.scatterTimes, std::vector<float>{now});
    EXPECT_EQ(got.completeTimes, std::vector<float>{now});
    EXPECT_FALSE(wc.ShowRunning());
    EXPECT_FALSE(wc.FinishShow());  // a second tap finds nothing to finish
    Step(kDt);
    if (c.type == WinShowType::JumpSymbols) {
        for (auto* r : grid.world.FindObjectsOfType<eng::SpriteRenderer>())
            EXPECT_LT(r->sortingOrder, SortingOrder::SymbolsToFront) << "a jump copy is left";
    }
    Step(25);  // replays of zoom and light follow, and report nothing
    EXPECT_EQ(got.credits.size(), 2u);
    EXPECT_EQ(got.scatterTimes.size(), 1u);
    EXPECT_EQ(got.completeTimes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Styles, WinShowFinishTest,
                         ::testing::Values(FinishCase{WinShowType::JumpSymbols, 0.1f, 0},
                                           FinishCase{WinShowType::JumpSymbols, 1.3f, 1},
                                           FinishCase{WinShowType::Zoom, 1.6f, 1},
                                           FinishCase{WinShowType::LightFlashing, 5.1f, 2},
                                           FinishCase{WinShowType::Zoom, 0.5f, 0}));

TEST_F(WinShowsTest, ScatterWithoutLineWinRunsOnlyTheScatterStep) {
    grid.AddLine({1, 1, 1, 1, 1});
    WinController& wc = Evaluate({{S, C, C, S, C}, {C, S, C, C, S}, {C, C, S, C, C}});
    ASSERT_EQ(wc.scatterWinSymbols.size(), 5u);
    Show(wc, WinShowType::JumpSymbols);
    Step(3);
    EXPECT_TRUE(got.credits.empty());
    ASSERT_EQ(got.scatterTimes.size(), 1u);
    // One after another the five tiles would need about 6 s, more than the 3 s stepped.
    EXPECT_NEAR(got.scatterTimes[0], 1.21f, 3 * kDt);  // the scatter tiles jump together
    EXPECT_EQ(got.completeTimes, got.scatterTimes);
}

// The zoom and light styles: a reporting pass, then replays every 10 s that never report.
struct ContinuousCase {
    WinShowType type;
    float step;  // seconds of one line's animation
    std::function<bool(const SlotSymbol&)> animating;
};

TEST_F(WinShowsTest, ContinuousShowsReplayEveryTenSecondsAndNeverCreditAgain) {
    const ContinuousCase cases[] = {
        {WinShowType::Zoom, 1.5f,
         [](const SlotSymbol& s) { return s.transform().localScale().x > 1.0001f; }},
        {WinShowType::LightFlashing, 2.5f,
         [](const SlotSymbol& s) { return static_cast<bool>(s.winLightGO); }},
    };
    for (const ContinuousCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        grid.lines.clear();
        LineBehavior* lines[2] = {&grid.AddLine({0, 0, 0, 0, 0}), &grid.AddLine({1, 1, 1, 1, 1})};
        WinController& wc = Evaluate({{A, A, A, C, C}, {B, B, B, C, C}, {C, C, C, C, C}});
        got = {};
        now = 0;
        Show(wc, c.type);
        const auto& firstTile = static_cast<const SlotSymbol&>(*lines[0]->win->Symbols()[0]);
        const auto& secondTile = static_cast<const SlotSymbol&>(*lines[1]->win->Symbols()[0]);
        // When a tile's animation began after a rest of more than a second (pulses and blinks
        // follow each other closely).
        struct Watch {
            const SlotSymbol& tile;
            std::vector<float> starts;
            float lastActive = -10;
        } watches[2] = {{firstTile, {}}, {secondTile, {}}};
        while (now < 2 * c.step + 25) {
            Step(kDt);
            for (Watch& w : watches) {
                if (!c.animating(w.tile)) continue;
                if (now - w.lastActive > 1) w.starts.push_back(now);
                w.lastActive = now;
            }
        }
        const std::vector<float>& firstStarts = watches[0].starts;
        const std::vector<float>& secondStarts = watches[1].starts;
        EXPECT_EQ(got.credits, (std::vector<std::pair<int, int>>{{0, 10}, {2, 25}}));
        ASSERT_EQ(got.completeTimes.size(), 1u);
        const float passEnd = got.completeTimes[0];
        EXPECT_NEAR(passEnd, 2 * c.step, 0.15f);  // tweens end on frame boundaries
        // The first line's tile animates in the pass and at each replay; the second follows it.
        ASSERT_GE(firstStarts.size(), 3u);
        EXPECT_NEAR(firstStarts[1], passEnd + 10, 3 * kDt);
        EXPECT_NEAR(firstStarts[2], passEnd + 20, 3 * kDt);
        ASSERT_GE(secondStarts.size(), 2u);
        EXPECT_NEAR(secondStarts[1] - firstStarts[1], secondStarts[0] - firstStarts[0], 3 * kDt);
        EXPECT_TRUE(got.scatterTimes.empty());

        // The next spin's cancels end the replays for good.
        wc.WinZoomCancel();
        wc.WinLightCancel();
        Step(kDt);
        EXPECT_FALSE(c.animating(firstTile));
        EXPECT_FALSE(c.animating(secondTile));
        EXPECT_EQ(firstTile.transform().localScale().x, 1.0f);
        const size_t starts = firstStarts.size();
        for (float t = 0; t < 25; t += 0.5f) {
            Step(0.5f);
            EXPECT_FALSE(c.animating(firstTile)) << t;
        }
        EXPECT_EQ(firstStarts.size(), starts);
        EXPECT_EQ(got.credits.size(), 2u);
        EXPECT_EQ(got.completeTimes.size(), 1u);
        wc.WinZoomCancel();  // again: harmless
    }
}

TEST_F(WinShowsTest, CancellingDuringTheReportingPassLeavesTheRestUncredited) {
    grid.AddLine({0, 0, 0, 0, 0});
    grid.AddLine({1, 1, 1, 1, 1});
    WinController& wc = Evaluate({{A, A, A, C, C}, {B, B, B, C, C}, {S, S, S, S, S}});
    ASSERT_FALSE(wc.scatterWinSymbols.empty());
    Show(wc, WinShowType::Zoom);
    Step(2);  // the first line is credited, the second is zooming
    ASSERT_EQ(got.credits.size(), 1u);
    wc.WinZoomCancel();
    Step(30);
    EXPECT_EQ(got.credits.size(), 1u);
    // A cancel inside the pass drops the later callbacks too, so a caller waiting for the
    // completion must go on by itself.
    EXPECT_TRUE(got.scatterTimes.empty());
    EXPECT_TRUE(got.completeTimes.empty());
    for (const auto& tile : wc.scatterWinSymbols) EXPECT_EQ(tile->transform().localScale().x, 1);
}

TEST_F(WinShowsTest, CancelsBeforeAnyContinuousShowTouchNoOtherTween) {
    grid.AddLine({0, 0, 0, 0, 0});
    WinController& wc = Evaluate({{A, A, A, C, C}, {C, C, C, C, C}, {C, C, C, C, C}});
    EXPECT_EQ(wc.contID, 0);
    bool otherDone = false;
    // This tween belongs to no show. Should a cancel with contID still 0 reach it, its callback
    // wouldn't run and the last check would fail.
    SimpleTween::Value(nullptr, 0.0f, 1.0f, 0.5f).AddCompleteCallBack([&] { otherDone = true; });
    wc.WinZoomCancel();
    wc.WinLightCancel();
    Step(1);
    EXPECT_TRUE(otherDone);
}

TEST_F(WinShowsTest, EffectsShowAndFlashTheWinningLinesAndClearEverything) {
    auto stars = std::make_shared<eng::Prefab>();
    stars->ref = "stars";
    stars->document = nlohmann::json::parse(R"({"objects": [{"name": "Stars"}]})");
    grid.controller.particlesStars = stars;
    SlotController::Instance = &grid.controller;  // the lines take the template from it
    for (int row = 0; row < 3; ++row) {
        LineBehavior& line = grid.AddLine({row, row, row, row, row});
        line.dotSprite = std::make_shared<eng::Sprite>();
        line.dotDistance = 1;
        for (float x : {0.0f, 8.0f}) {
            eng::GameObject& key = grid.world.CreateObject("Key", &line.transform());
            key.transform().SetPosition({x, 1.0f - row, 0});
            line.keyDots.emplace_back(&key.transform());
        }
    }
    grid.world.Step(kDt);  // the lines make their dots
    WinController& wc = Evaluate({{A, A, A, C, C}, {C, C, C, C, C}, {S, S, S, S, S}});
    ASSERT_TRUE(grid.lines[0]->IsWinningLine());
    ASSERT_FALSE(grid.lines[1]->IsWinningLine());
    ASSERT_EQ(wc.scatterWinSymbols.size(), 5u);

    auto shown = [](const LineBehavior& l) {
        int n = 0;
        for (const auto& d : l.dotList) n += d->gameObject().activeSelf();
        return n;
    };
    auto flashing = [](const LineBehavior& l) {
        eng::MaterialPropertyBlock block;
        l.rend.front()->GetPropertyBlock(block);
        return block.GetFloat("_FadeEnable") == 1;
    };
    wc.WinEffectsShow(true, true);
    EXPECT_EQ(shown(*grid.lines[0]), static_cast<int>(grid.lines[0]->dotList.size()));
    EXPECT_TRUE(flashing(*grid.lines[0]));
    EXPECT_EQ(shown(*grid.lines[1]), 0);
    EXPECT_FALSE(flashing(*grid.lines[1]));
    for (const auto& tile : grid.lines[0]->win->Symbols())
        EXPECT_TRUE(static_cast<SlotSymbol&>(*tile).particles);
    for (const auto& tile : wc.scatterWinSymbols)
        EXPECT_TRUE(static_cast<SlotSymbol&>(*tile).particles);
    EXPECT_FALSE(grid.tiles[4][1]->particles);  // not a winning tile

    wc.WinEffectsShow(false, false);
    for (LineBehavior* line : grid.lines) {
        EXPECT_EQ(shown(*line), 0);
        EXPECT_FALSE(flashing(*line));
    }
    for (const auto& tile : grid.lines[0]->win->Symbols())
        EXPECT_FALSE(static_cast<SlotSymbol&>(*tile).particles);
    for (const auto& tile : wc.scatterWinSymbols)
        EXPECT_FALSE(static_cast<SlotSymbol&>(*tile).particles);
    SlotController::Instance = nullptr;
}

}  // namespace
}  // namespace Sorvo
