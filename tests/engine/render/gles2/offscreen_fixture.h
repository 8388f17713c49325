#pragma once
// A GLES2 context without any display (SDL's offscreen driver); tests skip only when none can be
// made.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/sdl/sdl_video.h"
#include "engine/render/bitmap.h"

namespace eng::testing {

class OffscreenTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 64;
    static constexpr int kHeight = 64;

    // One context for the whole suite: making one and compiling the shaders is the slow part.
    static void SetUpTestSuite() {
        VideoOptions options;
        options.offscreen = true;
        options.width = kWidth;
        options.height = kHeight;
        video_ = CreateSdlVideo(options, &error_).release();
    }
    static void TearDownTestSuite() {
        delete video_;
        video_ = nullptr;
    }
    void SetUp() override {
        if (!video_) GTEST_SKIP() << "no offscreen GL context: " << error_;
        video = video_;
    }

    Bitmap Render(const DrawList& list, Color clear = Color::Black(), double time = 0) {
        RenderParams p;
        p.width = video->pixelWidth();
        p.height = video->pixelHeight();
        p.clearColor = clear;
        p.time = time;
        video->renderer().Render(list, p);
        Bitmap out;
        EXPECT_TRUE(video->renderer().ReadPixels(out));
        return out;
    }

    Video* video = nullptr;

private:
    static inline Video* video_ = nullptr;
    static inline std::string error_;
};

// The largest difference of any channel between two pixels.
inline int ChannelDistance(const uint8_t* a, const uint8_t* b) {
    int d = 0;
    for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(int(a[c]) - int(b[c])));
    return d;
}

}  // namespace eng::testing
