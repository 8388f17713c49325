#include "engine/render/draw_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/batcher.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

constexpr LocalQuad kUnitQuad{{-0.5f, -0.5f}, {0.5f, 0.5f}, {0, 1}, {1, 0}};

Mat4 At(Vec3 position, Vec3 euler = {}) {
    return Mat4::TRS(position, Quat::Euler(euler), {1, 1, 1});
}

// A camera 10 units high and wide looking along +Z, depth range [-100, 100].
Mat4 TestCamera() {
    return Mat4::Ortho(-5, 5, -5, 5, -100, 100);
}

class DrawListTest : public ::testing::Test {
protected:
    void SetUp() override { list.SetViewProjection(TestCamera()); }

    // Adds a quad whose colour's red byte tags it, so that the drawing order can be read back.
    bool Add(int tag, int layer, int order, float z, Vec3 euler = {}) {
        DrawState s;
        s.sortingLayer = layer;
        s.sortingOrder = order;
        LocalQuad q = kUnitQuad;
        q.color = static_cast<uint32_t>(tag) | 0xff000000u;
        return list.AddQuad(s, At({0, 0, z}, euler), q);
    }
    std::vector<int> DrawnTags() const {
        std::vector<int> tags;
        for (uint32_t i : list.SortedOrder())
            tags.push_back(
                static_cast<int>(list.vertices()[list.items()[i].firstVertex].color & 0xff));
        return tags;
    }

    DrawList list;
};

TEST_F(DrawListTest, SortsByLayerThenOrderThenFartherFirstAndKeepsInsertionOrderOnTies) {
    Add(1, 1, 0, 0);
    Add(2, 0, 5, 0);
    Add(3, 0, 5, 20);  // same layer and order as 2, but farther: drawn before it
    Add(4, 0, -3, -50);
    Add(5, 0, 5, 0);  // ties with 2: stays after it
    Add(6, -2, 100, 0);
    Add(7, 0, 5, 0);
    EXPECT_EQ(DrawnTags(), (std::vector<int>{6, 4, 3, 2, 5, 7, 1}));

    // Adding after a sort sorts again.
    Add(8, 0, -3, 10);
    EXPECT_EQ(DrawnTags(), (std::vector<int>{6, 8, 4, 3, 2, 5, 7, 1}));
}

TEST_F(DrawListTest, CullsFacesTurnedAwayAndOutsideTheView) {
    struct Case {
        const char* what;
        Vec3 position;
        Vec3 euler;
        bool drawn;
    } cases[] = {
        {"facing the camera", {0, 0, 0}, {0, 0, 0}, true},
        {"turned 60 degrees about X", {0, 0, 0}, {60, 0, 0}, true},
        {"turned 120 degrees about X", {0, 0, 0}, {120, 0, 0}, false},
        {"turned 180 degrees about Y", {0, 0, 0}, {0, 180, 0}, false},
        {"turned -89 degrees about Y", {0, 0, 0}, {0, -89, 0}, true},
        {"turned 89 degrees about X", {0, 0, 0}, {89, 0, 0}, true},
        {"turned 91 degrees about X", {0, 0, 0}, {91, 0, 0}, false},
        {"rolled 170 degrees about Z", {0, 0, 0}, {0, 0, 170}, true},
        {"left of the view", {-6, 0, 0}, {}, false},
        {"half inside the view", {-5.2f, 0, 0}, {}, true},
        {"beyond the far plane", {0, 0, 150}, {}, false},
    };
    for (const Case& c : cases) {
        list.Clear();
        list.SetViewProjection(TestCamera());
        LocalQuad q = kUnitQuad;
        EXPECT_EQ(list.AddQuad({}, At(c.position, c.euler), q), c.drawn) << c.what;
        EXPECT_EQ(list.size(), c.drawn ? 1u : 0u) << c.what;
        EXPECT_EQ(list.culledCount(), c.drawn ? 0u : 1u) << c.what;
    }

    // A mirroring scale turns the face away too; culling can be switched off per item.
    Mat4 mirrored = Mat4::TRS({}, {}, {-1, 1, 1});
    list.Clear();
    EXPECT_FALSE(list.AddQuad({}, mirrored, kUnitQuad));
    DrawState noCull;
    noCull.cullBackFaces = false;
    EXPECT_TRUE(list.AddQuad(noCull, mirrored, kUnitQuad));
}

