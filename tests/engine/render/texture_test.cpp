// Textures that can decode their file again drop their pixels once a GPU holds them, and hand out
// the smallest baked copy a target needs; mipmap levels are box-filtered halves, smaller copies
// area-weighted means.
#include "engine/render/texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

TEST(TextureTest, HandsOutTheSmallestCopyHoldingTheDetailAndDecodesEachOnlyWhenAsked) {
    std::vector<std::string> decoded;
    auto from = [&](const char* file, int w, int h) {
        return [&decoded, file, w, h](Bitmap& out, std::string*) {
            decoded.push_back(file);
            out = Filled(w, h, 255, 255);
            return true;
        };
    };
    Texture t(200, 100, "ui", from("full", 200, 100));
    t.AddVariant({100, 50, from("half", 100, 50)});
    t.AddVariant({150, 75, from("three quarters", 150, 75)});  // out of order on purpose
    t.AddVariant({40, 20, nullptr});                           // cannot decode: ignored
    struct Case {
        float detail;
        int width;
        float held;
        const char* file;
    } cases[] = {{0.3f, 100, 0.5f, "half"},
                 {0.5f, 100, 0.5f, "half"},
                 {0.6875f, 150, 0.75f, "three quarters"},
                 {0.76f, 200, 1.0f, "full"},
                 {1.0f, 200, 1.0f, "full"}};
    for (const Case& c : cases) {
        decoded.clear();
        float held = 0;
        const Bitmap* pixels = t.PixelsFor(c.detail, &held);
        ASSERT_TRUE(pixels) << c.detail;
        EXPECT_EQ(pixels->width, c.width) << c.detail;
        EXPECT_FLOAT_EQ(held, c.held) << c.detail;
        EXPECT_EQ(decoded, std::vector<std::string>{c.file}) << c.detail;
        t.DropPixels();
    }
    decoded.clear();
    float held;
    t.PixelsFor(0.5f, &held);
    t.PixelsFor(0.4f, &held);  // the same copy, still in memory
    EXPECT_EQ(decoded.size(), 1u);

    Texture moved(200, 100, "moved", from("full", 200, 100));
    moved.AddVariant({100, 50, from("wrong size", 90, 50)});
    std::string error;
    EXPECT_EQ(moved.PixelsFor(0.5f, &held, &error), nullptr);
    EXPECT_NE(error.find("moved (100x50 copy) changed its size"), std::string::npos) << error;
}

TEST(BitmapTest, ScalingDownAveragesTheAreaEachPixelCovers) {
    // Columns alternate 0 and 240: at two thirds each output pixel covers one and a half of them.
    Bitmap stripes(6, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            stripes.Pixel(x, y)[0] = x % 2 ? 240 : 0;
            stripes.Pixel(x, y)[3] = 255;
        }
    Bitmap small = ScaleDown(stripes, 4, 2);
    ASSERT_EQ(small.width, 4);
    ASSERT_EQ(small.height, 2);
    const int expected[4] = {80, 80, 160, 160};  // (0 + 240 / 2) / 1.5, (240 / 2 + 0) / 1.5, ...
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x) {
            EXPECT_NEAR(small.Pixel(x, y)[0], expected[x], 1) << x << "," << y;
            EXPECT_EQ(small.Pixel(x, y)[3], 255) << "a flat area keeps its value";
        }
    // Sizes stay within 1 ... the input's; the same size is a copy.
    EXPECT_EQ(ScaleDown(stripes, 0, 99).width, 1);
    EXPECT_EQ(ScaleDown(stripes, 0, 99).height, 3);
    EXPECT_TRUE(ScaleDown(stripes, 6, 3).rgba == stripes.rgba);
}

TEST(BitmapTest, SixteenBitColourKeepsTheExtremesAndDithersBetweenLevels) {
    auto block = [](uint8_t r, uint8_t g, uint8_t b) {
        Bitmap image(4, 4);
        for (size_t i = 0; i < image.rgba.size(); i += 4)
            image.rgba[i] = r, image.rgba[i + 1] = g, image.rgba[i + 2] = b;
        return ToDitheredRgb565(image);
    };
    for (uint16_t v : block(255, 255, 255)) EXPECT_EQ(v, 0xFFFF);
    for (uint16_t v : block(0, 0, 0)) EXPECT_EQ(v, 0);
    for (uint16_t v : block(255, 0, 0)) EXPECT_EQ(v, 0xF800) << "red in the top bits";
    // 100 lies halfway between the 5-bit levels 96 and 104 (and a quarter of the way from 6-bit 100
    // to 104 is 101): the 4 x 4 block averages out at the value itself.
    double red = 0, green = 0;
    for (uint16_t v : block(100, 101, 0)) {
        red += (v >> 11) * 8.0;
        green += ((v >> 5) & 63) * 4.0;
    }
    EXPECT_NEAR(red / 16, 100, 0.5);
    EXPECT_NEAR(green / 16, 101, 0.5);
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
