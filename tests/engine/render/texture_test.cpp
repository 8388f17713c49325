// Textures that can decode their file again drop their pixels once a GPU holds them; mipmap levels
// are box-filtered halves.
#include "engine/render/texture.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

Bitmap Filled(int w, int h, uint8_t r, uint8_t a) {
    Bitmap b(w, h);
    for (size_t i = 0; i < b.rgba.size(); i += 4) {
        b.rgba[i] = r;
        b.rgba[i + 3] = a;
    }
    return b;
}

TEST(TextureTest, DroppedPixelsComeBackPremultipliedFromTheirFileOnlyWhenItCanBeRead) {
    int decodes = 0;
    bool fileThere = true;
    Texture t(Filled(4, 2, 200, 128), "atlas", [&](Bitmap& out, std::string* error) {
        ++decodes;
        if (!fileThere) {
            *error = "gone";
            return false;
        }
        out = Filled(4, 2, 200, 128);
        return true;
    });
    ASSERT_TRUE(t.pixelsInMemory());
    const uint8_t premultiplied = t.Pixels()->rgba[0];
    EXPECT_EQ(premultiplied, 100);
    t.DropPixels();
    EXPECT_FALSE(t.pixelsInMemory());
    EXPECT_TRUE(t.hasPixels());
    ASSERT_TRUE(t.Pixels());
    EXPECT_EQ(t.Pixels()->rgba[0], premultiplied);  // premultiplied once, not twice
    EXPECT_EQ(decodes, 1);

    t.DropPixels();
    fileThere = false;
    std::string error;
    EXPECT_EQ(t.Pixels(&error), nullptr);
    EXPECT_NE(error.find("atlas"), std::string::npos) << error;
    EXPECT_NE(error.find("gone"), std::string::npos) << error;

    Texture kept(Filled(2, 2, 10, 255), "made in memory");
    kept.DropPixels();  // nothing to decode it from: kept
    EXPECT_TRUE(kept.pixelsInMemory());
}

TEST(BitmapTest, HalvingAveragesEachBlockAndHandlesOddAndUnitSizes) {
    struct Case {
        int w, h, halfW, halfH;
    } cases[] = {{4, 4, 2, 2}, {5, 3, 2, 1}, {1, 8, 1, 4}, {8, 1, 4, 1}, {1, 1, 1, 1}};
    for (const Case& c : cases) {
        Bitmap b(c.w, c.h);
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x)
                b.Pixel(x, y)[0] = static_cast<uint8_t>((x + y) % 2 * 200);
        Bitmap half = HalveSize(b);
        EXPECT_EQ(half.width, c.halfW) << c.w << "x" << c.h;
        EXPECT_EQ(half.height, c.halfH) << c.w << "x" << c.h;
    }
    Bitmap checker(2, 2);
    checker.Pixel(0, 0)[0] = 200;
    checker.Pixel(1, 1)[0] = 200;
    checker.Pixel(1, 0)[3] = 255;
    Bitmap one = HalveSize(checker);
    EXPECT_EQ(one.Pixel(0, 0)[0], 100);
    EXPECT_EQ(one.Pixel(0, 0)[3], 64);
}

}  // namespace
}  // namespace eng
