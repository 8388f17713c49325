#include "engine/render/gles2/gles2_renderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/render/draw_list.h"
#include "engine/render/gles2/gl_program.h"
#include "engine/render/gles2/gl_shaders.h"
#include "engine/render/image_io.h"
#include "engine/render/material.h"
#include "engine/render/shader_library.h"
#include "engine/render/texture.h"
#include "tests/engine/render/gles2/offscreen_fixture.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

using testing::ChannelDistance;
using testing::OffscreenTest;

// NDC is the world here: the identity view-projection, quads given in [-1, 1].
constexpr LocalQuad kFull{{-1, -1}, {1, 1}, {0, 1}, {1, 0}};

LocalQuad Rect(float x0, float y0, float x1, float y1, Color c = Color::White()) {
    return {{x0, y0}, {x1, y1}, {0, 1}, {1, 0}, PackColor(c)};
}

void ExpectPixel(const Bitmap& img, int x, int y, int r, int g, int b, int tolerance = 2) {
    const uint8_t want[4] = {uint8_t(r), uint8_t(g), uint8_t(b), 255};
    const uint8_t* got = img.Pixel(x, y);
    EXPECT_LE(ChannelDistance(got, want), tolerance)
        << "at (" << x << ", " << y << "): got " << int(got[0]) << " " << int(got[1]) << " "
        << int(got[2]) << " " << int(got[3]) << ", want " << r << " " << g << " " << b;
}

using Gles2RendererTest = OffscreenTest;

// Programs are built when first drawn with, so a shader without GLSL would show only then.
TEST_F(Gles2RendererTest, EveryBuiltInShaderBuilds) {
    for (const ShaderInfo& info : BuiltInShaders()) {
        const char* fragment = gles2::FragmentShader(info.name);
        ASSERT_TRUE(fragment) << info.name;
        gles2::GlProgram program;
        std::string error;
        EXPECT_TRUE(program.Build(info, gles2::kVertexShader, fragment, &error)) << error;
    }
}

TEST_F(Gles2RendererTest, ClearsAndBlendsPremultipliedColour) {
    DrawList list;
    list.AddQuad({}, Mat4::Identity(), Rect(-1, -1, 0, 1, {1, 0, 0, 1}));  // left half red
    list.AddQuad({}, Mat4::Identity(),
                 Rect(-0.5f, -1, 0.5f, 0, {1, 1, 1, 0.5f}));  // half-white, lower middle
    Bitmap img = Render(list, {0, 0, 1, 1});
    ASSERT_EQ(img.width, kWidth);
    ASSERT_EQ(img.height, kHeight);
    ExpectPixel(img, 4, 4, 255, 0, 0);        // red, above the white quad (rows count from the top)
    ExpectPixel(img, 60, 4, 0, 0, 255);       // clear colour
    ExpectPixel(img, 20, 60, 255, 128, 128);  // half white over red
    ExpectPixel(img, 40, 60, 128, 128, 255);  // half white over blue
    EXPECT_EQ(video->renderer().lastStats().batches, 1);
    EXPECT_EQ(video->renderer().lastStats().triangles, 4);
}

// Opaque textures are kept in 16-bit colour without alpha, and drawn untinted without blending;
// a translucent tint still blends.
TEST_F(Gles2RendererTest, OpaqueTexturesKeepTheirColourInSixteenBitsAndTintsStillBlend) {
    Bitmap orange(4, 4);
    for (size_t i = 0; i < orange.rgba.size(); i += 4) {
        orange.rgba[i] = 200, orange.rgba[i + 1] = 100, orange.rgba[i + 2] = 48;
        orange.rgba[i + 3] = 255;
    }
    Texture tex(orange, "opaque");
    tex.SetOpaque(true);
    DrawState s;
    s.texture = &tex;
    struct Case {
        float tintAlpha;
        int r, g, b;
    } cases[] = {{1, 200, 100, 48}, {0.5f, 100, 50, 24 + 128}};
    for (const Case& c : cases) {
        DrawList list;
        list.AddQuad(s, Mat4::Identity(), Rect(-1, -1, 1, 1, {1, 1, 1, c.tintAlpha}));
        ExpectPixel(Render(list, {0, 0, 1, 1}), 32, 32, c.r, c.g, c.b, 8);  // 5 or 6 bits, dithered
    }
}

