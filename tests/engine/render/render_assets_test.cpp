/*
 * Checks that materials, sprites and fonts load through Assets, and that failed loads explain
 * themselves. The fixture points the asset root at a temporary folder, where each test writes the
 * files it needs before loading them by reference or sprite name. The last test uses no fixture
 * and reads the baked content at the normal root. The root, the pixel-decoding switch and the
 * asset cache are shared by the process, so whatever a test changes has to be put back.
 */
#include "engine/render/render_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/content/assets.h"
#include "engine/render/font.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// A content root of hand-written files, restored to the baked one afterwards.
class RenderAssetsTest : public ::testing::Test {
protected:
    // Clears leftovers of an earlier test first. The materials folder is made here because opening
    // an output stream does not create directories.
    void SetUp() override {
        saved_ = Assets::Root();
        root_ = fs::path(eng::testing_support::ProcessTempDir()) / "sorvo_render_assets";
        fs::remove_all(root_);
        fs::create_directories(root_ / "materials");
        Assets::SetRoot(root_.string());
    }
    // Decoding is switched back on here because the sprite test turns it off, and this runs even
    // when an ASSERT ends that test early.
    void TearDown() override {
        Assets::SetRoot(saved_);
        RenderAssets::SetDecodePixels(true);
        fs::remove_all(root_);
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next load.
    void Write(const std::string& ref, const std::string& text) {
        std::ofstream(root_ / ref, std::ios::binary) << text;
    }
    // Expects the load to fail and returns its message for the caller to search.
    std::string Error(const std::string& ref) {
        std::string error;
        EXPECT_EQ(Assets::Load<Material>(ref, &error), nullptr) << ref;
        return error;
    }

    fs::path root_;
    std::string saved_;
};

TEST_F(RenderAssetsTest, MaterialsNameABuiltInShaderAndSetItsFloats) {
    Write("materials/blur.json", R"({ "shader": "blur", "floats": { "_Size": 2.5 } })");
    auto m = Assets::Load<Material>("materials/blur.json");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader(), "blur");
    // 2.5 is exact in binary floating point, so plain equality is enough.
    EXPECT_EQ(m->GetFloat("_Size"), 2.5f);
    EXPECT_EQ(Assets::Load<Material>("materials/blur.json"), m);  // one shared instance

    // Each text breaks one rule: an unknown shader, no shader, a float given as a string, an
    // unknown key, and JSON that is cut short.
    struct Case {
        const char* file;
        const char* text;
        const char* mentions;
    } cases[] = {
        {"materials/a.json", R"({ "shader": "glow" })",
         "'glow' is not a built-in shader (sprite, fade, blur, sdf_text)"},
        {"materials/b.json", R"({ "floats": {} })", "\"shader\""},
        {"materials/c.json", R"({ "shader": "fade", "floats": { "_FadeEnable": "on" } })",
         "_FadeEnable"},
        {"materials/d.json", R"({ "shader": "fade", "colour": 1 })", "\"colour\": unknown key"},
        {"materials/e.json", R"({ "shader": )", "syntax error"},
    };
    // A message has to name the file as well as the problem, so that an author can find the
    // mistake among many assets.
    for (const Case& c : cases) {
        Write(c.file, c.text);
        std::string error = Error(c.file);
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
    EXPECT_NE(Error("materials/missing.json").find("missing.json"), std::string::npos);
}

TEST_F(RenderAssetsTest, SpritesComeFromTheIndexWithTexturesSizedFromTheirHeader) {
    // A 4x2 PNG, written through the platform's writer and read back by the texture loader.
    Write("sprites.json", R"({
        "textures": { "atlases/a.png": { "width": 4, "height": 2 } },
        "sprites": { "dot": { "texture": "atlases/a.png", "rect": [1, 0, 2, 2], "pivot": [0.5, 0],
                              "pixelsPerUnit": 2, "border": [0, 0, 0, 0] },
                     "broken": { "texture": "atlases/missing.png", "rect": [0, 0, 1, 1], "pivot": [0, 0],
                                 "pixelsPerUnit": 1 } } })");
    fs::create_directories(root_ / "atlases");
    // The smallest valid PNG header is enough when pixels are not decoded.
    const unsigned char header[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13,
                                      'I',  'H', 'D', 'R', 0,    0,    0,    4,    0, 0, 0, 2};
    // Width and height are the last two big-endian 32-bit numbers of the header, 4 and 2, matching
    // the index above.
    std::ofstream(root_ / "atlases/a.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(header), sizeof header);
    // Must come before the first load: the file ends after its size fields and has no image data
    // to decode.
    RenderAssets::SetDecodePixels(false);

    auto dot = Assets::Load<Sprite>("dot");
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->texture->width(), 4);
    EXPECT_FALSE(dot->texture->hasPixels());
    // The rect starts at x 1 and is 2 wide in a 4 pixel texture, so u runs from 1/4 to 3/4. Its
    // full height of 2 takes v to 1.
    EXPECT_FLOAT_EQ(dot->uvMin.x, 0.25f);
    EXPECT_FLOAT_EQ(dot->uvMax.x, 0.75f);
    EXPECT_FLOAT_EQ(dot->uvMax.y, 1.0f);
    // 2 pixels at 2 pixels per unit make 1 unit. The pivot's y of 0 puts the lower edge at local
    // 0.
    EXPECT_FLOAT_EQ(dot->worldSize().x, 1.0f);
    EXPECT_FLOAT_EQ(dot->localMin().y, 0.0f);
    EXPECT_EQ(Assets::Load<Sprite>("dot")->texture, dot->texture);

    std::string error;
    EXPECT_FALSE(Assets::Load<Sprite>("nothing", &error));
    EXPECT_NE(error.find("no sprite 'nothing'"), std::string::npos) << error;
    // This sprite is in the index but its texture file does not exist, so the error has to name
    // the texture.
    EXPECT_FALSE(Assets::Load<Sprite>("broken", &error));
    EXPECT_NE(error.find("missing.png"), std::string::npos) << error;
}

TEST(BakedContentTest, TheBakedSpritesAndFontsLoad) {
    RenderAssets::SetDecodePixels(false);
    auto cherry = Assets::Load<Sprite>("symbol_cherry");
    ASSERT_TRUE(cherry) << "is the content baked into " << Assets::Root() << "?";
    EXPECT_FLOAT_EQ(cherry->pixelSize.y, 192);
    std::string error;
    auto font = Assets::Load<Font>("fonts/lato_black.json", &error);
    ASSERT_TRUE(font) << error;
    EXPECT_TRUE(font->Find('A'));
    EXPECT_TRUE(font->Find(0xE9));  // Latin-1 is baked
    // Negative kerning moves the V closer to the A.
    EXPECT_LT(font->Kerning('A', 'V'), 0);
    EXPECT_TRUE(Assets::Load<Material>("materials/blur.json"));
    RenderAssets::SetDecodePixels(true);
    // Drops the assets cached while decoding was off, so later loads do not get textures without
    // pixels.
    Assets::ClearCache();
}

}  // namespace
}  // namespace eng
