// The baker: rectangle packing, atlas pages with padding and extruded edges, the art manifest and
// the distance-field font, each checked on small made-up inputs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"
#include "tools/bake/atlas.h"
#include "tools/bake/font.h"
#include "tools/bake/skyline_packer.h"
#include "tools/bake/sprites.h"

namespace bake {
namespace {

namespace fs = std::filesystem;

// Tests the baking tools from the smallest part up to whole bakes. The packer, atlas and wildcard
// tests work in memory, on bitmaps whose pixels record their own column and row, so a pixel read
// from a page tells where it came from. The sprite tests go through the disk: the fixture writes
// SVG files and a manifest, runs the bake, and the test reads back sprites.json and the images it
// names. The font test does the same with an installed font. The disk tests use subfolders of one
// per-process folder and clear them first, so results of an earlier test cannot leak in.
struct Box {
    int x, y, w, h;
};
// Boxes cover half-open ranges, so the strict comparisons let neighbours touch: a box at x 0 with
// width 10 and one at x 10 do not overlap, as 10 < 10 is false.
bool Overlap(const Box& a, const Box& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(SkylinePackerTest, PlacesRectanglesInsideTheAreaWithoutOverlap) {
    SkylinePacker packer(256, 256);
    // A fixed seed gives the same sizes on each run, so a failure can be repeated.
    std::mt19937 gen(5);
    std::uniform_int_distribution<int> size(4, 40);
    std::vector<Box> placed;
    for (int i = 0; i < 200; ++i) {
        Box b{0, 0, size(gen), size(gen)};
        // A refusal is no failure here: the area fills up long before 200 boxes, and a smaller one
        // may still fit later.
        if (!packer.Insert(b.w, b.h, b.x, b.y)) continue;
        EXPECT_GE(b.x, 0);
        EXPECT_GE(b.y, 0);
        EXPECT_LE(b.x + b.w, 256);
        EXPECT_LE(b.y + b.h, 256);
        for (const Box& o : placed) ASSERT_FALSE(Overlap(b, o)) << i;
        placed.push_back(b);
    }
    // The bound is modest: even forty boxes of the largest size, 40x40, cover 64000 of the 65536
    // pixels. It also keeps the loop from passing with nothing placed.
    EXPECT_GT(placed.size(), 40u);  // a 256x256 area holds many of these
    int x, y;
    // Each call gets an empty packer, so the refusal can only come from the size: one pixel too
    // wide, then a width of zero.
    EXPECT_FALSE(SkylinePacker(64, 64).Insert(65, 1, x, y));
    EXPECT_FALSE(SkylinePacker(64, 64).Insert(0, 5, x, y));
}

// Red names the image, green the column and blue the row. Alpha is 255 throughout, so an alpha of
// 0 on a page means no image was drawn there. Coordinates wrap past 255, so images must stay
// within 256 pixels a side for them to be unique.
Bitmap Solid(int w, int h, uint8_t r) {
    Bitmap b(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = b.Pixel(x, y);
            p[0] = r;
            p[1] = static_cast<uint8_t>(x);  // tells the columns apart
            p[2] = static_cast<uint8_t>(y);
            p[3] = 255;
        }
    return b;
}

TEST(AtlasTest, PadsEntriesApartAndRepeatsTheirEdgesOutwards) {
    // The last field is how far the edges are repeated outwards: two pixels for "a", none for "b".
    std::vector<AtlasEntry> entries = {{"a", Solid(10, 6, 100), 2}, {"b", Solid(8, 8, 200), 0}};
    std::vector<Placement> at;
    // The 2048 is a limit and not the page size, as the 64 pixel page below shows; the 3 is the
    // padding.
    std::vector<Bitmap> pages = PackAtlas(entries, 2048, 3, at);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].width, 64);  // the smallest power-of-two page
    EXPECT_EQ(pages[0].height, 64);
    const Bitmap& p = pages[0];
    // Each image sits where its placement says.
    for (size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(p.Pixel(at[i].x + 3, at[i].y + 2)[1], 3) << entries[i].name;
    // "a" repeats its left column and top row two pixels out, then the padding stays empty.
    const uint8_t* left = p.Pixel(at[0].x - 2, at[0].y + 4);
    // Red 100 shows the pixel belongs to "a", green 0 that it copies the first column, and blue 4
    // that a sideways repeat keeps its own row.
    EXPECT_EQ(left[0], 100);
    EXPECT_EQ(left[1], 0);
    EXPECT_EQ(left[2], 4);
    EXPECT_EQ(p.Pixel(at[0].x - 1, at[0].y - 2)[2], 0);
    EXPECT_EQ(p.Pixel(at[0].x - 3, at[0].y)[3], 0);
    EXPECT_EQ(p.Pixel(at[1].x - 1, at[1].y)[3], 0);  // no extrusion for "b"
}

TEST(AtlasTest, SpillsToMorePagesAndRefusesWhatNeverFits) {
    std::vector<AtlasEntry> entries;
    // With 2 pixels of padding each entry takes 62. Two make 124 and fit across 128, three would
    // need 186, so a page holds two by two and the fifth entry spills.
    for (int i = 0; i < 5; ++i) entries.push_back({"e" + std::to_string(i), Solid(60, 60, 1), 0});
    std::vector<Placement> at;
    std::vector<Bitmap> pages = PackAtlas(entries, 128, 2, at);
    EXPECT_EQ(pages.size(), 2u);  // four 62x62 slots per 128 page
    // Pages count from 0, so with two pages the sum of the page numbers is the number of entries
    // on the second.
    int onSecond = 0;
    for (const Placement& pl : at) onSecond += pl.page;
    EXPECT_EQ(onSecond, 1);
    // At 200 pixels wide this exceeds even an empty 128 page, so opening another page cannot help
    // and the packer has to throw.
    std::vector<AtlasEntry> huge = {{"huge", Solid(200, 10, 1), 0}};
    EXPECT_THROW(PackAtlas(huge, 128, 2, at), std::runtime_error);
}

TEST(WildcardTest, MatchesStarsAndQuestionMarks) {
    // A star may match nothing, a question mark takes exactly one character, and the pattern must
    // cover the whole name, which is why "panel" refuses "panel_big".
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {{"symbol_*", "symbol_cherry", true},
                 {"symbol_*", "symbol_", true},
                 {"symbol_*", "bg_lobby", false},
                 {"*_light", "symbol_bar_light", true},
                 {"*", "", true},
                 {"a?c", "abc", true},
                 {"a?c", "ac", false},
                 {"*a*b", "xxaxxb", true},
                 {"panel", "panel_big", false}};
    for (const Case& c : cases)
        EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// A folder of art with a manifest, baked into another folder.
class BakeSpritesTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::path(eng::testing_support::ProcessTempDir()) / "sorvo_bake_sprites";
        fs::remove_all(root);
        fs::create_directories(root / "art");
        Svg("dot", 20, 10);
        Svg("bg_sky", 40, 20);
    }
    void TearDown() override { fs::remove_all(root); }
    // The viewBox equals the size, so one SVG unit is one pixel at scale 1. The rectangle fills
    // the image with solid red, which the tests for JPEG and the "opaque" flag depend on. The
    // temporary stream closes at the end of the statement, so the file is complete before a bake
    // reads it.
    void Svg(const std::string& name, int w, int h) {
        std::ofstream(root / "art" / (name + ".svg"))
            << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
            << "\" viewBox=\"0 0 " << w << " " << h << "\"><rect x=\"0\" y=\"0\" width=\"" << w
            << "\" height=\"" << h << "\" fill=\"#ff0000\"/></svg>";
    }
    void Manifest(const std::string& text) { std::ofstream(root / "art" / "atlas.json") << text; }
    // Returns an empty string on success and the exception's text on failure, so ASSERT_EQ(Bake(),
    // "") prints the reason. With the default quality of 0, opaque textures stay PNG.
    std::string Bake(int opaqueJpegQuality = 0) {
        try {
            BakeSprites((root / "art" / "atlas.json").string(), (root / "art").string(),
                        (root / "out").string(), opaqueJpegQuality);
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    }
    fs::path root;
};

TEST_F(BakeSpritesTest, RasterisesAtTheGroupsSizesAndIndexesEverySprite) {
    // "bg_sky" matches both patterns and must follow the first group, so the order of the groups
    // matters and the catch-all stands last.
    Manifest(R"({ "pixelsPerUnit": 10, "groups": [
        { "match": "bg_*", "ownTexture": true, "scale": 0.5 },
        { "match": "*", "atlas": "ui", "height": 30, "pivot": [0, 1], "border": [2, 0, 2, 0] } ] })");
    ASSERT_EQ(Bake(), "");
    nlohmann::json index = nlohmann::json::parse(std::ifstream(root / "out" / "sprites.json"));
    const auto& dot = index["sprites"]["dot"];
    EXPECT_EQ(dot["texture"], "atlases/ui_0.png");
    EXPECT_EQ(dot["rect"][2], 60);  // height 30, the aspect kept
    EXPECT_EQ(dot["rect"][3], 30);
    EXPECT_EQ(dot["pivot"][1], 1.0);
    EXPECT_EQ(dot["border"][0], 6);  // 2 SVG units at 3 pixels each
    EXPECT_EQ(dot["pixelsPerUnit"], 10.0);
    const auto& sky = index["sprites"]["bg_sky"];
    EXPECT_EQ(sky["texture"], "atlases/bg_sky.png");
    // Half of 40x20, starting at the corner: a texture of its own has no padding around the
    // sprite.
    EXPECT_EQ(sky["rect"], nlohmann::json::array({0, 0, 20, 10}));
    EXPECT_EQ(index["textures"]["atlases/bg_sky.png"]["width"], 20);
    EXPECT_TRUE(fs::exists(root / "out" / "atlases" / "ui_0.png"));
}

