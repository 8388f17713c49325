/*
 * Checks the rectangles that anchors, pivot, sizeDelta and anchoredPosition produce, by comparing
 * world corners with values worked out by hand. UiScene gives its canvas a reference equal to the
 * 800 x 600 screen, so numbers read as pixels until a test resizes the screen. Layout changes are
 * mostly followed by Frame(), which steps the world, before the corners are read. The scale factor
 * test needs no world, and the last test builds its elements from content instead of code.
 */
#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "engine/content/content_loader.h"
#include "tests/engine/ui/ui_test_scene.h"

namespace eng {
namespace {

using testing_ui::UiScene;

// Fits only rectangles with sides along the axes: two opposite corners then fix the other two,
// which take x from one and y from the other.
void ExpectCorners(const RectTransform& r, Vec2 bottomLeft, Vec2 topRight) {
    Vec3 c[4];
    r.GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, bottomLeft.x, 1e-3f);
    EXPECT_NEAR(c[0].y, bottomLeft.y, 1e-3f);
    EXPECT_NEAR(c[2].x, topRight.x, 1e-3f);
    EXPECT_NEAR(c[2].y, topRight.y, 1e-3f);
    // Bottom-left, top-left, top-right, bottom-right.
    EXPECT_NEAR(c[1].x, bottomLeft.x, 1e-3f);
    EXPECT_NEAR(c[1].y, topRight.y, 1e-3f);
    EXPECT_NEAR(c[3].x, topRight.x, 1e-3f);
    EXPECT_NEAR(c[3].y, bottomLeft.y, 1e-3f);
}

// The size is the span between the anchors plus sizeDelta, and anchoredPosition moves the pivot
// point away from the pivot's fraction of that span. Centred case: the pivot point is (400 + 10,
// 300 + 20) and the width 100, so x runs from 360 to 460.
struct AnchorCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vec2 bottomLeft, topRight;  // on an 800 x 600 canvas at scale 1
};

// Stretched case: the size is 800 - 40 = 760 by 600 - 60 = 540 around (390, 290), hence (10, 20)
// to (770, 560). A pivot of 2 puts its point at x = 2 * 400 = 800, and going back 2 * 400 brings
// the left edge to 0.
TEST(RectTransformTest, LaysOutAnchorCasesInTheParentRect) {
    const AnchorCase cases[] = {
        {"centred",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {100, 50},
         {10, 20},
         {360, 295},
         {460, 345}},
        {"stretched with insets",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {-40, -60},
         {-10, -10},
         {10, 20},
         {770, 560}},
        {"top-right corner", {1, 1}, {1, 1}, {1, 1}, {200, 100}, {-5, -5}, {595, 495}, {795, 595}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {-100, 80}, {0, 10}, {50, 10}, {750, 90}},
        {"left half, pivot off the rect",
         {0, 0},
         {0.5f, 1},
         {2, 0.5f},
         {0, 0},
         {0, 0},
         {0, 0},
         {400, 600}},
    };
    for (const AnchorCase& k : cases) {
        SCOPED_TRACE(k.what);
        UiScene ui;
        GameObject& g = ui.world.CreateObject("E", &ui.canvasObject->transform());
        auto& r = g.AddComponent<RectTransform>();
        r.anchorMin = k.anchorMin;
        r.anchorMax = k.anchorMax;
        r.pivot = k.pivot;
        r.sizeDelta = k.sizeDelta;
        r.SetAnchoredPosition(k.anchoredPosition);
        ui.Frame();
        ExpectCorners(r, k.bottomLeft, k.topRight);
        EXPECT_EQ(r.anchoredPosition(), k.anchoredPosition);
    }
}

TEST(RectTransformTest, SetStretchInsetsFromEachEdge) {
    UiScene ui;
    GameObject& panel = ui.Box("Panel", {400, 300}, {400, 200});
    GameObject& inner = ui.world.CreateObject("Inner", &panel.transform());
    auto& r = inner.AddComponent<RectTransform>();
    r.pivot = {0, 1};
    // The insets go left, bottom, right, top. The panel spans 200 ... 600 by 200 ... 400, so x
    // runs from 200 + 10 to 600 - 30 and y from 200 + 20 to 400 - 40.
    r.SetStretch(10, 20, 30, 40);
    ExpectCorners(r, {210, 220}, {570, 360});
}

