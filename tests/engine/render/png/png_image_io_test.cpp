// The desktop image codec: the quick path decodes the baked atlases exactly as libpng does,
// damaged files fail with the file named, and other kinds of PNG still load through libpng.
// Baked atlases come with smaller copies that load through it.
#include <gtest/gtest.h>
#include <png.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/content/assets.h"
#include "engine/render/image_io.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

// Decodes in libpng's two steps: the first call reads the header and fills in the size, which sets
// the bitmap's dimensions, and the second writes the pixels. The checks are EXPECT because ASSERT
// cannot be used in a function that returns a value.
Bitmap DecodeWithLibpng(const std::string& path) {
    png_image image{};
    // libpng refuses the struct unless the version is set before the first call.
    image.version = PNG_IMAGE_VERSION;
    EXPECT_TRUE(png_image_begin_read_from_file(&image, path.c_str())) << path;
    // Set after the header is read, since that call stores the file's own format here; the second
    // call then converts to four bytes a pixel.
    image.format = PNG_FORMAT_RGBA;
    Bitmap out(static_cast<int>(image.width), static_cast<int>(image.height));
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) << path;
    return out;
}

TEST(PngImageIoTest, BakedAtlasesDecodeExactlyAsLibpngDoes) {
    int checked = 0;
    for (const char* folder : {"atlases", "fonts"})
        for (const auto& entry : fs::directory_iterator(fs::path(SORVO_CONTENT_DIR) / folder)) {
            if (entry.path().extension() != ".png") continue;
            const std::string path = entry.path().string();
            Bitmap ours;
            std::string error;
            ASSERT_TRUE(LoadImageFile(path, ours, &error)) << error;
            Bitmap reference = DecodeWithLibpng(path);
            EXPECT_EQ(ours.width, reference.width) << path;
            EXPECT_EQ(ours.height, reference.height) << path;
            // PNG is lossless, so the bytes must be equal, with no tolerance.
            EXPECT_TRUE(ours.rgba == reference.rgba) << path;
            ++checked;
        }
    // With no PNG in the folders the loop would compare nothing and pass, so at least four must
    // have been checked.
    EXPECT_GT(checked, 3) << "is the content baked into " << SORVO_CONTENT_DIR << "?";
}

// The baked index lists every atlas's smaller copies; a small screen's renderer decodes only those.
TEST(PngImageIoTest, BakedAtlasesOfferTheirSmallerCopies) {
    const std::string saved = Assets::Root();
    Assets::SetRoot(SORVO_CONTENT_DIR);
    auto panel = Assets::Load<Sprite>("panel");
    ASSERT_TRUE(panel);
    const Texture& ui = *panel->texture;
    ASSERT_TRUE(ui.hasVariants()) << ui.name();
    float held = 0;
    // held is the fraction of the full width that the chosen copy keeps: 150 of 200 would give
    // 0.75, enough for two thirds. The full picture would also pass that check with 1.0, so the
    // width must be smaller too.
    const Bitmap* pixels = ui.PixelsFor(2.0f / 3, &held);
    ASSERT_TRUE(pixels);
    EXPECT_FLOAT_EQ(held, static_cast<float>(pixels->width) / static_cast<float>(ui.width()));
    EXPECT_GE(held, 2.0f / 3);
    EXPECT_LT(pixels->width, ui.width());
    Assets::ClearCache();
    Assets::SetRoot(saved);
}

TEST(PngImageIoTest, DamagedFilesFailNamingTheFileAndOtherKindsLoadThroughLibpng) {
    testing_support::TempDir dir;
    const std::string atlas = std::string(SORVO_CONTENT_DIR) + "/atlases/ui_0.png";
    std::ifstream in(atlas, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    // An unreadable atlas gives an empty string; stopping here keeps the indexing below in range.
    // Half of over 200 bytes also leaves the 33 bytes of signature and header chunk whole in the
    // first two cases.
    ASSERT_GT(bytes.size(), 200u);
    struct Case {
        const char* what;
        std::string content;
    } cases[] = {
        {"cut short", bytes.substr(0, bytes.size() / 2)},
        {"a changed byte",
         [&] {
             std::string b = bytes;
             // Flipping one bit always changes the byte but keeps the length, so the size cannot
             // give the damage away.
             b[b.size() / 2] = static_cast<char>(b[b.size() / 2] ^ 0x40);
             return b;
         }()},
        {"not a PNG", "GIF89a and then some more bytes to read"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("broken.png");
        // The temporary stream closes at the end of this statement, so the bytes are written
        // before the load.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.content;
        Bitmap out;
        std::string error;
        EXPECT_FALSE(LoadImageFile(path, out, &error)) << c.what;
        EXPECT_NE(error.find(path), std::string::npos) << c.what << ": " << error;
    }

    // 8-bit RGB, which the quick path leaves to libpng: opaque pixels come back.
    const std::string rgbPath = dir.File("rgb.png");
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = 2;
    image.height = 1;
    image.format = PNG_FORMAT_RGB;
    const unsigned char rgb[6] = {255, 0, 0, 0, 0, 255};
    // A row stride of 0 means tightly packed rows: 2 pixels of 3 bytes fill the array.
    ASSERT_TRUE(png_image_write_to_file(&image, rgbPath.c_str(), 0, rgb, 0, nullptr));
    Bitmap out;
    std::string error;
    ASSERT_TRUE(LoadImageFile(rgbPath, out, &error)) << error;
    ASSERT_EQ(out.width, 2);
    EXPECT_EQ(out.Pixel(0, 0)[0], 255);
    EXPECT_EQ(out.Pixel(1, 0)[2], 255);
    // The file stores no alpha, so the loader has to supply 255.
    EXPECT_EQ(out.Pixel(1, 0)[3], 255);
}

}  // namespace
}  // namespace eng
