// Screenshot mode: steps a scene at a fixed 1/60 s per frame without any display and writes the
// last frame as a PNG. Only that frame is drawn; the ones before it build their draw lists as
// usual.
#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/app_options.h"
#include "app/scripted_input.h"
#include "app/startup.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/input/input_queue.h"
#include "engine/platform/video.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/image_io.h"
#include "engine/ui/rect_transform.h"
#include "game/core/slot_controller.h"
#include "game/core/spin_log.h"
#include "game/input/touch_layout.h"
#include "game/player/slot_player.h"
#include "game/screens/start_button_behavior.h"

namespace app {

namespace {

// A tap on the spin button's centre, as the player's finger would make it.
bool PressSpinButton(eng::World& world) {
    auto* button = world.FindObjectOfType<Sorvo::StartButtonBehavior>();
    auto* rect = button ? button->gameObject().GetComponent<eng::RectTransform>() : nullptr;
    if (!rect) return false;
    eng::Vec3 corners[4];
    rect->GetWorldCorners(corners);
    eng::PlatformEvent e;
    e.x = (corners[0].x + corners[2].x) * 0.5f;
    e.y = (corners[0].y + corners[2].y) * 0.5f;
    e.type = eng::PlatformEventType::PointerDown;
    eng::InputQueue::Of(world).Push(e);
    e.type = eng::PlatformEventType::PointerUp;
    eng::InputQueue::Of(world).Push(e);
    return true;
}

}  // namespace

int RunScreenshot(const AppOptions& commandLine) {
    AppOptions options = commandLine;
    std::optional<eng::InputPlayer> input;
    if (!LoadScriptedInput(options, input)) return 1;
    Session session;
    // The same seed gives the same picture: a fresh balance, unless a data folder is named.
    if (!StartSession(options, session, nullptr, !options.dataDir.empty())) return 1;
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
        if (!FeedScriptedInput(input, world)) return 1;
        world.Step(1.0f / 60.0f);
        // After the first frame every controller has started.
        if (i == 1 && options.pressSpin && !PressSpinButton(world)) {
            std::fprintf(stderr, "sorvo: --spin: scene %s has no spin button\n", scene.c_str());
            return 1;
        }
        if (i == 1 && !options.show.empty() && !ShowForScreenshot(options.show, &error)) {
            std::fprintf(stderr, "sorvo: --show %s: %s\n", options.show.c_str(), error.c_str());
            return 1;
        }
    }
    frames.SetOutput(&video->renderer());
    if (count > 0) {
        if (!FeedScriptedInput(input, world)) return 1;
        world.Step(1.0f / 60.0f);
    } else {
        frames.RenderFrame();
    }

    eng::Bitmap pixels;
    if (!video->renderer().ReadPixels(pixels)) {
        std::fprintf(stderr, "sorvo: cannot read the rendered frame back\n");
        return 1;
    }
    if (!eng::SavePng(options.screenshotFile, pixels, &error)) {
        std::fprintf(stderr, "sorvo: %s\n", error.c_str());
        return 1;
    }
    if (!options.layoutFile.empty()) {
        std::ofstream out(options.layoutFile, std::ios::binary | std::ios::trunc);
        out << Sorvo::TouchControlsJson(Sorvo::CollectTouchControls(world), pixels.width,
                                        pixels.height);
        if (!out.flush()) {
            std::fprintf(stderr, "sorvo: --layout: cannot write %s\n", options.layoutFile.c_str());
            return 1;
        }
    }
    eng::RenderStats stats = frames.lastStats();
    std::printf("wrote %s: scene %s, frame %d, %dx%d, %d items in %d draw calls\n",
                options.screenshotFile.c_str(), scene.c_str(), count, pixels.width, pixels.height,
                stats.items, stats.batches);
    // What the pressed spin did, so a seed showing a win can be picked.
    if (const Sorvo::SlotController* sc = Sorvo::SlotController::Instance.Get();
        options.pressSpin && sc && sc->spinCount > 0) {
        const Sorvo::SlotPlayer* player = Sorvo::SlotPlayer::Instance.Get();
        std::printf(
            "%s%s\n",
            Sorvo::SpinLogLine(sc->LastSpin(), sc->slotIcons, player ? player->coins : 0).c_str(),
            sc->slotsRunned ? " (still running)" : "");
    }
    return 0;
}

}  // namespace app
