// Window mode: the game in a resizable window, stepped with real frame times.
#include <cstdio>
#include <memory>
#include <string>

#include "app/app_options.h"
#include "app/frame_loop.h"
#include "app/startup.h"
#include "engine/audio/audio_backend.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/core/camera.h"
#include "engine/core/world.h"
#include "engine/platform/sdl/sdl_video.h"
#include "engine/render/frame_renderer.h"

namespace app {

namespace {

constexpr const char* kModesWithoutDisplay =
    "These modes need no display:\n"
    "  sorvo --screenshot FILE [--frames N] [--scene NAME]\n"
    "  sorvo --headless --spins N --machine NAME [--seed S]\n";

}  // namespace

int RunWindow(const AppOptions& options) {
    if (!eng::HasDisplay()) {
        std::fprintf(stderr, "sorvo: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n%s",
                     kModesWithoutDisplay);
        return 1;
    }
    Session session;
    if (!StartSession(options, session)) return 1;

    eng::VideoOptions vo;
    vo.width = options.width;
    vo.height = options.height;
    std::string error;
    std::unique_ptr<eng::Video> video = eng::CreateSdlVideo(vo, &error);
    if (!video) {
        std::fprintf(stderr, "sorvo: cannot open a window: %s\n%s", error.c_str(),
                     kModesWithoutDisplay);
        return 1;
    }
    eng::Screen::SetSize(video->pixelWidth(), video->pixelHeight());

    eng::StartAudio(eng::AudioBackendKind::OpenAl);
    struct AudioStop {
        ~AudioStop() { eng::StopAudio(); }
    } audioStop;

    eng::World world;
    eng::FrameRenderer::Of(world).SetOutput(&video->renderer());
    try {
        eng::SceneManager::LoadScene(world, SceneToOpen(options));
    } catch (const eng::ContentError& e) {
        std::fprintf(stderr, "sorvo: %s\n", e.what());
        return 1;
    }

    FrameLoop loop(world, *video, /*escapeQuits=*/true);
    while (loop.Frame()) {
    }
    return 0;
}

}  // namespace app
