// Rendering cost of 2,000 sprites: building the frame's draw list on the CPU (target: under 0.5
// ms), and a whole frame drawn through the GLES2 renderer on the offscreen driver (llvmpipe: a
// software rasteriser, so this measures the CPU cost of the fill too).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/content/assets.h"
#include "engine/core/world.h"
#include "engine/platform/video.h"
#include "engine/render/camera.h"
#include "engine/render/frame_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace {

constexpr int kSprites = 2000;

// 2,000 symbols on 40 reel-like columns, every tenth turned about X like a cylinder's tiles, in
// four sorting orders; one atlas, so the whole world batches into a few draw calls.
struct SpriteWorld {
    eng::World world;
    bool ok = false;
    std::string error;

    explicit SpriteWorld(int width, int height) {
        eng::Screen::SetSize(width, height);
        const char* names[] = {"symbol_cherry", "symbol_seven", "symbol_bell", "symbol_wild",
                               "symbol_bar"};
        std::vector<std::shared_ptr<eng::Sprite>> sprites;
        for (const char* n : names) {
            auto s = eng::Assets::Load<eng::Sprite>(n, &error);
            if (!s) return;
            sprites.push_back(s);
        }
        eng::GameObject& cam = world.CreateObject("Camera");
        cam.transform().SetLocalPosition({0, 0, -50});
        cam.AddComponent<eng::Camera>().orthographicSize = 30;
        for (int i = 0; i < kSprites; ++i) {
            eng::GameObject& g = world.CreateObject("S");
            g.transform().SetLocalPosition({-50.0f + static_cast<float>(i % 40) * 2.5f,
                                            -28.0f + static_cast<float>(i / 40) * 1.1f, 0});
            g.transform().SetLocalScale({0.5f, 0.5f, 1});
            if (i % 10 == 0)
                g.transform().SetLocalEulerAngles({static_cast<float>(i % 7) * 12.0f, 0, 0});
            auto& r = g.AddComponent<eng::SpriteRenderer>();
            r.sprite = sprites[static_cast<size_t>(i) % sprites.size()];
            r.sortingOrder = i % 4;
        }
        ok = true;
    }
};

void BM_BuildDrawList2000Sprites(benchmark::State& state) {
    SpriteWorld scene(1280, 720);
    if (!scene.ok) {
        state.SkipWithError(("baked content missing: " + scene.error).c_str());
        return;
    }
    eng::FrameRenderer& f = eng::FrameRenderer::Of(scene.world);
    for (auto _ : state) {
        f.BuildDrawList();
        benchmark::DoNotOptimize(f.drawList().SortedOrder().data());
    }
    state.counters["items"] = static_cast<double>(f.drawList().size());
}
BENCHMARK(BM_BuildDrawList2000Sprites)->Unit(benchmark::kMillisecond);

void BM_RenderFrame2000SpritesOffscreen(benchmark::State& state) {
    eng::VideoOptions options;
    options.offscreen = true;
    std::string error;
    auto video = eng::CreateVideo(options, &error);
    if (!video) {
        state.SkipWithError(("no offscreen GL context: " + error).c_str());
        return;
    }
    SpriteWorld scene(video->pixelWidth(), video->pixelHeight());
    if (!scene.ok) {
        state.SkipWithError(("baked content missing: " + scene.error).c_str());
        return;
    }
    eng::FrameRenderer& f = eng::FrameRenderer::Of(scene.world);
    f.SetOutput(&video->renderer());
    f.RenderFrame();  // uploads the atlas once
    video->renderer().Finish();
    for (auto _ : state) {
        f.RenderFrame();
        video->renderer().Finish();
    }
    state.counters["draw_calls"] = f.lastStats().batches;
    state.counters["triangles"] = f.lastStats().triangles;
}
BENCHMARK(BM_RenderFrame2000SpritesOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