TEST_F(Gles2RendererTest, SamplesTexturesWithTheTopRowAtVZero) {
    Bitmap px(2, 2);
    const uint8_t colours[4][4] = {
        {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int i = 0; i < 4; ++i) std::copy(colours[i], colours[i] + 4, px.Pixel(i % 2, i / 2));
    Texture tex(px);
    DrawList list;
    DrawState s;
    s.texture = &tex;
    list.AddQuad(s, Mat4::Identity(), kFull);
    Bitmap img = Render(list);
    ExpectPixel(img, 8, 8, 255, 0, 0);   // top left
    ExpectPixel(img, 56, 8, 0, 255, 0);  // top right
    ExpectPixel(img, 8, 56, 0, 0, 255);  // bottom left
    ExpectPixel(img, 56, 56, 255, 255, 255);
}

TEST_F(Gles2RendererTest, UploadedTexturesDropTheirPixelsAndANewRendererDecodesThemAgain) {
    Bitmap green(4, 4);
    for (size_t i = 0; i < green.rgba.size(); i += 4) green.rgba[i + 1] = green.rgba[i + 3] = 255;
    int decodes = 0;
    Texture tex(green, "green", [&](Bitmap& out, std::string*) {
        ++decodes;
        out = green;
        return true;
    });
    DrawList list;
    DrawState s;
    s.texture = &tex;
    list.AddQuad(s, Mat4::Identity(), kFull);
    ExpectPixel(Render(list), 32, 32, 0, 255, 0);
    EXPECT_FALSE(tex.pixelsInMemory());  // the GPU holds them now
    ExpectPixel(Render(list), 32, 32, 0, 255, 0);
    EXPECT_EQ(decodes, 0);

    std::string error;
    auto again = CreateGles2Renderer(&error);
    ASSERT_TRUE(again) << error;
    RenderParams p;
    p.width = kWidth;
    p.height = kHeight;
    again->Render(list, p);
    Bitmap out;
    ASSERT_TRUE(again->ReadPixels(out));
    ExpectPixel(out, 32, 32, 0, 255, 0);
    EXPECT_EQ(decodes, 1);
}

// A small target takes the smaller copy; once it grows, the texture is uploaded again in full.
TEST_F(Gles2RendererTest, UploadsTheCopyTheTargetsDetailNeedsAndAgainWhenItGrows) {
    auto solid = [](int size, uint8_t g) {
        Bitmap b(size, size);
        for (size_t i = 0; i < b.rgba.size(); i += 4) b.rgba[i + 1] = g, b.rgba[i + 3] = 255;
        return b;
    };
    std::vector<int> decoded;
    Texture tex(8, 8, "tiered", [&](Bitmap& out, std::string*) {
        decoded.push_back(8);
        out = solid(8, 255);
        return true;
    });
    tex.AddVariant({4, 4, [&](Bitmap& out, std::string*) {
                        decoded.push_back(4);
                        out = solid(4, 128);  // told apart by its colour
                        return true;
                    }});
    DrawList list;
    DrawState s;
    s.texture = &tex;
    list.AddQuad(s, Mat4::Identity(), kFull);
    auto render = [&](float detail) {
        RenderParams p;
        p.width = kWidth;
        p.height = kHeight;
        p.textureDetail = detail;
        video->renderer().Render(list, p);
        Bitmap out;
        EXPECT_TRUE(video->renderer().ReadPixels(out));
        return out;
    };
    ExpectPixel(render(0.5f), 32, 32, 0, 128, 0);
    ExpectPixel(render(0.25f), 32, 32, 0, 128, 0);  // smaller still: the copy held will do
    EXPECT_EQ(decoded, std::vector<int>{4});
    ExpectPixel(render(0.75f), 32, 32, 0, 255, 0);
    ExpectPixel(render(0.5f), 32, 32, 0, 255, 0);
    EXPECT_EQ(decoded, (std::vector<int>{4, 8}));
}

TEST_F(Gles2RendererTest, FadePulsesWhileEnabledAndBlocksOverrideTheMaterial) {
    Material fade("fade");
    fade.SetFloat("_FadeEnable", 1);
    const PropertyValue off[] = {{PropertyId("_FadeEnable"), 0}};
    DrawList list;
    DrawState s;
    s.material = &fade;
    list.AddQuad(s, Mat4::Identity(), Rect(-1, -1, 0, 1));
    s.properties = off;
    list.AddQuad(s, Mat4::Identity(), Rect(0, -1, 1, 1));

    // At 1.5 cycles per second the wave is lowest at 1/3 s and highest at 2/3 s.
    Bitmap low = Render(list, Color::Black(), 1.0 / 3.0);
    int lowest = static_cast<int>(std::lround(255 * fade.GetFloat("_FadeMin")));
    ExpectPixel(low, 16, 32, lowest, lowest, lowest);
    ExpectPixel(low, 48, 32, 255, 255, 255);
    Bitmap high = Render(list, Color::Black(), 2.0 / 3.0);
    ExpectPixel(high, 16, 32, 255, 255, 255);
    EXPECT_EQ(video->renderer().lastStats().batches, 2);

    fade.SetFloat("_FadeEnable", 0);  // a shared material's change reaches every user at once
    Bitmap still = Render(list, Color::Black(), 1.0 / 3.0);
    ExpectPixel(still, 16, 32, 255, 255, 255);
}

TEST_F(Gles2RendererTest, BlurSmearsAlongVOnlyAndIsSharpAtZero) {
    // A white cross on black: a horizontal bar (rows 30-33) and a vertical bar (columns 30-33).
    Bitmap src(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            bool on = (y >= 30 && y < 34) || (x >= 30 && x < 34);
            uint8_t v = on ? 255 : 0;
            uint8_t* p = src.Pixel(x, y);
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    Texture tex(src);
    Material blur("blur");
    DrawList list;
    DrawState s;
    s.texture = &tex;
    s.material = &blur;
    list.AddQuad(s, Mat4::Identity(), kFull);

    Bitmap sharp = Render(list);
    ExpectPixel(sharp, 10, 27, 0, 0, 0);
    ExpectPixel(sharp, 10, 31, 255, 255, 255);

    blur.SetFloat("_Size", 2);
    Bitmap blurred = Render(list);
    EXPECT_GT(blurred.Pixel(10, 27)[0], 20) << "the horizontal bar spreads up and down";
    EXPECT_LT(blurred.Pixel(10, 31)[0], 250);
    ExpectPixel(blurred, 27, 10, 0, 0, 0);  // the vertical bar keeps its sides
    ExpectPixel(blurred, 31, 10, 255, 255, 255);
}

TEST_F(Gles2RendererTest, SdfTextFillsInsideTheEdgeAndDrawsAnOutline) {
    // A distance field of a disc: 0.5 on the circle of radius 16, changing by 0.5 over 8 texels.
    Bitmap field(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            float r =
                std::hypot(static_cast<float>(x) + 0.5f - 32, static_cast<float>(y) + 0.5f - 32);
            float d = Clamp01(0.5f + (16 - r) / 16);
            uint8_t* p = field.Pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<uint8_t>(std::lround(d * 255));
        }
    // The same whether the renderer keeps all four channels or, as for fonts, alpha alone.
    for (bool alphaOnly : {false, true}) {
        SCOPED_TRACE(alphaOnly ? "alpha only" : "RGBA");
        Texture tex(field);
        tex.SetAlphaOnly(alphaOnly);
        Material text("sdf_text");
        DrawList list;
        DrawState s;
        s.texture = &tex;
        s.material = &text;
        list.AddQuad(s, Mat4::Identity(),
                     {{-1, -1}, {1, 1}, {0, 1}, {1, 0}, PackColor({1, 1, 0, 1})});

        Bitmap plain = Render(list, {0, 0, 0, 1});
        ExpectPixel(plain, 32, 32, 255, 255, 0);  // inside: the text colour
        ExpectPixel(plain, 32, 32 - 12, 255, 255, 0);
        ExpectPixel(plain, 32, 32 - 20, 0, 0, 0);  // outside the edge
        ExpectPixel(plain, 2, 2, 0, 0, 0);

        text.SetFloat("_OutlineWidth", 0.5f);  // out to a quarter of the spread past the edge
        text.SetFloat("_OutlineB", 1);
        Bitmap outlined = Render(list, {0, 0, 0, 1});
        ExpectPixel(outlined, 32, 32, 255, 255, 0);
        ExpectPixel(outlined, 32, 32 - 19, 0, 0, 255);  // the ring just outside the edge
        ExpectPixel(outlined, 32, 32 - 28, 0, 0, 0);
    }
}

TEST_F(Gles2RendererTest, ScissorClipsItemsToTheirRectangle) {
    ScissorRect leftHalf{-1, -1, 0, 1};
    DrawList list;
    DrawState s;
    s.scissor = &leftHalf;
    list.AddQuad(s, Mat4::Identity(), Rect(-1, -1, 1, 1, {0, 1, 0, 1}));
    list.AddQuad({}, Mat4::Identity(),
                 Rect(-1, -1, 1, -0.5f, {1, 0, 0, 1}));  // unclipped, bottom rows
    Bitmap img = Render(list);
    ExpectPixel(img, 16, 16, 0, 255, 0);
    ExpectPixel(img, 48, 16, 0, 0, 0);
    ExpectPixel(img, 48, 60, 255, 0, 0);
}

TEST_F(Gles2RendererTest, ScreenshotsRoundTripThroughPng) {
    DrawList list;
    list.AddQuad({}, Mat4::Identity(), Rect(-1, 0, 1, 1, {0.2f, 0.4f, 0.6f, 1}));
    Bitmap img = Render(list, {1, 1, 1, 1});
    std::string path = eng::testing_support::ProcessTempDir() + "/sorvo_roundtrip.png";
    std::string error;
    ASSERT_TRUE(SavePng(path, img, &error)) << error;
    Bitmap back;
    ASSERT_TRUE(LoadImageFile(path, back, &error)) << error;
    EXPECT_EQ(back.width, img.width);
    EXPECT_EQ(back.rgba, img.rgba);
    std::remove(path.c_str());
    EXPECT_FALSE(LoadImageFile(path, back, &error));
    EXPECT_NE(error.find("sorvo_roundtrip.png"), std::string::npos);
}

}  // namespace
}  // namespace eng
