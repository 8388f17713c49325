#include "engine/render/text_mesh.h"

#include <gtest/gtest.h>

#include "engine/render/font.h"
#include "tests/support/test_font.h"

namespace eng {
namespace {

using testing_support::TestFont;

struct Built {
    std::vector<MeshVertex> v;
    std::vector<uint16_t> i;
    Vec2 size;
};

Built Build(const Font& f, const char* text, TextLayout layout) {
    Built b;
    b.size = BuildTextMesh(f, text, layout, 0xffffffffu, b.v, b.i);
    return b;
}

TEST(TextMeshTest, AlignsTheBlockAroundTheAnchorPoint) {
    auto font = TestFont();
    // "AB": 6 - 1 + 6 = 11 px wide; at size 1 (0.1 units per px) 1.1 wide and 1.0 high.
    struct Case {
        TextAlignment alignment;
        float firstLeft;  // left edge of the first glyph quad
        float top;        // top edge of the glyphs (the ascent line is 0.8 above the baseline)
    } cases[] = {
        {TextAlignment::UpperLeft, 0.1f, 0.0f},
        {TextAlignment::MiddleCenter, -0.55f + 0.1f, 0.5f},
        {TextAlignment::LowerRight, -1.1f + 0.1f, 1.0f},
    };
    for (const Case& c : cases) {
        TextLayout layout;
        layout.alignment = c.alignment;
        Built b = Build(*font, "AB", layout);
        ASSERT_EQ(b.v.size(), 8u);
        EXPECT_NEAR(b.size.x, 1.1f, 1e-5f);
        EXPECT_NEAR(b.size.y, 1.0f, 1e-5f);
        EXPECT_NEAR(b.v[0].position.x, c.firstLeft, 1e-5f) << static_cast<int>(c.alignment);
        EXPECT_NEAR(b.v[2].position.y, c.top, 1e-5f) << static_cast<int>(c.alignment);
        // The kerned second glyph starts 0.5 after the first.
        EXPECT_NEAR(b.v[4].position.x - b.v[0].position.x, 0.5f, 1e-5f);
    }
}

TEST(TextMeshTest, MapsGlyphsToTheirAtlasRectangles) {
    auto font = TestFont();
    Built b = Build(*font, "B", {});
    ASSERT_EQ(b.v.size(), 4u);
    EXPECT_FLOAT_EQ(b.v[0].uv.x, 0.25f);  // x 4 of 16
    EXPECT_FLOAT_EQ(b.v[0].uv.y, 1.0f);   // bottom of the bitmap
    EXPECT_FLOAT_EQ(b.v[2].uv.x, 0.5f);
    EXPECT_FLOAT_EQ(b.v[2].uv.y, 0.0f);
    EXPECT_EQ(b.i, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
}

TEST(TextMeshTest, BreaksLinesAtNewlinesAndWrapsAtSpaces) {
    auto font = TestFont();
    TextLayout layout;
    layout.alignment = TextAlignment::UpperLeft;
    Built two = Build(*font, "A\nB", layout);
    ASSERT_EQ(two.v.size(), 8u);
    EXPECT_NEAR(two.v[0].position.y - two.v[4].position.y, 1.2f, 1e-5f);  // one line height down
    EXPECT_NEAR(two.size.y, 1.0f + 1.2f, 1e-5f);

    // "AB AB AB" is 11 + 3 + 11 + 3 + 11 px; a 2.6-unit box holds "AB AB" (25 px) on a line.
    layout.boxMin = {0, -10};
    layout.boxMax = {2.6f, 0};
    layout.wrap = true;
    Built wrapped = Build(*font, "AB AB AB", layout);
    ASSERT_EQ(wrapped.v.size(), 24u);
    EXPECT_NEAR(wrapped.size.x, 2.5f, 1e-5f);
    EXPECT_NEAR(wrapped.v[16].position.y - wrapped.v[0].position.y, -1.2f, 1e-5f);
    EXPECT_NEAR(wrapped.v[16].position.x, 0.1f, 1e-5f);  // the third word starts the second line
}

TEST(TextMeshTest, DrawsUnknownCharactersAsQuestionMarksAndDecodesUtf8) {
    auto font = TestFont();
    Built b = Build(*font, "A\xC3\xA9", {});  // 'é' is not in this font
    ASSERT_EQ(b.v.size(), 8u);
    EXPECT_FLOAT_EQ(b.v[4].uv.x, 0.5f);  // the '?' glyph
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9\xE2\x82\xAC"), (std::vector<uint32_t>{'a', 0xE9, 0x20AC}));
    EXPECT_EQ(DecodeUtf8("\xC3"), (std::vector<uint32_t>{0xFFFD}));
    EXPECT_EQ(DecodeUtf8("\xFFx"), (std::vector<uint32_t>{0xFFFD, 'x'}));
}

TEST(TextMeshTest, RejectsBrokenFontFiles) {
    EXPECT_THROW(Font::FromJson(nlohmann::json::array(), "x", nullptr, 1, 1), std::runtime_error);
    nlohmann::json noGlyphs = {
        {"size", 10}, {"spread", 2}, {"ascent", 8}, {"descent", -2}, {"lineHeight", 12}};
    EXPECT_THROW(Font::FromJson(noGlyphs, "x", nullptr, 1, 1), std::runtime_error);
}

}  // namespace
}  // namespace eng
