/*
 * Checks what the UI contributes to the frame's draw list: order, positions, colours and which
 * elements are left out. The fixture puts a world sprite and one canvas panel in the scene, so an
 * undisturbed frame holds two items. Frame() steps the world before it builds the list, and
 * Drawn() then gives the items in sorted order. The text test also calls Populate directly to look
 * at the glyph mesh in local units.
 */
#include "engine/ui/ui_system.h"

#include <gtest/gtest.h>

#include "engine/render/frame_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_label.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_scene.h"
#include "tests/support/test_font.h"

namespace eng {
namespace {

using testing_support::TestFont;

// A world with a camera, one world sprite and a canvas over it.
class UiDrawTest : public ::testing::Test {
protected:
    UiDrawTest() {
        ui.world.CreateObject("Camera").AddComponent<Camera>();
        auto& sprite = ui.world.CreateObject("Sprite").AddComponent<SpriteRenderer>();
        sprite.sprite = std::make_shared<Sprite>();
        sprite.sprite->pixelSize = {100, 100};
        // Even a high order within the world's layer must not lift the sprite above the canvas,
        // because the sorting layer counts first.
        sprite.sortingOrder = 17;
        panel = &ui.Box("Panel", {400, 300}, {200, 100});
    }
    // Returns a reference to the renderer's own list, which the next call builds again, so read a
    // result before calling this a second time.
    const DrawList& Frame() {
        ui.Frame();
        FrameRenderer& frames = FrameRenderer::Of(ui.world);
        frames.BuildDrawList();
        return frames.drawList();
    }
    // The items of the list in drawing order.
    static std::vector<const DrawItem*> Drawn(const DrawList& list) {
        std::vector<const DrawItem*> out;
        // The pointers lead into the list's items and hold only until the list is rebuilt.
        for (uint32_t i : list.SortedOrder()) out.push_back(&list.items()[i]);
        return out;
    }
    testing_ui::UiScene ui;
    GameObject* panel;
};

TEST_F(UiDrawTest, UiDrawsAboveTheWorldInScreenPixels) {
    const DrawList& list = Frame();
    auto drawn = Drawn(list);
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0]->sortingLayer, 0);                     // the world sprite first...
    EXPECT_EQ(drawn[1]->sortingLayer, kOverlaySortingLayer);  // ...then the UI on top
    // The panel covers x 300 ... 500 of an 800-pixel screen: -0.25 ... 0.25 in device coordinates.
    const DrawVertex& bottomLeft = list.vertices()[drawn[1]->firstVertex];
    // Pixels map to -1 ... 1: x is 300 / 800 * 2 - 1 = -0.25, and y is 250 / 600 * 2 - 1 = -1/6.
    EXPECT_NEAR(bottomLeft.x, -0.25f, 1e-5f);
    EXPECT_NEAR(bottomLeft.y, -1.0f / 6.0f, 1e-5f);
    EXPECT_EQ(bottomLeft.z, 0);
}

TEST_F(UiDrawTest, HierarchyOrderAndCanvasOrderDecideWhatIsOnTop) {
    GameObject& child = ui.Box("Child", {0, 0}, {50, 50}, panel);
    child.transform().SetLocalPosition({0, 0, -500});  // depth does not matter in the UI
    GameObject& other = ui.world.CreateObject("Other");
    auto& canvas = other.AddComponent<Canvas>();
    // Created later but ordered lower, so the whole canvas goes under the first one, whose panel
    // and child follow in hierarchy order.
    canvas.sortingOrder = -1;
    GameObject& under = ui.world.CreateObject("Under", &other.transform());
    under.AddComponent<RectTransform>();
    under.AddComponent<Image>().color = {0, 1, 0, 1};
    child.GetComponent<Image>()->color = {1, 0, 0, 1};

    auto drawn = Drawn(Frame());
    ASSERT_EQ(drawn.size(), 4u);
    const DrawList& list = FrameRenderer::Of(ui.world).drawList();
    auto colorOf = [&](const DrawItem* item) { return list.vertices()[item->firstVertex].color; };
    EXPECT_EQ(colorOf(drawn[1]), PackColor({0, 1, 0, 1}));    // the canvas of order -1
    EXPECT_EQ(colorOf(drawn[2]), PackColor(Color::White()));  // the panel
    EXPECT_EQ(colorOf(drawn[3]), PackColor({1, 0, 0, 1}));    // its child, over it
}

