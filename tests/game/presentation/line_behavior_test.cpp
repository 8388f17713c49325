// A pay line: its evaluation (the best full pay-table entry over the tiles under its read points)
// and its drawing (dots along the key dots, the burn, flashing, win animations).
#include "game/presentation/line_behavior.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/log.h"
#include "game/visuals/sorting_order.h"
#include "tests/game/core/reel_grid.h"

namespace Sorvo {
namespace {

using testing::Entry;
using testing::ReelGrid;
// Exercises a pay line in two halves. The first puts symbol ids on a five-reel grid and asks the
// line for its best pay-table entry, reading the result as coins, free spins and winning tiles.
// The second builds lines from bare key dots, steps a world at 60 frames a second and watches
// which dots are active. Dots come into being when the line starts, so the helper steps the world
// once before handing a line out. Burns run as coroutines across the steps, and their progress is
// read back from the dot list.
constexpr int A = 0, B = 1, C = 2, W = 3, X = -1;

// The line reads the middle row, A A A B C. The rows above and below hold only C, so a read from
// the wrong row would not match the A entries. The grid is declared before the reference because
// the line is bound to an object the grid creates.
class LineBehaviorTest : public ::testing::Test {
protected:
    LineBehaviorTest() : line(grid.AddLine({1, 1, 1, 1, 1})) {
        grid.Show({{C, C, C, C, C}, {A, A, A, B, C}, {C, C, C, C, C}});
    }
    ReelGrid grid;
    LineBehavior& line;
};

// Both entries match A A A B C, one through its first two tiles and one through three. The table
// is tried in both orders so that 20 coins must win by comparison and not by position; the three
// winning tiles show that the kept win belongs to the same entry.
TEST_F(LineBehaviorTest, LongerRunWinsInEitherOrder) {
    for (bool pairFirst : {true, false}) {
        std::vector<PayLine> table{Entry({A, A, X, X, X}, 5), Entry({A, A, A, X, X}, 20)};
        if (!pairFirst) std::swap(table[0], table[1]);
        line.FindWin(table);
        ASSERT_TRUE(line.IsWinningLine());
        EXPECT_EQ(line.WonCoins(), 20);
        ASSERT_EQ(line.win->Symbols().size(), 3u);
    }
}

// An entry replaces the kept one when either its coins or its spins are greater, so these two
// replace each other and the later one stays. The win is that one entry's, never a sum: 50 coins
// with 10 spins does not come out in either order.
TEST_F(LineBehaviorTest, ReplacementRuleTriesPayAndFreeSpinsEachOnItsOwn) {
    PayLine e1 = Entry({A, A, X, X, X}, 50, 0);
    PayLine e2 = Entry({A, X, X, X, X}, 0, 10);
    line.FindWin({e1, e2});  // E2 has more free spins than the kept E1
    EXPECT_EQ(line.WonCoins(), 0);
    EXPECT_EQ(line.WonSpins(), 10);
    line.FindWin({e2, e1});  // E1 pays more than the kept E2
    EXPECT_EQ(line.WonCoins(), 50);
    EXPECT_EQ(line.WonSpins(), 0);
}

// Both entries match at 7 coins, the first through the A on reel 0 and the second through the B on
// reel 3. Equal pay is not enough to replace, so the winning tile must be the one on reel 0.
TEST_F(LineBehaviorTest, TieKeepsTheEarlierEntryAndItsTiles) {
    line.FindWin({Entry({A, X, X, X, X}, 7), Entry({X, X, X, B, X}, 7)});
    ASSERT_TRUE(line.IsWinningLine());
    ASSERT_EQ(line.win->Symbols().size(), 1u);
    EXPECT_EQ(line.win->Symbols()[0].Get(), grid.tiles[0][1]);
}

// With A W W in the row, neither plain entry matches. The full table adds variants with wilds in
// place of symbols, so the three-tile entry matches as A W W and beats the pair matched as A W.
// The wild settings go on the controller before the table is built from it.
TEST_F(LineBehaviorTest, WildVariantMatchesAndItsWildTilesWin) {
    grid.Show({{C, C, C, C, C}, {A, W, W, B, C}, {C, C, C, C, C}});
    grid.controller.wild_id = W;
    grid.controller.useAsWildMajor = true;
    std::vector<PayLine> full =
        MakePayTableFull({Entry({A, A, X, X, X}, 5), Entry({A, A, A, X, X}, 20)}, &grid.controller);
    line.FindWin(full);
    EXPECT_EQ(line.WonCoins(), 20);
    ASSERT_EQ(line.win->Symbols().size(), 3u);
    for (int r = 0; r < 3; ++r) EXPECT_EQ(line.win->Symbols()[r].Get(), grid.tiles[r][1]);
}

// Four ways to ask for a win: no entry, four cells for five reels, a B where the row has A, and
// five "any" cells. The last does match, so a win can exist with an empty tile list, and code that
// uses the tiles must not expect a first one.
TEST_F(LineBehaviorTest, MismatchesAndWrongLengthsNeverMatch) {
    EXPECT_FALSE(line.GetPayLineWin(nullptr));
    PayLine shortEntry = Entry({A, A, A, X}, 9);
    EXPECT_FALSE(line.GetPayLineWin(&shortEntry));
    PayLine other = Entry({B, X, X, X, X}, 9);
    EXPECT_FALSE(line.GetPayLineWin(&other));
    PayLine anyLine = Entry({X, X, X, X, X}, 1);
    auto w = line.GetPayLineWin(&anyLine);
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->Symbols().empty());  // "any" cells contribute no tile

