// Headless runs: no display, no sound, a fixed 1/60 s per frame.
#include <cstdio>
#include <optional>

#include "app/app_options.h"
#include "app/scripted_input.h"
#include "app/spin_report.h"
#include "app/startup.h"
#include "engine/content/content_error.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/render_assets.h"

namespace app {

int RunHeadlessSpins(const AppOptions& options);

int RunHeadless(const AppOptions& commandLine) {
    AppOptions options = commandLine;
    std::optional<eng::InputPlayer> input;
    if (!LoadScriptedInput(options, input)) return 1;
    Session session;
    // A run must neither change the player's own balance nor depend on it: the same seed plays the
    // same spins, unless a data folder is named.
    if (!StartSession(options, session, nullptr, !options.dataDir.empty())) return 1;
    eng::RenderAssets::SetDecodePixels(false);  // nothing is drawn: sizes are all that matter
    if (!options.machine.empty()) return RunHeadlessSpins(options);
    // Scripted positions are screen pixels, so the layout needs a screen.
    eng::Screen::SetSize(options.width, options.height);

    eng::World world;
    try {
        eng::SceneManager::LoadScene(world, options.scene);
    } catch (const eng::ContentError& e) {
        std::fprintf(stderr, "sorvo: %s\n", e.what());
        return 1;
    }
    SpinReport spins(world);
    int frames = options.frames < 0 ? 60 : options.frames;
    for (int i = 0; i < frames; ++i) {
        if (!FeedScriptedInput(input, world)) return 1;
        world.Step(1.0f / 60.0f);
    }
    std::printf("scene %s: %d frames, %.3f s, %zu objects\n", options.scene.c_str(), frames,
                world.time(), world.objectCount());
    spins.PrintSummary();
    return 0;
}

}  // namespace app
