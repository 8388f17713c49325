// Window mode: the game in a resizable window, stepped with real frame times.
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "app/app_options.h"
#include "app/frame_loop.h"
#include "app/scripted_input.h"
#include "app/startup.h"
#include "engine/audio/audio_backend.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/platform/frame_pacer.h"
#include "engine/platform/video.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderer.h"
#include "game/core/machine_watcher.h"

namespace app {

namespace {

// Added to each message about a missing backend, display or window, so the player learns what
// still works.
constexpr const char* kModesWithoutDisplay =
    "These modes need no display:\n"
    "  sorvo --screenshot FILE [--frames N] [--scene NAME]\n"
    "  sorvo --headless --spins N --machine NAME [--seed S]\n";

}  // namespace

int RunWindow(const AppOptions& options) {
    if (!eng::FindVideoBackend()) {
        std::fprintf(stderr,
                     "sorvo: this build has no window (it was built for the headless "
                     "platform).\n%s",
                     kModesWithoutDisplay);
        return 1;
    }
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
    std::unique_ptr<eng::Video> video = eng::CreateVideo(vo, &error);
    if (!video) {
        std::fprintf(stderr, "sorvo: cannot open a window: %s\n%s", error.c_str(),
                     kModesWithoutDisplay);
        return 1;
    }
    eng::Screen::SetSize(video->pixelWidth(), video->pixelHeight());

    eng::StartAudio(eng::AudioBackendKind::Device);
    struct AudioStop {
        ~AudioStop() { eng::StopAudio(); }
    } audioStop;

    eng::World world;
    eng::FrameRenderer& frames = eng::FrameRenderer::Of(world);
    frames.SetOutput(&video->renderer());
    frames.SetSkipUnchangedFrames(true);  // an idle game draws and presents nothing
    if (options.watch) {
        // Survives the scene loads: it follows whichever machine is open.
        eng::GameObject& watcher = world.CreateObject("MachineWatcher");
        watcher.DontDestroyOnLoad();
        auto& watching = watcher.AddComponent<Sorvo::MachineWatcher>();
        // The baked content of this build is watched through the folder it was made from.
        if (options.contentDir.empty()) watching.authoredDir = SORVO_AUTHORED_CONTENT_DIR;
    }
    try {
        eng::SceneManager::LoadScene(world, SceneToOpen(options));
    } catch (const eng::ContentError& e) {
        std::fprintf(stderr, "sorvo: %s\n", e.what());
        return 1;
    }

    // Without vsync (or on a virtual display) nothing else would hold the loop to the display. A
    // recording steps 1/60 s a frame, so it is held to 60 frames a second whatever the display's
    // rate: its game time is then the player's time.
    const bool recording = !options.recordFile.empty();
    eng::FramePacer pacer(recording ? 60.0 : video->refreshRate());
    FrameLoop loop(world, *video, /*escapeQuits=*/true);
    InputRecorder recorder;
    if (recording) {
        if (!recorder.Open(options.recordFile, session.seed, video->pixelWidth(),
                           video->pixelHeight()))
            return 1;
        loop.Record(&recorder);
    }
    const double start = SteadySeconds();
    // --frames N closes the window after N frames (for timing start-up and memory).
    long long framesLeft = options.frames < 0 ? -1 : options.frames;
    for (bool running = framesLeft != 0; running;) {
        if (!loop.Frame()) break;
        const double now = SteadySeconds() - start;
        double sleep = loop.lastFrameDrawn() ? pacer.AfterPresent(now, loop.lastPresentSeconds())
                                             : pacer.AfterSkippedFrame(now);
        if (sleep > 0) std::this_thread::sleep_for(std::chrono::duration<double>(sleep));
        if (framesLeft > 0 && --framesLeft == 0) running = false;
    }
    return recorder.failed() ? 1 : 0;
}

}  // namespace app