    // With nothing matched there is no win object to ask, and the coin and spin getters must still
    // answer zero.
    line.FindWin({shortEntry, other});
    EXPECT_FALSE(line.IsWinningLine());
    EXPECT_EQ(line.WonCoins(), 0);
    EXPECT_EQ(line.WonSpins(), 0);
}

// Reel 2 has no tile to read here. The three-tile entry needs an A there and fails, while the pair
// has "any" in that cell and still matches.
TEST_F(LineBehaviorTest, ReadPointWithoutTileAcceptsOnlyAny) {
    grid.tiles[2][1]->gameObject().SetActive(false);  // its collider leaves the world
    PayLine three = Entry({A, A, A, X, X}, 20);
    PayLine pair = Entry({A, A, X, X, X}, 5);
    EXPECT_FALSE(line.GetPayLineWin(&three));
    EXPECT_TRUE(line.GetPayLineWin(&pair));
}

// --- Dots

constexpr float kDt = 1.0f / 60;

class LineDotsTest : public ::testing::Test {
protected:
    // A line whose key dots lie at the given x (y 0); those marked carry a display of their own.
    LineBehavior& MakeLine(const std::vector<float>& keyX, const std::vector<bool>& ownDisplay,
                           float dist = 2) {
        // Key dots are children of the line but are placed in world coordinates. The spacing,
        // sprite and key dots must all be set before the step below, since that is when the dots
        // are laid out from them.
        eng::GameObject& g = world.CreateObject("Line");
        auto& line = g.AddComponent<LineBehavior>();
        line.dotSprite = std::make_shared<eng::Sprite>();
        line.dotMaterial = material;
        line.dotDistance = dist;
        for (size_t k = 0; k < keyX.size(); ++k) {
            eng::GameObject& key = world.CreateObject("Key", &g.transform());
            key.transform().SetPosition({keyX[k], 0, 0});
            if (k < ownDisplay.size() && ownDisplay[k]) key.AddComponent<eng::SpriteRenderer>();
            line.keyDots.emplace_back(&key.transform());
        }
        world.Step(kDt);  // the line starts: its dots are made
        return line;
    }

    // Positions come in list order, so comparing them also checks that the dots follow the path.
    static std::vector<float> DotX(const LineBehavior& line) {
        std::vector<float> xs;
        for (const auto& d : line.dotList) xs.push_back(d->transform().position().x);
        return xs;
    }
    // Indexes of the active dots; the burn tests compare these sets to see which part of the path
    // is showing.
    static std::set<size_t> Shown(const LineBehavior& line) {
        std::set<size_t> shown;
        for (size_t i = 0; i < line.dotList.size(); ++i)
            if (line.dotList[i]->gameObject().activeSelf()) shown.insert(i);
        return shown;
    }