// The browser build's option: opaque own textures become JPEG, anything with transparency stays
// PNG.
TEST_F(BakeSpritesTest, OpaqueOwnTexturesBecomeJpegOnRequest) {
    // Written by hand because Svg() paints solid colour. It falls in the same group as "bg_sky",
    // so only its half transparency can account for the different format.
    std::ofstream(root / "art" / "bg_glass.svg")
        << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\"><rect "
           "width=\"40\" "
           "height=\"20\" fill=\"#00ff00\" fill-opacity=\"0.5\"/></svg>";
    Manifest(R"({ "groups": [ { "match": "bg_*", "ownTexture": true },
                              { "match": "*", "atlas": "ui" } ] })");
    ASSERT_EQ(Bake(85), "");
    nlohmann::json index = nlohmann::json::parse(std::ifstream(root / "out" / "sprites.json"));
    EXPECT_EQ(index["sprites"]["bg_sky"]["texture"], "atlases/bg_sky.jpg");
    EXPECT_EQ(index["sprites"]["bg_glass"]["texture"], "atlases/bg_glass.png");
    EXPECT_EQ(index["sprites"]["dot"]["texture"], "atlases/ui_0.png");  // atlases keep alpha
    EXPECT_EQ(index["textures"]["atlases/bg_sky.jpg"]["width"], 40);
    // Reads the first two bytes, since a PNG saved under a .jpg name would pass the checks on the
    // index.
    std::ifstream jpeg(root / "out" / "atlases" / "bg_sky.jpg", std::ios::binary);
    unsigned char magic[2] = {};
    jpeg.read(reinterpret_cast<char*>(magic), 2);
    EXPECT_TRUE(magic[0] == 0xFF && magic[1] == 0xD8) << "not a JPEG file";
    // Baking again without the option leaves no stale JPEG behind.
    ASSERT_EQ(Bake(), "");
    EXPECT_FALSE(fs::exists(root / "out" / "atlases" / "bg_sky.jpg"));
    EXPECT_TRUE(fs::exists(root / "out" / "atlases" / "bg_sky.png"));
}