// Match 0 follows the width and 1 the height. Between them the logarithms are mixed: 1440 x 1080
// at 0.5 gives the square root of 0.75 * 1, about 0.866, and not the plain mean 0.875.
TEST(CanvasTest, ScaleFactorBlendsWidthAndHeightInLogSpace) {
    struct Case {
        Vec2 screen;
        float match, scale;
    } cases[] = {
        {{1920, 1080}, 0.5f, 1},  {{3840, 2160}, 0.5f, 2},    {{960, 540}, 0, 0.5f},
        {{1440, 1080}, 0, 0.75f}, {{1440, 1080}, 1, 1},       {{1440, 1080}, 0.5f, 0.8660254f},
        {{2520, 1080}, 1, 1},     {{2520, 1080}, 0, 1.3125f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaleFactor(c.screen, {1920, 1080}, c.match), c.scale, 1e-5f)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
}

TEST(CanvasTest, ElementsFollowTheirAnchorsWhenTheScreenChanges) {
    UiScene ui;  // 800 x 600 reference
    GameObject& g = ui.world.CreateObject("TopRight", &ui.canvasObject->transform());
    auto& r = g.AddComponent<RectTransform>();
    r.SetFixed({1, 1}, {200, 100}, {-5, -5}, {1, 1});
    ui.Frame();
    ExpectCorners(r, {595, 495}, {795, 595});

    // The scene's ScreenSize member restores the earlier size when the test ends, so these changes
    // do not reach other tests.
    Screen::SetSize(1600, 1200);  // twice the reference: everything twice as large
    ui.Frame();
    ExpectCorners(r, {1190, 990}, {1590, 1190});

    Screen::SetSize(1000, 600);  // wider: the corner stays in the corner, 5 units in
    ui.Frame();
    float s = ui.canvas->scaleFactor();
    EXPECT_NEAR(s, std::exp2(0.5f * std::log2(1.25f)), 1e-5f);
    ExpectCorners(r, {1000 - 205 * s, 600 - 105 * s}, {1000 - 5 * s, 600 - 5 * s});
    EXPECT_EQ(r.anchoredPosition(), Vec2(-5, -5));
}

TEST(RectTransformTest, MovingTheTransformMovesTheAnchoredPositionAndSurvivesResizes) {
    UiScene ui;
    GameObject& parent = ui.Box("Parent", {400, 300}, {200, 200});
    GameObject& child = ui.world.CreateObject("Child", &parent.transform());
    auto& r = child.AddComponent<RectTransform>();
    r.SetFixed({1, 0.5f}, {20, 20}, {0, 0});  // centred on the parent's right edge
    ui.Frame();
    ExpectCorners(r, {490, 290}, {510, 310});

    // A tween moves the element through its transform...
    child.transform().SetPosition({520, 330, 0});
    EXPECT_EQ(r.anchoredPosition(), Vec2(20, 30));
    // ...and when the parent grows, the element keeps its offset from the (moved) edge.
    parent.GetComponent<RectTransform>()->sizeDelta = {300, 200};
    // The parent's right edge moves from 500 to 400 + 150 = 550, so the child's centre lands on
    // 550 + 20 = 570.
    ui.Frame();
    ExpectCorners(r, {560, 320}, {580, 340});
    EXPECT_EQ(r.anchoredPosition(), Vec2(20, 30));
}

TEST(RectTransformTest, ContainsWorldPointFollowsScaleAndRotation) {
    UiScene ui;
    GameObject& g = ui.Box("Box", {400, 300}, {200, 100});
    auto& r = *g.GetComponent<RectTransform>();
    ui.Frame();
    EXPECT_TRUE(r.ContainsWorldPoint({301, 251}));
    EXPECT_FALSE(r.ContainsWorldPoint({299, 300}));
    // Both points change sides with the turn: (400, 390) was above the box's top at 350, and (340,
    // 300) was inside it.
    g.transform().SetLocalEulerAngles({0, 0, 90});  // now 100 wide and 200 tall
    EXPECT_TRUE(r.ContainsWorldPoint({400, 390}));
    EXPECT_FALSE(r.ContainsWorldPoint({340, 300}));
    g.transform().SetLocalScale({0, 1, 1});  // collapsed: nothing to hit
    EXPECT_FALSE(r.ContainsWorldPoint({400, 300}));
}

TEST(RectTransformTest, ContentAnchoredPositionPlacesTheElementOtherwiseItsPositionStays) {
    testing_ui::ScreenSize screen(800, 600);
    World world;
    auto doc = ContentLoader::ParseText(R"({"objects": [{
        "name": "Canvas",
        "components": [{"type": "Canvas", "referenceResolution": [800, 600]}],
        "children": [
            {"name": "Anchored", "position": [1, 2, 3],
             "components": [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1],
                             "pivot": [0, 1], "sizeDelta": [50, 40], "anchoredPosition": [10, -10]}]},
            {"name": "Placed", "position": [-100, 50, 0],
             "components": [{"type": "RectTransform", "sizeDelta": [10, 10]}]}
        ]}]})",
                                        "inline.json");
    auto roots = ContentLoader::BuildStaged(world, doc, "inline.json");
    world.Activate(*roots[0]);
    world.Step(1.0f / 60);
    auto* anchored = world.Find("Canvas/Anchored")->GetComponent<RectTransform>();
    // The anchor is the canvas's top-left corner (0, 600), so the pivot lands on (10, 590) and the
    // anchored position replaces x and y of "position". Only its z of 3 stays.
    ExpectCorners(*anchored, {10, 550}, {60, 590});
    EXPECT_EQ(anchored->transform().localPosition().z, 3);
    auto* placed = world.Find("Canvas/Placed")->GetComponent<RectTransform>();
    // With no anchoredPosition, "position" counts from the canvas's centre: (400 - 100, 300 + 50),
    // with 5 units to each side.
    ExpectCorners(*placed, {295, 345}, {305, 355});
}

}  // namespace
}  // namespace eng
