/*
 * Builds small worlds of sprites and checks what the FrameRenderer puts into its DrawList: which
 * renderers take part, and with what corners, scissors, materials and property values. Tests of
 * the list itself call Build(), which fills it on the spot; those about contributors and skipped
 * frames attach a NullRenderer and let World::Step run the Render phase. The fixture's sprites
 * share one Sprite, so a change to it shows in all of them at the next build. TextureDetail is
 * checked by itself, without a world.
 */
#include "engine/render/frame_renderer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/clip_rect.h"
#include "engine/render/material.h"
#include "engine/render/null/null_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

// A world with a camera 10 units high on a 200x100 screen, and a 100x100-pixel sprite at 100
// px/unit.
class FrameRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The 2:1 screen makes the 10-unit-high view 20 units wide, so world x divided by 10 and
        // world y divided by 5 give the NDC values expected below.
        Screen::SetSize(200, 100);
        GameObject& cam = world.CreateObject("Camera");
        cam.transform().SetLocalPosition({0, 0, -10});
        camera = &cam.AddComponent<Camera>();
        sprite->texture = std::make_shared<Texture>(256, 256);
        // 100 pixels at 100 pixels per unit make the quad one world unit on a side. The UV range
        // is a part of the texture, so mixed-up corners show.
        sprite->pixelSize = {100, 100};
        sprite->pixelsPerUnit = 100;
        sprite->uvMin = {0.25f, 0.5f};
        sprite->uvMax = {0.5f, 0.75f};
    }

    SpriteRenderer& AddSprite(const char* name, Vec3 position, int order = 0) {
        GameObject& g = world.CreateObject(name);
        g.transform().SetLocalPosition(position);
        auto& r = g.AddComponent<SpriteRenderer>();
        r.sprite = sprite;
        r.sortingOrder = order;
        return r;
    }

    const DrawList& Build() {
        FrameRenderer& f = FrameRenderer::Of(world);
        f.BuildDrawList();
        return f.drawList();
    }

    World world;
    Camera* camera = nullptr;
    std::shared_ptr<Sprite> sprite = std::make_shared<Sprite>();
};

TEST_F(FrameRendererTest, DrawsEnabledRenderersOfActiveObjectsOnly) {
    SpriteRenderer& a = AddSprite("A", {0, 0, 0});
    SpriteRenderer& b = AddSprite("B", {1, 0, 0});
    AddSprite("C", {2, 0, 0});
    EXPECT_EQ(Build().size(), 3u);

    a.SetEnabled(false);
    b.gameObject().SetActive(false);
    EXPECT_EQ(Build().size(), 1u);
    EXPECT_EQ(FrameRenderer::Of(world).rendererCount(), 1u);

    b.gameObject().SetActive(true);
    a.SetEnabled(true);
    // The count is read after a step that follows Destroy; A and C are left.
    world.Destroy(&b.gameObject());
    world.Step(1.0f / 60);
    EXPECT_EQ(Build().size(), 2u);

    a.sprite.reset();  // a renderer without a sprite draws nothing
    EXPECT_EQ(Build().size(), 1u);
}

