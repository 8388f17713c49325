// The win effects of a reel tile: timing, what each leaves behind, and completion exactly once.
#include "game/presentation/slot_symbol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/core/world.h"
#include "engine/render/clip_rect.h"
#include "engine/render/sprite_renderer.h"
#include "game/visuals/sorting_order.h"

namespace Sorvo {
namespace {

// Runs the win effects of a reel tile in a bare world: zoom, light overlay, jumping copy and
// particles. Each test starts an effect with a completion callback, steps the world by a fixed
// amount and measures the time until the callback, then often steps on to catch a second call.
// Effects that add objects are followed through references that turn empty once the object is
// destroyed, which is how removal is checked. Cancelling an effect or destroying its tile must
// leave the callback uncalled.
constexpr float kDt = 1.0f / 64;  // exact in binary, so times add up without drift

std::shared_ptr<eng::Sprite> NamedSprite(const char* name) {
    auto s = std::make_shared<eng::Sprite>();
    s->name = name;
    return s;
}

class SlotSymbolTest : public ::testing::Test {
protected:
    // The reel must exist first, because AddTile parents the tile to it.
    SlotSymbolTest() {
        reel = &world.CreateObject("Reel");
        tile = AddTile({0, 0, 0});
    }

    // The scale of 0.8 differs from 1 so that a restored scale can be told from a reset one, and
    // layer 3 shows whether an overlay takes over the tile's layer.
    SlotSymbol* AddTile(eng::Vec3 at) {
        eng::GameObject& g = world.CreateObject("Tile", &reel->transform());
        g.transform().SetPosition(at);
        g.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
        g.AddComponent<eng::SpriteRenderer>().sortingLayer = 3;
        auto& s = g.AddComponent<SlotSymbol>();
        SlotIcon icon{NamedSprite("symbol_cherry"), NamedSprite("symbol_cherry_light")};
        s.SetIcon(icon, 2);
        return &s;
    }

    // Steps until done() or the time runs out; returns the time the steps took.
    template <class F>
    float StepUntil(F done, float limit = 5) {
        // done() is asked before each step, so a condition that already holds costs no time. Tests
        // pass a condition that is never true to let a set time go by: a limit of 1 is 64 steps.
        float t = 0;
        while (!done() && t < limit) {
            world.Step(kDt);
            t += kDt;
        }
        return t;
    }

    // Tiles stay below this sorting order, so in these tests the list holds just the overlays and
    // jump copies that are alive.
    std::vector<eng::SpriteRenderer*> RenderersInFront() {
        std::vector<eng::SpriteRenderer*> out;
        for (auto* r : world.FindObjectsOfType<eng::SpriteRenderer>())
            if (r->sortingOrder >= SortingOrder::SymbolsToFront) out.push_back(r);
        return out;
    }