    eng::World world;
    std::shared_ptr<eng::Material> material = std::make_shared<eng::Material>("fade");
};

TEST_F(LineDotsTest, SegmentsAreDividedIntoStepsOfAboutTheSpacing) {
    struct Case {
        std::vector<float> keys;
        std::vector<bool> displays;
        float dist;
        std::vector<float> dots;
    };
    // Here c counts the points of a segment with both ends included, length / spacing + 1 rounded.
    // For 10 at spacing 2 that is 6 points, so five steps of 2 and four dots between. For 1.5 it
    // is 1.75, rounded to 2, which leaves only the ends. For 5 the four points make three steps of
    // 5/3.
    const Case cases[] = {
        {{0, 10}, {false, false}, 2, {2, 4, 6, 8}},          // c = 6
        {{0, 1.5f}, {false, false}, 2, {}},                  // c = 2: no dot
        {{0, 5}, {false, false}, 2, {5.0f / 3, 10.0f / 3}},  // c = 3.5 goes to the even 4
        // Key dots with displays join the list in path order, each once.
        {{0, 4, 8}, {true, false, true}, 2, {0, 2, 6, 8}},
        {{0, 4, 8}, {true, true, true}, 2, {0, 2, 4, 6, 8}},
        {{3, 3}, {true, true}, 2, {3}},  // same place: only the first key dot's own display
    };
    for (const Case& c : cases) {
        LineBehavior& line = MakeLine(c.keys, c.displays, c.dist);
        std::vector<float> xs = DotX(line);
        ASSERT_EQ(xs.size(), c.dots.size()) << c.keys.back();
        for (size_t i = 0; i < xs.size(); ++i) EXPECT_NEAR(xs[i], c.dots[i], 1e-4f) << i;
        for (const auto& d : line.dotList) {
            EXPECT_FALSE(d->gameObject().activeSelf());  // made hidden
            EXPECT_EQ(d->sortingOrder, SortingOrder::Lines);
            EXPECT_EQ(d->material, material);
        }
        // The property blocks and renderers run parallel to the dot list, one of each per dot.
        EXPECT_EQ(line.mpB.size(), line.dotList.size());
        EXPECT_EQ(line.rend.size(), line.dotList.size());
    }
}

TEST_F(LineDotsTest, UnusableKeyDotsGiveALineWithoutDotsThatStillWorks) {
    eng::LogCapture log;
    LineBehavior& none = MakeLine({}, {});
    LineBehavior& one = MakeLine({2}, {true});
    LineBehavior& lost = MakeLine({0, 4, 8}, {true, true, true});
    // Destroyed at once, so the line's reference to its middle key dot is already empty when the
    // dots are laid out again.
    world.DestroyImmediate(&lost.keyDots[1]->gameObject());
    EXPECT_FALSE(lost.CreateDotLine(lost.dotSprite, material, 0, 13, 2, false));
    // 1e30 / 1e-30 is far beyond the largest float, so the point count is infinite; a spacing of
    // zero below gives the same. Neither may turn into a loop that makes dots without end.
    LineBehavior& stuck = MakeLine({0, 1e30f}, {true, false}, 1e-30f);
    LineBehavior& zero = MakeLine({0, 4}, {false, false}, 0);
    for (LineBehavior* line : {&none, &one}) {
        EXPECT_FALSE(line->CreateDotLine(line->dotSprite, material, 0, 13, 2, false));
        EXPECT_TRUE(line->dotList.empty());
        line->LineFlashing(true);
        line->SetLineVisible(true);
        EXPECT_TRUE(line->mpB.empty());
    }
    EXPECT_EQ(stuck.dotList.size(), 1u);  // its own display, no generated dots
    EXPECT_TRUE(zero.dotList.empty());
    EXPECT_TRUE(log.Contains("no dots"));

    // A burn on a line without dots waits out its two pauses and completes.
    int completes = 0;
    // LineBurn is called directly and not through Select, so the test marks the line selected
    // itself. Two pauses of 1.5 s are 180 frames: nothing may complete by 175, and it must have by
    // 185.
    none.isSelected = true;
    none.LineBurn(true, 0, [&] { ++completes; });
    for (int f = 0; f < 175; ++f) world.Step(kDt);
    EXPECT_EQ(completes, 0);
    for (int f = 0; f < 10; ++f) world.Step(kDt);
    EXPECT_EQ(completes, 1);
}

TEST_F(LineDotsTest, BurnOfSevenDotsFrameByFrame) {
    LineBehavior& line = MakeLine({0, 12}, {true, true});  // 2 displays + 5 generated = 7 dots
    ASSERT_EQ(line.dotList.size(), 7u);
    line.isSelected = true;
    int completes = 0;
    int frame = 0;
    std::vector<std::pair<int, std::set<size_t>>> changes;  // frame, dots shown after it
    std::set<size_t> last;
    // Stores a frame only when the shown set differs from the last, so the list holds the burn's
    // steps without the pauses. Frame 0 is what LineBurn did before any world step.
    auto record = [&] {
        std::set<size_t> now = Shown(line);
        if (now != last) changes.push_back({frame, now});
        last = now;
    };
    line.LineBurn(true, 5, [&] { ++completes; });  // the delay has no effect
    record();
    int completedAt = -1;
    for (frame = 1; frame < 300 && completedAt < 0; ++frame) {
        world.Step(kDt);
        record();
        if (completes) completedAt = frame;
    }
    using S = std::set<size_t>;
    ASSERT_EQ(changes.size(), 5u);
    EXPECT_EQ(changes[0], (std::pair<int, S>{0, {0, 1, 2}}));  // within the call
    EXPECT_EQ(changes[1], (std::pair<int, S>{1, {0, 1, 2, 3, 4, 5}}));
    EXPECT_EQ(changes[2], (std::pair<int, S>{2, {0, 1, 2, 3, 4, 5, 6}}));
    // 1.5 s later the second sweep hides them from the start of the path, in the same groups.
    EXPECT_NEAR(changes[3].first, 2 + 90, 1);
    // Six of the seven dots go in the first hiding frame, leaving dot 6 for the next. Drawing in
    // took three changes, hiding takes two, hence five in all.
    EXPECT_EQ(changes[3].second, (S{6}));
    EXPECT_EQ(changes[4].first, changes[3].first + 1);
    EXPECT_EQ(changes[4].second, S{});
    EXPECT_NEAR(completedAt, changes[4].first + 90, 1);
    EXPECT_EQ(completes, 1);
}

// A burn left over from the first selection would show as a second extra coroutine, and would
// later hide dots the new burn had drawn. Four seconds is enough for a whole burn, which takes
// about three.
TEST_F(LineDotsTest, ReselectingDuringABurnLeavesOneBurnAndDeselectingStopsItQuietly) {
    LineBehavior& line = MakeLine({0, 12}, {true, true});
    const size_t coroutines = world.coroutineCount();
    line.Select(true, 0);
    world.Step(kDt);
    line.DeSelect();
    EXPECT_TRUE(Shown(line).empty());  // hidden at once
    line.Select(false, 0);
    EXPECT_EQ(world.coroutineCount(), coroutines + 1);
    EXPECT_EQ(Shown(line), (std::set<size_t>{0, 1, 2}));  // a fresh burn from the start
    for (int f = 0; f < 60 * 4; ++f) world.Step(kDt);
    EXPECT_TRUE(Shown(line).empty());
    EXPECT_EQ(world.coroutineCount(), coroutines);

    // Deselecting drops the completion callback instead of running it, so a caller waiting on a
    // burn hears nothing when the line is released.
    int completes = 0;
    line.LineBurn(true, 0, [&] { ++completes; });
    world.Step(kDt);
    line.DeSelect();
    EXPECT_TRUE(Shown(line).empty());
    for (int f = 0; f < 60 * 4; ++f) world.Step(kDt);
    EXPECT_EQ(completes, 0);
    EXPECT_TRUE(Shown(line).empty());
}

// The material is shared by the dots, so a value written to it would set them all flashing
// together with other users of the material. The flag must therefore appear in each renderer's
// block while the material stays at 0.
TEST_F(LineDotsTest, FlashingGoesThroughEachDotsBlockNotTheSharedMaterial) {
    LineBehavior& line = MakeLine({0, 8}, {true, true});
    ASSERT_FALSE(line.rend.empty());
    for (bool flashing : {true, false}) {
        line.LineFlashing(flashing);
        for (const auto& r : line.rend) {
            eng::MaterialPropertyBlock block;
            r->GetPropertyBlock(block);
            EXPECT_EQ(block.GetFloat("_FadeEnable"), flashing ? 1.0f : 0.0f);
        }
        EXPECT_EQ(material->GetFloat("_FadeEnable"), 0.0f);
    }
    line.SetLineRenderOrder(20);
    for (const auto& d : line.dotList) EXPECT_EQ(d->sortingOrder, 20);
}

}  // namespace
}  // namespace Sorvo