// A reel window clips its tiles: renderers at or below a ClipRect get its rectangle on screen.
TEST_F(FrameRendererTest, ClipRectsClipTheRenderersBelowThem) {
    GameObject& window = world.CreateObject("Window");
    window.transform().SetLocalPosition({1, 0, 0});
    window.transform().SetLocalScale({2, 1, 1});
    ClipRect& clip = window.AddComponent<ClipRect>();
    clip.size = {2, 2};  // 4 x 2 world units around (1, 0)
    SpriteRenderer& tile = AddSprite("Tile", {0, 3, 0});
    tile.transform().SetParent(&window.transform());
    AddSprite("Outside", {-5, 0, 0});

    auto scissorOf = [&](const char* name) -> const ScissorRect* {
        const DrawList& list = Build();
        // Items are told apart by where their first vertex lies: "Outside" stands at world x -5,
        // around NDC -0.5, and the tile lies to the right of -0.3. A sprite moved across that line
        // would be taken for the other.
        for (const DrawItem& item : list.items())
            if ((list.vertices()[item.firstVertex].x < -0.3f) == (std::string(name) == "Outside"))
                return list.ScissorOf(item);
        ADD_FAILURE() << name << " was not drawn";
        return nullptr;
    };
    const ScissorRect* s = scissorOf("Tile");
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->x0, -0.1f, 1e-5f);  // world x -1 .. 3 of -10 .. 10
    EXPECT_NEAR(s->x1, 0.3f, 1e-5f);
    EXPECT_NEAR(s->y0, -0.2f, 1e-5f);  // world y -1 .. 1 of -5 .. 5
    EXPECT_NEAR(s->y1, 0.2f, 1e-5f);
    EXPECT_EQ(scissorOf("Outside"), nullptr);

    // The tile stays a child of the window; turning off the component alone must lift the
    // clipping.
    clip.SetEnabled(false);
    EXPECT_EQ(scissorOf("Tile"), nullptr);
}

TEST_F(FrameRendererTest, PlacesTheSpriteAroundItsPivotThroughTheCamera) {
    SpriteRenderer& r = AddSprite("A", {1, 0, 0});
    sprite->pivot = {0, 0};  // bottom-left corner at the object's origin
    const DrawList& list = Build();
    ASSERT_EQ(list.size(), 1u);
    auto v = list.vertices();
    // The camera sees x in [-10, 10] and y in [-5, 5]: the unit sprite spans NDC x 0.1 ... 0.2, y 0
    // ... 0.2.
    EXPECT_FLOAT_EQ(v[0].x, 0.1f);
    EXPECT_FLOAT_EQ(v[0].y, 0.0f);
    EXPECT_FLOAT_EQ(v[2].x, 0.2f);
    EXPECT_FLOAT_EQ(v[2].y, 0.2f);
    // Texture corners: the bottom-left vertex shows the bottom-left of the sprite's rectangle (v
    // grows down).
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);
    EXPECT_FLOAT_EQ(v[0].v, 0.75f);
    EXPECT_FLOAT_EQ(v[2].u, 0.5f);
    EXPECT_FLOAT_EQ(v[2].v, 0.5f);

    r.flipX = true;  // mirrored about the pivot: now spans x 0 ... -1 from the origin
    const DrawList& flipped = Build();
    ASSERT_EQ(flipped.size(), 1u);
    // Vertex 0 is still the left edge, now at world x 1 - 1 = 0, but it takes its u from uvMax.x.
    // The flip swaps the texture's ends and keeps the quad facing the camera, so it is not culled.
    EXPECT_FLOAT_EQ(flipped.vertices()[0].x, 0.0f);
    EXPECT_FLOAT_EQ(flipped.vertices()[0].u, 0.5f);
}

TEST_F(FrameRendererTest, CullsTurnedAwaySpritesButNotMirroredOnes) {
    AddSprite("Front", {0, 0, 0});
    AddSprite("Tilted", {0, 0, 0}).transform().SetLocalEulerAngles({60, 0, 0});
    AddSprite("Away", {0, 0, 0}).transform().SetLocalEulerAngles({120, 0, 0});
    AddSprite("Mirrored", {0, 0, 0}).transform().SetLocalScale({-1, 1, 1});
    // The half turn and the negative scale cancel out in x, so the corners land on the screen in
    // the order of a front face. The sprite must be culled all the same, which takes the sign of
    // the scale into account and not just the winding on screen.
    SpriteRenderer& awayMirrored = AddSprite("AwayMirrored", {0, 0, 0});
    awayMirrored.transform().SetLocalEulerAngles({0, 180, 0});
    awayMirrored.transform().SetLocalScale({-1, 1, 1});
    const DrawList& list = Build();
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.culledCount(), 2u);
}