TEST_F(DrawListTest, WorldCornerQuadsProjectThroughTheCamera) {
    const Vec3 corners[4] = {{0, 0, 0}, {5, 0, 0}, {5, 5, 0}, {0, 5, 0}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    ASSERT_TRUE(list.AddQuad({}, corners, uvs, 0xffffffffu));
    auto v = list.vertices();
    EXPECT_FLOAT_EQ(v[2].x, 1.0f);
    EXPECT_FLOAT_EQ(v[2].y, 1.0f);
    EXPECT_FLOAT_EQ(v[0].x, 0.0f);
    const Vec3 reversed[4] = {corners[0], corners[3], corners[2], corners[1]};
    EXPECT_FALSE(list.AddQuad({}, reversed, uvs, 0xffffffffu));
}

TEST_F(DrawListTest, MeshesDropTurnedAwayTrianglesOneByOne) {
    // Two triangles: the first counter-clockwise (front), the second clockwise (back).
    std::vector<MeshVertex> v = {{{0, 0, 0}, {}}, {{1, 0, 0}, {}}, {{0, 1, 0}, {}},
                                 {{2, 0, 0}, {}}, {{2, 1, 0}, {}}, {{3, 0, 0}, {}}};
    std::vector<uint16_t> idx = {0, 1, 2, 3, 4, 5};
    EXPECT_EQ(list.AddMesh({}, Mat4::Identity(), v, idx), 1);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list.items()[0].indexCount, 3u);

    DrawState noCull;
    noCull.cullBackFaces = false;
    EXPECT_EQ(list.AddMesh(noCull, Mat4::Identity(), v, idx), 2);

    // Wholly turned away: nothing of it stays behind.
    size_t verticesBefore = list.vertices().size();
    std::vector<uint16_t> backOnly = {3, 4, 5};
    EXPECT_EQ(list.AddMesh({}, Mat4::Identity(), v, backOnly), 0);
    EXPECT_EQ(list.vertices().size(), verticesBefore);
    EXPECT_EQ(list.size(), 2u);
}

TEST_F(DrawListTest, PacksColoursPremultiplied) {
    EXPECT_EQ(PackColor({1, 1, 1, 1}), 0xffffffffu);
    EXPECT_EQ(PackColor({1, 0, 0, 0.5f}), 0x80000080u);
    EXPECT_EQ(PackColor({2, -1, 0.5f, 1}), 0xff8000ffu);  // clamped
    EXPECT_EQ(PackColor({1, 1, 1, 0}), 0u);
}

TEST_F(DrawListTest, ProjectsRectanglesForMasks) {
    ScissorRect r = list.ProjectRect({-5, 0, 0}, {0, 2.5f, 0});
    EXPECT_FLOAT_EQ(r.x0, -1);
    EXPECT_FLOAT_EQ(r.x1, 0);
    EXPECT_FLOAT_EQ(r.y0, 0);
    EXPECT_FLOAT_EQ(r.y1, 0.5f);
}

class BatcherTest : public DrawListTest {
protected:
    Bitmap pixel{1, 1};
    Texture a{pixel}, b{pixel};
    Material fade{"fade"};
};

TEST_F(BatcherTest, MergesNeighboursWithEqualStateOnly) {
    const PropertyValue on[] = {{PropertyId("_FadeEnable"), 1}};
    const PropertyValue onAgain[] = {{PropertyId("_FadeEnable"), 1}};
    const PropertyValue off[] = {{PropertyId("_FadeEnable"), 0}};
    const ScissorRect mask{-0.5f, -0.5f, 0.5f, 0.5f};
    struct Step {
        const Texture* texture;
        const Material* material;
        std::span<const PropertyValue> props;
        const ScissorRect* scissor;
    } steps[] = {
        {&a, nullptr, {}, nullptr}, {&a, nullptr, {}, nullptr},     // one batch
        {&b, nullptr, {}, nullptr},                                 // texture changes
        {&b, &fade, on, nullptr},   {&b, &fade, onAgain, nullptr},  // equal overrides merge
        {&b, &fade, off, nullptr},                                  // other override value
        {&b, &fade, off, &mask},    {&b, &fade, off, &mask},        // scissor starts
        {&b, &fade, off, nullptr},                                  // scissor ends
    };
    for (const Step& s : steps) {
        DrawState st;
        st.texture = s.texture;
        st.material = s.material;
        st.properties = s.props;
        st.scissor = s.scissor;
        ASSERT_TRUE(list.AddQuad(st, Mat4::Identity(), kUnitQuad));
    }
    Batcher batcher;
    batcher.Build(list);
    ASSERT_EQ(batcher.batches().size(), 6u);
    std::vector<uint32_t> counts;
    for (const Batch& bt : batcher.batches()) counts.push_back(bt.indexCount / 6);
    EXPECT_EQ(counts, (std::vector<uint32_t>{2, 1, 2, 1, 2, 1}));
    EXPECT_EQ(batcher.batches()[2].properties.size(), 1u);
    EXPECT_EQ(batcher.batches()[4].scissor != nullptr, true);
    EXPECT_EQ(batcher.triangleCount(), 18u);
}