TEST_F(UiDrawTest, ColourTintAndGroupAlphaMultiplyAndInvisibleOnesAreSkipped) {
    auto* image = panel->GetComponent<Image>();
    image->color = {1, 0.5f, 1, 0.8f};
    image->SetTint({0.5f, 1, 1, 1});
    auto& group = ui.canvasObject->AddComponent<CanvasGroup>();
    group.alpha = 0.5f;
    const DrawList& list = Frame();
    ASSERT_EQ(list.size(), 2u);
    // Red is 1 * 0.5 from the tint, green 0.5 * 1, and alpha 0.8 * 0.5 from the group on the
    // canvas above the panel.
    EXPECT_EQ(list.vertices()[list.items()[1].firstVertex].color, PackColor({0.5f, 0.5f, 1, 0.4f}));

    group.alpha = 0;
    EXPECT_EQ(Frame().size(), 1u);
    // Each cause of hiding is undone before the next one is tried, so each count of 1, the world
    // sprite alone, has a single reason.
    group.alpha = 1;
    panel->GetComponent<Image>()->SetEnabled(false);
    EXPECT_EQ(Frame().size(), 1u);
    panel->GetComponent<Image>()->SetEnabled(true);
    panel->SetActive(false);
    EXPECT_EQ(Frame().size(), 1u);
}

TEST_F(UiDrawTest, TextLaysOutInItsRectangleWithTheFontsTextureAndTheTextMaterial) {
    GameObject& label = ui.world.CreateObject("Label", &panel->transform());
    label.AddComponent<RectTransform>().SetStretch();
    auto& text = label.AddComponent<Text>();
    text.font = TestFont();
    text.text = "AA";
    text.fontSize = 20;
    text.alignment = TextAlignment::UpperLeft;
    UiMesh mesh;
    text.Populate(mesh, 0xffffffffu);
    ASSERT_EQ(mesh.vertices.size(), 8u);
    // 20 units per em, baked at 10 px: each glyph is 8 x 16 units, 2 units right of the box's left.
    EXPECT_NEAR(mesh.vertices[0].position.x, -100 + 2, 1e-4f);
    EXPECT_NEAR(mesh.vertices[2].position.y, 50, 1e-4f);
    EXPECT_NEAR(mesh.vertices[2].position.x - mesh.vertices[0].position.x, 8, 1e-4f);
    // Two glyphs advance 12 units each, which is more than the 8 units their quads are wide.
    EXPECT_NEAR(text.preferredSize().x, 24, 1e-4f);

    text.alignment = TextAlignment::LowerRight;
    text.text = "A";
    // Emptied so that the vertex count below covers the new text only.
    mesh.Clear();
    text.Populate(mesh, 0xffffffffu);
    ASSERT_EQ(mesh.vertices.size(), 4u);  // laid out again after the change
    // Right-aligned, the glyph's 12-unit box starts at 100 - 12 = 88. The quad begins 2 units in
    // and is 8 wide, so its right side is at 98.
    EXPECT_NEAR(mesh.vertices[1].position.x, 100 - 12 + 2 + 8, 1e-4f);

    EXPECT_EQ(text.drawMaterial(), DefaultTextMaterial());
    text.text.clear();
    // What is left is the world sprite and the panel.
    EXPECT_EQ(Frame().size(), 2u);  // an empty text draws nothing
}

}  // namespace
}  // namespace eng