TEST_F(FrameRendererTest, PropertyBlocksAndSharedMaterialsReachTheItems) {
    auto blur = std::make_shared<Material>("blur");
    SpriteRenderer& a = AddSprite("A", {0, 0, 0});
    SpriteRenderer& b = AddSprite("B", {1, 0, 0});
    a.material = blur;
    b.material = blur;
    MaterialPropertyBlock block;
    a.GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    block.SetFloat("_Size", 3);
    a.SetPropertyBlock(block);
    block.SetFloat("_Size", 9);  // the renderer keeps its own copy
    MaterialPropertyBlock readBack;
    a.GetPropertyBlock(readBack);
    EXPECT_EQ(readBack.GetFloat("_Size"), 3.0f);

    const DrawList& list = Build();
    ASSERT_EQ(list.size(), 2u);
    // A and B have equal sorting keys and depth, and A was enabled first, so it is item 0.
    auto props = list.PropertiesOf(list.items()[0]);
    ASSERT_EQ(props.size(), 1u);
    EXPECT_EQ(props[0].value, 3.0f);
    EXPECT_TRUE(list.PropertiesOf(list.items()[1]).empty());
    EXPECT_EQ(list.items()[1].material, blur.get());
    // There is no build between this change and the check: the item points at the material, so it
    // sees the new value. The block's value of 3 was handed to the list separately.
    blur->SetFloat("_Size", 4);  // one material, every user
    EXPECT_EQ(list.items()[0].material->GetFloat("_Size"), 4.0f);
}

TEST_F(FrameRendererTest, ContributorsFollowTheWorldAndTheFrameDrawsThroughTheOutput) {
    AddSprite("A", {0, 0, 0}, 5);
    FrameRenderer& f = FrameRenderer::Of(world);
    size_t seenByContributor = 0;
    int id = f.AddContributor([&](DrawList& list) {
        // The contributor runs after the world's renderers have been added, so it finds the one
        // sprite in the list.
        seenByContributor = list.size();
        // With the identity as view projection, the quad below is given straight in NDC and covers
        // the whole screen whatever the camera does.
        list.SetViewProjection(Mat4::Identity());
        DrawState s;
        s.sortingLayer = 100;
        list.AddQuad(s, Mat4::Identity(), {{-1, -1}, {1, 1}, {0, 1}, {1, 0}});
    });
    NullRenderer output;
    f.SetOutput(&output);
    world.Step(1.0f / 60);  // the Render phase builds and draws
    EXPECT_EQ(seenByContributor, 1u);
    EXPECT_EQ(output.lastStats().items, 2);
    EXPECT_EQ(f.lastStats().batches, 2);  // different textures

    // With the contributor gone the enabled sprite is the only candidate left, so zero items can
    // only come from the missing camera.
    f.RemoveContributor(id);
    camera->SetEnabled(false);  // without a camera nothing of the world is drawn
    world.Step(1.0f / 60);
    EXPECT_EQ(output.lastStats().items, 0);
}

TEST_F(FrameRendererTest, ChurnWithoutBuildingKeepsTheCountAndTheEnableOrder) {
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 200; ++i) sprites.push_back(&AddSprite("S", {0, 0, 0}));
    // Sprites 150 to 199 stay enabled throughout. Turning 0 to 99 on again puts them behind those
    // 50, which gives 50 + 100 = 150 renderers with no build in between to tidy up.
    for (int i = 0; i < 150; ++i) sprites[static_cast<size_t>(i)]->SetEnabled(false);
    for (int i = 0; i < 100; ++i) sprites[static_cast<size_t>(i)]->SetEnabled(true);  // compacts
    FrameRenderer& f = FrameRenderer::Of(world);
    EXPECT_EQ(f.rendererCount(), 150u);
    // Same keys and depth: drawn in enable order, sprites 150..199 first, then 0..99.
    for (size_t i = 0; i < sprites.size(); ++i) sprites[i]->sortingOrder = 0;
    // Moving along x leaves layer, order and depth alone, so it marks two sprites without changing
    // their place in the order.
    sprites[150]->transform().SetLocalPosition({-4, 0, 0});
    sprites[0]->transform().SetLocalPosition({4, 0, 0});
    const DrawList& list = Build();
    ASSERT_EQ(list.size(), 150u);
    // Items are stored in the order they were added, so index 50 is the first one after the 50
    // sprites that were never disabled.
    EXPECT_LT(list.vertices()[list.items()[0].firstVertex].x, 0);   // sprite 150
    EXPECT_GT(list.vertices()[list.items()[50].firstVertex].x, 0);  // sprite 0
}