// Tiles sorted row by row across two clipped columns join their column's batch, since nothing drawn
// between overlaps them; a tile that a later batch covers keeps its place.
TEST_F(BatcherTest, ItemsJoinAnEarlierBatchOfTheirKindWhenNothingBetweenOverlapsThem) {
    const ScissorRect left{-1, -1, 0, 1}, right{0, -1, 1, 1};
    auto add = [&](const ScissorRect* clip, float x, float y, const Texture* t) {
        DrawState st;
        st.texture = t;
        st.scissor = clip;
        list.AddQuad(st, Mat4::Identity(), {{x, y}, {x + 0.4f, y + 0.4f}, {0, 1}, {1, 0}});
    };
    for (float y : {0.5f, 0.0f, -0.5f}) {
        add(&left, -0.7f, y, &a);
        add(&right, 0.3f, y, &a);
    }
    Batcher batcher;
    batcher.Build(list);
    ASSERT_EQ(batcher.batches().size(), 2u);
    EXPECT_EQ(batcher.batches()[0].indexCount, 18u);  // the three left tiles, in their order
    EXPECT_EQ(batcher.batches()[0].scissor->x1, 0);
    EXPECT_FLOAT_EQ(batcher.vertices()[4].y, 0.0f);  // the second left tile follows the first

    // A "b" tile over the second left tile: the third left tile may not move before it.
    list.Clear();
    add(&left, -0.7f, 0.5f, &a);
    add(&left, -0.7f, 0.0f, &a);
    add(nullptr, -0.6f, 0.1f, &b);
    add(&left, -0.7f, -0.5f, &a);   // below the "b" tile, but not covered by it: joins
    add(&left, -0.65f, 0.05f, &a);  // under the "b" tile: drawn after it
    batcher.Build(list);
    ASSERT_EQ(batcher.batches().size(), 3u);
    EXPECT_EQ(batcher.batches()[0].indexCount, 18u);
    EXPECT_EQ(batcher.batches()[1].texture, &b);
    EXPECT_EQ(batcher.batches()[2].indexCount, 6u);
}

TEST_F(BatcherTest, FollowsTheSortedOrderAndStartsANewSegmentBefore16BitIndicesOverflow) {
    // Interleaved textures would batch if sorted by texture; drawing order must win.
    for (int i = 0; i < 4; ++i) {
        DrawState st;
        st.texture = i % 2 ? &a : &b;
        st.sortingOrder = i;
        list.AddQuad(st, Mat4::Identity(), kUnitQuad);
    }
    Batcher batcher;
    batcher.Build(list);
    EXPECT_EQ(batcher.batches().size(), 4u);

    // 16,385 quads need 65,540 vertices: the last quad goes to a second segment.
    list.Clear();
    for (int i = 0; i < 16385; ++i) list.AddQuad({}, Mat4::Identity(), kUnitQuad);
    batcher.Build(list);
    ASSERT_EQ(batcher.batches().size(), 2u);
    EXPECT_EQ(batcher.batches()[0].baseVertex, 0u);
    EXPECT_EQ(batcher.batches()[1].baseVertex, 65536u);
    EXPECT_EQ(batcher.batches()[1].indexCount, 6u);
    EXPECT_EQ(batcher.indices().back(), 3);  // counted from the segment's start
}

TEST(MaterialTest, StartsWithShaderDefaultsAndBlocksOverrideWithoutTouchingIt) {
    Material blur("blur");
    EXPECT_TRUE(blur.HasFloat("_Size"));
    EXPECT_EQ(blur.GetFloat("_Size"), 0.0f);
    blur.SetFloat("_Size", 4);
    EXPECT_EQ(blur.GetFloat("_Size"), 4.0f);
    EXPECT_EQ(blur.GetFloat("_Unknown"), 0.0f);
    EXPECT_EQ(Material("fade").GetFloat("_FadeSpeed"), 1.5f);

    MaterialPropertyBlock block;
    EXPECT_TRUE(block.isEmpty());
    block.SetFloat("_Size", 1);
    block.SetFloat("_Size", 2);
    ASSERT_EQ(block.values().size(), 1u);
    EXPECT_EQ(block.GetFloat("_Size"), 2.0f);
    EXPECT_EQ(blur.GetFloat("_Size"), 4.0f);
    EXPECT_EQ(PropertyName(PropertyId("_Size")), "_Size");
}

}  // namespace
}  // namespace eng
