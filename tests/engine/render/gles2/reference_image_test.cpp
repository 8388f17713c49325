// Renders a small scene offscreen and compares it with a reviewed reference picture. llvmpipe is
// deterministic, but another Mesa may round edges differently, so small differences pass.
// To replace a reference after a deliberate change: SORVO_UPDATE_REFERENCES=1, run, then review the
// new tests/data/*.png by eye before keeping it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/content/content_loader.h"
#include "engine/core/world.h"
#include "engine/platform/sdl/sdl_video.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/image_io.h"
#include "engine/render/sprite_renderer.h"
#include "engine/services/random.h"
#include "tests/engine/render/gles2/offscreen_fixture.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

constexpr int kWidth = 480, kHeight = 270;

struct Difference {
    double mean = 0;    // mean of each pixel's largest channel difference
    double over16 = 0;  // fraction of pixels off by more than 16 in some channel
};

Difference Compare(const Bitmap& a, const Bitmap& b) {
    Difference d;
    size_t n = static_cast<size_t>(a.width) * static_cast<size_t>(a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            int c = testing::ChannelDistance(a.Pixel(x, y), b.Pixel(x, y));
            d.mean += c;
            if (c > 16) d.over16 += 1;
        }
    d.mean /= static_cast<double>(n);
    d.over16 /= static_cast<double>(n);
    return d;
}

// The scene at frame `frames` (1/60 s each), drawn only at the last one.
Bitmap RenderScene(Video& video, const std::string& file, int frames) {
    Random::Seed(1);
    Screen::SetSize(video.pixelWidth(), video.pixelHeight());
    World world;
    ContentLoader::LoadInto(world, file);
    // Runtime material and block changes, as the game makes them.
    auto* blurred = world.Find("Blurred")->GetComponent<SpriteRenderer>();
    blurred->material->SetFloat("_Size", 3);
    MaterialPropertyBlock flashing;
    flashing.SetFloat("_FadeEnable", 1);
    world.Find("Dots/Fading")->GetComponent<SpriteRenderer>()->SetPropertyBlock(flashing);

    FrameRenderer& f = FrameRenderer::Of(world);
    for (int i = 1; i < frames; ++i) world.Step(1.0f / 60.0f);
    f.SetOutput(&video.renderer());
    world.Step(1.0f / 60.0f);
    Bitmap out;
    EXPECT_TRUE(video.renderer().ReadPixels(out));
    blurred->material->SetFloat("_Size", 0);  // the material asset is shared with later tests
    Random::Seed(0);
    return out;
}

TEST(ReferenceImageTest, BasicSceneMatchesItsReviewedPicture) {
    VideoOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    std::string error;
    auto video = CreateSdlVideo(options, &error);
    if (!video) GTEST_SKIP() << "no offscreen GL context: " << error;

    const std::string data = std::string(SORVO_SOURCE_DIR) + "/tests/data/";
    // Frame 20: the particles have flown out and the fading dot is near its dimmest.
    Bitmap actual = RenderScene(*video, data + "render_basic.json", 20);
    ASSERT_EQ(actual.width, kWidth);
    ASSERT_EQ(actual.height, kHeight);
    std::string actualPath = eng::testing_support::ProcessTempDir() + "/render_basic_actual.png";
    ASSERT_TRUE(SavePng(actualPath, actual, &error)) << error;

    const std::string referencePath = data + "render_basic.png";
    const char* update = std::getenv("SORVO_UPDATE_REFERENCES");
    if (update && *update == '1') {
        ASSERT_TRUE(SavePng(referencePath, actual, &error)) << error;
        GTEST_FAIL() << "wrote " << referencePath
                     << ": review it, then run again without SORVO_UPDATE_REFERENCES";
    }
    Bitmap reference;
    ASSERT_TRUE(LoadImageFile(referencePath, reference, &error)) << error;
    ASSERT_EQ(reference.width, actual.width);
    ASSERT_EQ(reference.height, actual.height);
    Difference d = Compare(actual, reference);
    EXPECT_LE(d.mean, 1.5) << "this run's picture: " << actualPath;
    EXPECT_LE(d.over16, 0.01) << "this run's picture: " << actualPath;
}

}  // namespace
}  // namespace eng
