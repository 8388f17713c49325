#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_test_scene.h"

namespace eng {
namespace {

// A 200 x 100 image centred at (400, 300): its local rectangle is (-100, -50) ... (100, 50).
class ImageTest : public ::testing::Test {
protected:
    ImageTest() : image(*ui.Box("Image", {400, 300}, {200, 100}).GetComponent<Image>()) {}
    UiMesh Mesh() const {
        UiMesh m;
        image.Populate(m, 0xffffffffu);
        return m;
    }
    // Signed area of the mesh's triangles: positive when all face the viewer.
    static float Area(const UiMesh& m) {
        float a = 0;
        for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
            Vec3 p = m.vertices[m.indices[i]].position, q = m.vertices[m.indices[i + 1]].position,
                 r = m.vertices[m.indices[i + 2]].position;
            a += 0.5f * ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
        }
        return a;
    }
    testing_ui::UiScene ui;
    Image& image;
};

TEST_F(ImageTest, SpriteTextureCornersMapOntoTheRectangle) {
    auto sprite = std::make_shared<Sprite>();
    sprite->uvMin = {0.25f, 0.5f};  // v = 0 is the top row of the texture
    sprite->uvMax = {0.5f, 1.0f};
    sprite->pixelSize = {64, 32};
    image.sprite = sprite;
    UiMesh m = Mesh();
    ASSERT_EQ(m.vertices.size(), 4u);
    EXPECT_EQ(m.vertices[0].position, Vec3(-100, -50, 0));
    EXPECT_EQ(m.vertices[0].uv, Vec2(0.25f, 1.0f));  // bottom-left shows the sprite's bottom-left
    EXPECT_EQ(m.vertices[2].position, Vec3(100, 50, 0));
    EXPECT_EQ(m.vertices[2].uv, Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(Area(m), 200 * 100);

    image.SetNativeSize();
    EXPECT_EQ(image.rectTransform().size(), Vec2(64, 32));
}

TEST_F(ImageTest, SlicedKeepsTheBordersAndStretchesTheMiddle) {
    auto sprite = std::make_shared<Sprite>();
    sprite->pixelSize = {100, 50};
    sprite->uvMin = {0, 0.5f};
    sprite->uvMax = {0.5f, 1};
    sprite->border = {10, 5, 20, 15};  // left, bottom, right, top
    image.sprite = sprite;
    image.imageType = ImageType::Sliced;
    UiMesh m = Mesh();
    ASSERT_EQ(m.vertices.size(), 9u * 4);
    // The bottom-left corner patch: 10 x 5 units showing the sprite's bottom-left 10 x 5 pixels.
    EXPECT_EQ(m.vertices[0].position, Vec3(-100, -50, 0));
    EXPECT_EQ(m.vertices[2].position, Vec3(-90, -45, 0));
    EXPECT_EQ(m.vertices[0].uv, Vec2(0, 1));
    EXPECT_EQ(m.vertices[2].uv, Vec2(0.05f, 0.95f));
    // The middle patch stretches between the borders.
    EXPECT_EQ(m.vertices[4 * 4].position, Vec3(-90, -45, 0));
    EXPECT_EQ(m.vertices[4 * 4 + 2].position, Vec3(80, 35, 0));
    EXPECT_EQ(m.vertices[4 * 4 + 2].uv, Vec2(0.4f, 0.65f));
    EXPECT_FLOAT_EQ(Area(m), 200 * 100);

    // Too small for its borders: they shrink in proportion, leaving no middle.
    image.rectTransform().sizeDelta = {15, 100};
    m = Mesh();
    EXPECT_EQ(m.vertices.size(), 6u * 4);
    EXPECT_FLOAT_EQ(Area(m), 15 * 100);
}

TEST_F(ImageTest, PreserveAspectFitsTheSpriteInsideAtThePivot) {
    auto sprite = std::make_shared<Sprite>();
    sprite->pixelSize = {50, 100};  // tall: 50 wide in a 100-high rectangle
    image.sprite = sprite;
    image.preserveAspect = true;
    UiMesh m = Mesh();
    EXPECT_EQ(m.vertices[0].position, Vec3(-25, -50, 0));
    EXPECT_EQ(m.vertices[2].position, Vec3(25, 50, 0));
    image.rectTransform().pivot = {0, 0};  // aligned to the pivot's side instead
    m = Mesh();
    EXPECT_EQ(m.vertices[0].position, Vec3(0, 0, 0));
    EXPECT_EQ(m.vertices[2].position, Vec3(50, 100, 0));
}

TEST_F(ImageTest, BarFillsFromTheChosenEdge) {
    struct Case {
        FillMethod method;
        int origin;
        Vec2 min, max, uvMin, uvMax;
    } cases[] = {
        {FillMethod::Horizontal, 0, {-100, -50}, {-50, 50}, {0, 1}, {0.25f, 0}},
        {FillMethod::Horizontal, 1, {50, -50}, {100, 50}, {0.75f, 1}, {1, 0}},
        {FillMethod::Vertical, 0, {-100, -50}, {100, -25}, {0, 1}, {1, 0.75f}},
        {FillMethod::Vertical, 1, {-100, 25}, {100, 50}, {0, 0.25f}, {1, 0}},
    };
    image.fillAmount = 0.25f;
    for (const Case& c : cases) {
        image.fillMethod = c.method;
        image.fillOrigin = c.origin;
        UiMesh m = Mesh();
        ASSERT_EQ(m.vertices.size(), 4u);
        EXPECT_EQ(m.vertices[0].position, Vec3(c.min.x, c.min.y, 0));
        EXPECT_EQ(m.vertices[2].position, Vec3(c.max.x, c.max.y, 0));
        EXPECT_EQ(m.vertices[0].uv, c.uvMin);
        EXPECT_EQ(m.vertices[2].uv, c.uvMax);
    }
    image.fillAmount = 0;
    EXPECT_TRUE(Mesh().empty());
    image.fillAmount = 7;  // clamped: full
    EXPECT_FLOAT_EQ(Area(Mesh()), 200 * 100);
}

TEST_F(ImageTest, RadialFillSweepsFromTheOriginEitherWay) {
    image.fillMethod = FillMethod::Radial360;
    struct Case {
        float amount;
        int origin;
        bool clockwise;
        float area;
        float xMin, xMax, yMin, yMax;  // bounds of the filled part
    } cases[] = {
        {0.5f, 2, true, 10000, 0, 100, -50, 50},    // from the top, clockwise: the right half
        {0.5f, 2, false, 10000, -100, 0, -50, 50},  // the other way: the left half
        {0.25f, 0, true, 5000, -100, 0, -50,
         0},  // from the bottom, clockwise: the bottom-left quarter
        {0.125f, 1, false, 3750, 0, 100, 0, 50},  // 45 degrees from the right: past the corner
        {0.75f, 3, true, 15000, -100, 100, -50, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        image.fillAmount = c.amount;
        image.fillOrigin = c.origin;
        image.fillClockwise = c.clockwise;
        UiMesh m = Mesh();
        EXPECT_NEAR(Area(m), c.area, 1);
        for (const MeshVertex& v : m.vertices) {
            EXPECT_GE(v.position.x, c.xMin - 1e-3f);
            EXPECT_LE(v.position.x, c.xMax + 1e-3f);
            EXPECT_GE(v.position.y, c.yMin - 1e-3f);
            EXPECT_LE(v.position.y, c.yMax + 1e-3f);
            // Texture coordinates follow the position linearly (no sprite: the whole texture).
            EXPECT_NEAR(v.uv.x, (v.position.x + 100) / 200, 1e-5f);
            EXPECT_NEAR(v.uv.y, 1 - (v.position.y + 50) / 100, 1e-5f);
        }
    }
}

}  // namespace
}  // namespace eng