TEST_F(FrameRendererTest, AWindowSkipsFramesThatWouldDrawWhatItShowsAlready) {
    SpriteRenderer& a = AddSprite("A", {0, 0, 0});
    auto blur = std::make_shared<Material>("blur");
    auto fade = std::make_shared<Material>("fade");
    a.material = blur;
    FrameRenderer& f = FrameRenderer::Of(world);
    NullRenderer output;
    f.SetOutput(&output);
    f.SetSkipUnchangedFrames(true);
    // Steps one frame and tells whether it was really drawn. The very first frame has nothing on
    // show to match, so it must draw.
    auto drawn = [&] {
        world.Step(1.0f / 60);
        return f.lastFrameDrawn();
    };
    EXPECT_TRUE(drawn());
    EXPECT_FALSE(drawn());  // nothing moved

    struct Change {
        const char* what;
        std::function<void()> make;
    } changes[] = {
        {"a sprite moves",
         [&] {
             a.transform().SetLocalPosition({0.5f, 0, 0});
         }},
        {"a material value changes", [&] { blur->SetFloat("_Size", 2); }},
        {"a per-renderer value changes",
         [&] {
             MaterialPropertyBlock block;
             block.SetFloat("_Size", 1);
             a.SetPropertyBlock(block);
         }},
        {"the screen is resized", [&] { Screen::SetSize(300, 100); }},
        {"the camera clears with another colour",
         [&] {
             camera->backgroundColor = {1, 0, 0, 1};
         }},
        {"the window lost its contents", [&] { f.Invalidate(); }},
        {"a sprite goes", [&] { a.SetEnabled(false); }},
    };
    // Changes add up from one entry to the next. Each must cause exactly one drawn frame, after
    // which skipping sets in again.
    for (const Change& c : changes) {
        c.make();
        EXPECT_TRUE(drawn()) << c.what;
        EXPECT_FALSE(drawn()) << "after " << c.what;
    }

    a.SetEnabled(true);
    a.material = fade;  // pulses with time while enabled
    EXPECT_TRUE(drawn());
    EXPECT_FALSE(drawn());
    // While the fade is on, the picture depends on the time, so frames must be drawn even though
    // no object, material or camera changes between them.
    fade->SetFloat("_FadeEnable", 1);
    EXPECT_TRUE(drawn());
    EXPECT_TRUE(drawn());

    f.SetSkipUnchangedFrames(false);  // screenshots draw every frame
    fade->SetFloat("_FadeEnable", 0);
    EXPECT_TRUE(drawn());
    EXPECT_TRUE(drawn());
}

// The result is the larger of w / artW and h / artH, but at most 1: 2340 x 1080 gives 1.22 and 1,
// hence 1, and 800 x 1080 gives 0.42 and 1, hence 1. An art size of 0 x 0 yields full detail
// instead of a division by zero.
TEST(TextureDetailTest, IsTheLargerRatioToTheArtsScreen) {
    struct Case {
        int w, h, artW, artH;
        float detail;
    } cases[] = {{1280, 720, 1920, 1080, 2.0f / 3},
                 {1920, 1080, 1920, 1080, 1},
                 {2340, 1080, 1920, 1080, 1},
                 {960, 540, 1920, 1080, 0.5f},
                 {800, 1080, 1920, 1080, 1},
                 {480, 270, 1920, 1080, 0.25f},
                 {1280, 720, 0, 0, 1}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TextureDetail(c.w, c.h, c.artW, c.artH), c.detail) << c.w << "x" << c.h;
}

}  // namespace
}  // namespace eng