// Textures drawn near their size get smaller copies for small screens and pages cut to what they
// hold; mipmapped ones keep power-of-two pages and no copies.
TEST_F(BakeSpritesTest, WritesSmallerCopiesAndCutsPagesUnlessMipmapped) {
    Svg("symbol_a", 30, 30);
    Manifest(R"({ "artResolution": [1920, 1080], "detailTiers": [0.75, 0.5], "groups": [
        { "match": "bg_*", "ownTexture": true },
        { "match": "symbol_*", "atlas": "symbols", "mipmaps": true },
        { "match": "*", "atlas": "ui" } ] })");
    ASSERT_EQ(Bake(), "");
    nlohmann::json index = nlohmann::json::parse(std::ifstream(root / "out" / "sprites.json"));
    EXPECT_EQ(index["artResolution"], nlohmann::json::array({1920, 1080}));
    const auto& ui = index["textures"]["atlases/ui_0.png"];
    EXPECT_EQ(ui["width"], 28);  // the 20 x 10 dot with its padding and extrusion, in fours
    EXPECT_EQ(ui["height"], 16);
    EXPECT_FALSE(ui.contains("mipmaps"));
    ASSERT_EQ(ui["variants"].size(), 2u);
    // The suffix is the detail tier as a percentage, 0.75 giving @75, and the copies are listed in
    // the manifest's order.
    EXPECT_EQ(ui["variants"][0]["file"], "atlases/ui_0@75.png");
    EXPECT_EQ(ui["variants"][1]["detail"], 0.5);
    EXPECT_TRUE(fs::exists(root / "out" / "atlases" / "ui_0@50.png"));
    EXPECT_EQ(index["textures"]["atlases/bg_sky.png"]["variants"][0]["file"],
              "atlases/bg_sky@75.png");
    EXPECT_EQ(index["textures"]["atlases/bg_sky.png"]["opaque"], true);  // the red rectangle
    // The key is left out and not written as false, so readers must treat a missing one as not
    // opaque.
    EXPECT_FALSE(ui.contains("opaque"));  // padding between sprites is transparent
    const auto& symbols = index["textures"]["atlases/symbols_0.png"];
    EXPECT_EQ(symbols["mipmaps"], true);
    EXPECT_EQ(symbols["width"], 64);  // power-of-two
    EXPECT_FALSE(symbols.contains("variants"));
    EXPECT_FALSE(fs::exists(root / "out" / "atlases" / "symbols_0@75.png"));

    // The browser build's option: no copies, and none left from the bake before.
    BakeSprites((root / "art" / "atlas.json").string(), (root / "art").string(),
                (root / "out").string(), 0, /*smallerCopies=*/false);
    // Assigning to index frees the old document, so the references ui and symbols must not be used
    // from here on; the texture is looked up afresh.
    index = nlohmann::json::parse(std::ifstream(root / "out" / "sprites.json"));
    EXPECT_FALSE(index["textures"]["atlases/ui_0.png"].contains("variants"));
    EXPECT_FALSE(fs::exists(root / "out" / "atlases" / "ui_0@75.png"));
}

