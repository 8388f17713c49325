// Screenshot mode: steps a scene at a fixed 1/60 s per frame without any display and writes the
// last frame as a PNG. Only that frame is drawn; the ones before it build their draw lists as
// usual.
#include <cstdio>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/startup.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/image_io.h"
#include "engine/platform/video.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderer.h"

namespace app {

int RunScreenshot(const AppOptions& options) {
    Session session;
    if (!StartSession(options, session)) return 1;
    std::string scene = SceneToOpen(options);
    if (scene.empty()) {
        std::fprintf(stderr, "sorvo: the build list names no scene\n");
        return 1;
    }

    eng::VideoOptions vo;
    vo.offscreen = true;
    vo.width = options.width;
    vo.height = options.height;
    std::string error;
    std::unique_ptr<eng::Video> video = eng::CreateVideo(vo, &error);
    if (!video) {
        std::fprintf(stderr, "sorvo: cannot render offscreen: %s\n", error.c_str());
        return 1;
    }
    eng::Screen::SetSize(video->pixelWidth(), video->pixelHeight());

    eng::World world;
    eng::FrameRenderer& frames = eng::FrameRenderer::Of(world);
    try {
        eng::SceneManager::LoadScene(world, scene);
    } catch (const eng::ContentError& e) {
        std::fprintf(stderr, "sorvo: %s\n", e.what());
        return 1;
    }
    // Frame 0 is the scene as loaded, before any frame ran.
    int count = options.frames < 0 ? 60 : options.frames;
    for (int i = 1; i < count; ++i) {
        world.Step(1.0f / 60.0f);
        // After the first frame every controller has started.
        if (i == 1 && !options.show.empty() && !ShowForScreenshot(options.show, &error)) {
            std::fprintf(stderr, "sorvo: --show %s: %s\n", options.show.c_str(), error.c_str());
            return 1;
        }
    }
    frames.SetOutput(&video->renderer());
    if (count > 0)
        world.Step(1.0f / 60.0f);
    else
        frames.RenderFrame();

    eng::Bitmap pixels;
    if (!video->renderer().ReadPixels(pixels)) {
        std::fprintf(stderr, "sorvo: cannot read the rendered frame back\n");
        return 1;
    }
    if (!eng::SavePng(options.screenshotFile, pixels, &error)) {
        std::fprintf(stderr, "sorvo: %s\n", error.c_str());
        return 1;
    }
    eng::RenderStats stats = frames.lastStats();
    std::printf("wrote %s: scene %s, frame %d, %dx%d, %d items in %d draw calls\n",
                options.screenshotFile.c_str(), scene.c_str(), count, pixels.width, pixels.height,
                stats.items, stats.batches);
    return 0;
}

}  // namespace app