    eng::World world;
    eng::GameObject* reel = nullptr;
    SlotSymbol* tile = nullptr;
};

// The fixture has already called SetIcon, and no step has run, so the renderer reference must be
// set by that call and not wait for the tile to start.
TEST_F(SlotSymbolTest, SetIconShowsTheSymbolAndKeepsItsLight) {
    EXPECT_EQ(tile->iconID, 2);
    ASSERT_TRUE(tile->sR);
    EXPECT_EQ(tile->sR->sprite->name, "symbol_cherry");
    EXPECT_EQ(tile->winLightSprite->name, "symbol_cherry_light");
}

TEST_F(SlotSymbolTest, ZoomPulsesForOneAndAHalfSecondsThenRestoresAndCompletesOnce) {
    int completions = 0;
    float largest = 0;
    tile->WinZoom([&] { ++completions; }, 0, 5);
    // The scale is sampled inside the condition, once before each step, to catch the peak. Five
    // pulses in 1.5 s are 0.3 s each, up and down, and the peak is 0.8 * 1.1 = 0.88.
    float t = StepUntil([&] {
        largest = std::max(largest, tile->transform().localScale().x);
        return completions > 0;
    });
    EXPECT_NEAR(t, 1.5f, 11 * kDt);  // ten tweens, each may start a frame late
    EXPECT_NEAR(largest, 0.88f, 1e-4f);
    EXPECT_EQ(tile->transform().localScale(), (eng::Vec3{0.8f, 0.8f, 0.8f}));
    StepUntil([] { return false; }, 1);
    EXPECT_EQ(completions, 1);
}

// At 0.4 s the second pulse is under way. Cancelling does not bring back the tile's own 0.8 as a
// finished zoom does; it leaves the scale at 1.
TEST_F(SlotSymbolTest, ZoomCancelEndsAtScaleOneAndNeverCompletes) {
    int completions = 0;
    tile->WinZoom([&] { ++completions; }, 0, 5);
    StepUntil([] { return false; }, 0.4f);
    tile->WinZoomCancel();
    world.Step(kDt);
    EXPECT_EQ(tile->transform().localScale(), (eng::Vec3{1, 1, 1}));
    StepUntil([] { return false; }, 3);
    EXPECT_EQ(completions, 0);
}

TEST_F(SlotSymbolTest, LightBlinksAnOverlayInFrontAndRemovesIt) {
    int completions = 0;
    tile->WinLight([&] { ++completions; }, 0, 5);
    ASSERT_TRUE(tile->winLightGO);
    auto* overlay = tile->winLightGO->GetComponent<eng::SpriteRenderer>();
    EXPECT_EQ(overlay->sprite->name, "symbol_cherry_light");
    EXPECT_EQ(overlay->sortingOrder, SortingOrder::SymbolsToFront);
    EXPECT_EQ(overlay->sortingLayer, 3);
    float faintest = 1;
    // The overlay is destroyed by the time the callback has run, so the condition checks this
    // reference before it reads the colour through the plain pointer. Five blinks in 2.5 s are 0.5
    // s each, or 160 steps in all.
    eng::Ref<eng::GameObject> overlayObject = tile->winLightGO;
    float t = StepUntil([&] {
        if (overlayObject) faintest = std::min(faintest, overlay->color.a);
        return completions > 0;
    });
    EXPECT_NEAR(t, 2.5f, 11 * kDt);
    EXPECT_LT(faintest, 0.05f);
    EXPECT_FALSE(overlayObject);
    StepUntil([] { return false; }, 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(SlotSymbolTest, LightCancelRemovesTheOverlayAtOnceAndNeverCompletes) {
    int completions = 0;
    tile->WinLight([&] { ++completions; }, 0, 5);
    eng::Ref<eng::GameObject> overlay = tile->winLightGO;
    StepUntil([] { return false; }, 0.3f);
    tile->WinLightCancel();
    // Checked without a step in between: the overlay must be gone when the cancel returns.
    EXPECT_FALSE(overlay);
    StepUntil([] { return false; }, 3);
    EXPECT_EQ(completions, 0);
}

TEST_F(SlotSymbolTest, DestroyingATileMidEffectCancelsQuietly) {
    int completions = 0;
    tile->WinLight([&] { ++completions; }, 0, 5);
    tile->WinZoom([&] { ++completions; }, 0, 5);
    eng::Ref<eng::GameObject> overlay = tile->winLightGO;
    StepUntil([] { return false; }, 0.3f);
    // Destroy takes effect during the step, so the overlay is checked after it. Both effects are
    // running, and neither may call back once its tile is gone.
    world.Destroy(&tile->gameObject());
    world.Step(kDt);
    EXPECT_FALSE(overlay);
    StepUntil([] { return false; }, 3);
    EXPECT_EQ(completions, 0);
}

// With a count of zero the callback runs inside the call itself, before any step, so callers must
// be ready for it at once. No overlay may be left behind.
TEST_F(SlotSymbolTest, CountZeroRunsOnlyTheFinalStep) {
    int completions = 0;
    tile->WinZoom([&] { ++completions; }, 0, 0);
    EXPECT_EQ(completions, 1);
    tile->WinLight([&] { ++completions; }, 0, 0);
    EXPECT_EQ(completions, 2);
    EXPECT_FALSE(tile->winLightGO);
    EXPECT_TRUE(RenderersInFront().empty());
}

TEST_F(SlotSymbolTest, JumpCopiesStackInFrontAndCompleteAfterTheyAreGone) {
    eng::GameObject& top = world.CreateObject("Top");
    top.transform().SetPosition({0, 5, 0});
    eng::GameObject& bottom = world.CreateObject("Bottom");
    bottom.transform().SetPosition({0, -5, 0});
    std::vector<SlotSymbol*> tiles{tile, AddTile({2, 0, 0}), AddTile({4, 0, 0})};
    std::vector<float> finished;
    float now = 0;
    for (int k = 0; k < 3; ++k)
        tiles[k]->WinJump(
            [&] {
                // Three copies fly, and each is removed before its own callback. The first
                // callback therefore finds 2 left, the next 1 and the last 0, which holds only
                // while the count is compared before this finish is added to the list.
                EXPECT_EQ(RenderersInFront().size(),
                          2 - finished.size());  // this copy is already gone
                finished.push_back(now);
            },
            &top.transform(), &bottom.transform(), k, 0);
    std::vector<int> orders;
    for (auto* r : RenderersInFront()) orders.push_back(r->sortingOrder);
    std::sort(orders.begin(), orders.end());
    // The number passed with each tile, 0 to 2, raises its copy's sorting order so the copies do
    // not tie. It adds no delay: all three finish at about 1.21 s.
    EXPECT_EQ(orders, (std::vector<int>{11, 12, 13}));
    EXPECT_EQ(tile->transform().position(), (eng::Vec3{0, 0, 0}));  // only the copy flies

    while (finished.size() < 3 && now < 3) {
        world.Step(kDt);
        // Time moves on after the step, so a callback records the time at which its step began, up
        // to one step early. The tolerance of four steps covers that.
        now += kDt;
    }
    ASSERT_EQ(finished.size(), 3u);
    for (float t : finished) EXPECT_NEAR(t, 1.21f, 4 * kDt);
    StepUntil([] { return false; }, 1);
    EXPECT_EQ(finished.size(), 3u);
}

// The copy flies over its own reel: it keeps the tile's column and grows no wider than the window.
TEST_F(SlotSymbolTest, AJumpCopyStaysOverItsOwnReel) {
    eng::GameObject& top = world.CreateObject("Top");
    top.transform().SetPosition({0, 5, 0});
    eng::GameObject& bottom = world.CreateObject("Bottom");
    bottom.transform().SetPosition({0, -5, 0});
    // The tile is 100 pixels at 100 per unit, scaled by 0.8, so 0.8 wide. The usual growth of 2
    // makes it 1.6, which fits a window of 4 but not one of 1.2; there growth stops at 1.2 / 0.8 =
    // 1.5.
    struct Case {
        const char* what;
        float windowWidth;  // 0: no window clips the tile
        float growth;
    } cases[] = {{"no window", 0, 2}, {"a wide window", 4, 2}, {"a narrow window", 1.2f, 1.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GameObject& window = world.CreateObject("Window");
        if (c.windowWidth > 0) window.AddComponent<eng::ClipRect>().size = {c.windowWidth, 3};
        eng::GameObject& g = world.CreateObject("Tile", &window.transform());
        g.transform().SetPosition({3, 0, 0});
        g.transform().SetLocalScale({0.8f, 0.8f, 0.8f});
        auto sprite = NamedSprite("symbol_cherry");
        sprite->pixelSize = {100, 100};
        sprite->pixelsPerUnit = 100;  // a tile 0.8 wide
        g.AddComponent<eng::SpriteRenderer>().sprite = sprite;
        auto& jumping = g.AddComponent<SlotSymbol>();
        bool done = false;
        jumping.WinJump([&] { done = true; }, &top.transform(), &bottom.transform(), 0, 0);
        // One renderer in front means the first in the list is the copy. The reference taken from
        // it is good only until the jump ends, so the loop leaves before reading it again.
        ASSERT_EQ(RenderersInFront().size(), 1u);
        eng::Transform& copy = RenderersInFront()[0]->transform();
        // Both sides start at the tile's column, x = 3, so the slightest sideways move would break
        // the exact comparisons after the loop.
        float widest = 0, leftmost = 3, rightmost = 3, highest = 0;
        for (int frame = 0; frame < 200; ++frame) {
            world.Step(kDt);
            if (done) break;  // the copy is gone
            widest = std::max(widest, copy.localScale().x);
            leftmost = std::min(leftmost, copy.position().x);
            rightmost = std::max(rightmost, copy.position().x);
            highest = std::max(highest, copy.position().y);
        }
        EXPECT_TRUE(done);
        EXPECT_NEAR(widest, 0.8f * c.growth, 1e-4f);
        EXPECT_EQ(leftmost, 3);
        EXPECT_EQ(rightmost, 3);
        EXPECT_NEAR(highest, 5, 0.3f);  // up to the target's height
        world.DestroyImmediate(&window);
    }
}

TEST_F(SlotSymbolTest, ParticlesAreMadeOnceAndFreshAfterRemoval) {
    auto stars = std::make_shared<eng::Prefab>();
    stars->ref = "stars";
    stars->document = nlohmann::json::parse(R"({"objects": [{"name": "Stars"}]})");
    tile->ShowParticles(true, stars);
    eng::Ref<eng::GameObject> first = tile->particles;
    ASSERT_TRUE(first);
    EXPECT_EQ(first->transform().parent(), &reel->transform());
    EXPECT_EQ(first->transform().localScale(), (eng::Vec3{0.8f, 0.8f, 0.8f}));
    tile->ShowParticles(true, stars);
    EXPECT_EQ(tile->particles, first);
    tile->ShowParticles(false, stars);
    EXPECT_FALSE(first);
    tile->ShowParticles(true, nullptr);
    EXPECT_FALSE(tile->particles);
    tile->ShowParticles(true, stars);
    EXPECT_TRUE(tile->particles);
    EXPECT_FALSE(tile->particles == first);
}

}  // namespace
}  // namespace Sorvo