// Each broken manifest must fail with a message that names both the mistake and the file. An
// accepted one fails the test too, as its empty message contains neither. The cases with no groups
// also leave "dot" unmatched, yet the message still has to mention the bad setting.
TEST_F(BakeSpritesTest, ReportsManifestMistakesByKey) {
    struct Case {
        const char* manifest;
        const char* mentions;
    } cases[] = {
        {R"({ "groups": [ { "match": "bg_*", "ownTexture": true } ] })", "no group matches 'dot'"},
        {R"({ "groups": [ { "match": "*", "atlas": "ui", "hieght": 3 } ] })",
         "groups[0].hieght: unknown key"},
        {R"({ "groups": [ { "match": "*", "atlas": "ui" } ], "sprites": { "dto": { "pivot": [0, 0] } } })",
         "sprites.dto: no SVG file of that name"},
        {R"({ "groups": [ { "match": "*" } ] })", "names its \"atlas\""},
        {R"({ "maxSize": 1000, "groups": [] })", "maxSize"},
        {R"({ "groups": )", "atlas.json"},
        {R"({ "detailTiers": [1.5], "groups": [] })", "detailTiers"},
        {R"({ "artResolution": [1920], "groups": [] })", "artResolution"},
        {R"({ "groups": [ { "match": "*", "atlas": "ui", "mipmaps": 1 } ] })", "mipmaps"},
    };
    for (const Case& c : cases) {
        Manifest(c.manifest);
        std::string error = Bake();
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_NE(error.find("atlas.json"), std::string::npos) << error;
    }
}

TEST(BakeFontTest, WritesTheDistanceFieldAtlasAndItsMetrics) {
    const char* lato = "/usr/share/fonts/truetype/lato/Lato-Bold.ttf";
    // The test needs a real font from the system, so it is skipped and not failed where that is
    // absent.
    if (!fs::exists(lato)) GTEST_SKIP() << "fonts-lato is not installed";
    fs::path out = fs::path(eng::testing_support::ProcessTempDir()) / "sorvo_bake_font";
    fs::remove_all(out);
    BakeFont({lato, "small", 16, 3, out.string()});
    nlohmann::json doc = nlohmann::json::parse(std::ifstream(out / "fonts" / "small.json"));
    EXPECT_EQ(doc["texture"], "fonts/small.png");
    EXPECT_EQ(doc["spread"], 3);
    EXPECT_GT(doc["ascent"].get<float>(), 10);
    EXPECT_LT(doc["descent"].get<float>(), 0);
    // The checks on "A" sit inside the loop and would be passed over silently if the glyph were
    // missing; this flag catches that.
    bool foundA = false;
    for (const auto& g : doc["glyphs"])
        if (g["code"] == 65) {
            foundA = true;
            // The field reaches `spread` pixels past the outline on every side.
            EXPECT_GE(g["rect"][2].get<int>(), 6 + 2 * 3);
            // The spread of 3 moves the left edge of the field 3 pixels before the outline, so an
            // "A" that starts within a pixel of the pen gives -2 or less.
            EXPECT_LE(g["offset"][0].get<int>(), -2);
            EXPECT_GT(g["advance"].get<float>(), 8);
        }
    EXPECT_TRUE(foundA);
    EXPECT_GT(doc["glyphs"].size(), 180u);
    EXPECT_TRUE(fs::exists(out / "fonts" / "small.png"));
    EXPECT_THROW(BakeFont({"/nonexistent.ttf", "x", 16, 3, out.string()}), std::runtime_error);
    fs::remove_all(out);
}

}  // namespace
}  // namespace bake
