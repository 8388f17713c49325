// The machines stepped headless at 1/60 s: the cost of one frame while the reels turn (the tween
// pass, re-skinning at the back and the polling cycle; with no output, no draw list), of the whole
// slot screen's frame with the draw list a window would draw (the HUD included), of one frame
// while a win show runs (flashing lines, particles, the zoom or jump animations), and whole spin
// cycles from press to rest.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/content/assets.h"
#include "engine/content/content_loader.h"
#include "engine/core/world.h"
#include "engine/render/frame_renderer.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/services/settings.h"
#include "game/core/slot_controller.h"
#include "game/core/win_controller.h"
#include "game/player/slot_player.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The cycle logs every spin; a benchmark run would print thousands of lines.
class NullLog : public eng::LogSink {
public:
    NullLog() : previous_(eng::SetLogSink(this)) {}
    ~NullLog() override { eng::SetLogSink(previous_); }
    void Write(eng::LogLevel, std::string_view) override {}

private:
    eng::LogSink* previous_;
};

// A machine's whole slot screen (reels, pay lines, HUD and player state), with the settings in
// memory and coins enough for any run.
struct Machine {
    explicit Machine(const char* scene = "scenes/fruit_party.json", uint64_t seed = 11) {
        eng::SetSettings(&settings);
        eng::Assets::SetRoot(SORVO_CONTENT_DIR);
        eng::Random::Seed(seed);
        eng::ContentLoader::LoadInto(world, scene);
        world.Step(kDt);
        sc = Sorvo::SlotController::Instance.Get();
        if (auto* player = Sorvo::SlotPlayer::Instance.Get()) player->SetCoins(1'000'000'000);
        sc->levelUpReward = 0;  // level-ups raise the level silently: no box piles up unanswered
    }
    ~Machine() { eng::SetSettings(nullptr); }
    NullLog quiet;
    eng::MemorySettings settings;
    eng::World world;
    Sorvo::SlotController* sc = nullptr;
};

// Auto-spin keeps the reels turning; all but the last 0.2 s of a cycle have every reel in motion.
void BM_FruitPartyFrameWhileSpinning(benchmark::State& state) {
    Machine m;
    m.sc->SetAutoPlay(true);
    m.sc->SpinPress();
    const uint32_t first = m.sc->spinCount;
    for (auto _ : state) m.world.Step(kDt);
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));  // frames
    state.counters["spins_per_s"] = benchmark::Counter(static_cast<double>(m.sc->spinCount - first),
                                                       benchmark::Counter::kIsRate);
    state.counters["game_s_per_spin"] =
        static_cast<double>(state.iterations()) * kDt / std::max(1u, m.sc->spinCount - first);
}
BENCHMARK(BM_FruitPartyFrameWhileSpinning)->MinTime(2.0);

// The whole slot screen mid-spin, per machine: one frame's update (reels, cycle, HUD refreshes
// and credits in auto-spin) and the draw list it builds.
void BM_SlotScreenFrameWhileSpinning(benchmark::State& state, const char* scene) {
    Machine m(scene);
    eng::FrameRenderer& frames = eng::FrameRenderer::Of(m.world);
    m.sc->SetAutoPlay(true);
    m.sc->SpinPress();
    size_t items = 0;
    for (auto _ : state) {
        m.world.Step(kDt);
        frames.BuildDrawList();  // headless frames build none; a window's frame would
        items += frames.drawList().size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));  // frames
    state.counters["draw_items"] =
        static_cast<double>(items) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
}
BENCHMARK_CAPTURE(BM_SlotScreenFrameWhileSpinning, FruitParty, "scenes/fruit_party.json")
    ->MinTime(2.0);
BENCHMARK_CAPTURE(BM_SlotScreenFrameWhileSpinning, LuckySevens, "scenes/lucky_sevens.json")
    ->MinTime(2.0);

// One cycle per iteration: press, then frames until the cycle has ended.
void BM_FruitPartySpinCycle(benchmark::State& state) {
    Machine m;
    int64_t frames = 0;
    for (auto _ : state) {
        m.sc->SpinPress();
        while (m.sc->slotsRunned) {
            m.world.Step(kDt);
            ++frames;
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));  // spin cycles
    state.counters["frames_per_cycle"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_FruitPartySpinCycle)->MinTime(2.0);

// A spin with at least three winning lines, then frames while its show runs; the show starts over
// whenever its reporting pass ends, so every frame measured has one running.
void BM_FrameDuringWinShow(benchmark::State& state, const char* scene) {
    Machine m(scene, 3);
    eng::World& world = m.world;
    Sorvo::SlotController* sc = m.sc;
    for (int spin = 0; spin < 200; ++spin) {
        sc->SpinPress();
        for (int i = 0; i < 60 * 60 && sc->slotsRunned; ++i) world.Step(kDt);
        if (sc->LastSpin().lineWins.size() >= 3) break;
    }
    Sorvo::WinController& wc = *sc->winController;
    bool passEnded = true;
    auto restart = [&] {
        wc.WinZoomCancel();
        wc.WinLightCancel();
        wc.WinEffectsShow(sc->winLineFlashing, sc->winSymbolParticles);
        passEnded = false;
        wc.WinSymbolShow(sc->winShowType, nullptr, nullptr, [&] { passEnded = true; });
    };
    int64_t restarts = 0;
    for (auto _ : state) {
        if (passEnded) {
            restart();
            ++restarts;
        }
        world.Step(kDt);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));  // frames
    state.counters["winning_lines"] = static_cast<double>(sc->LastSpin().lineWins.size());
    eng::FrameRenderer& frames = eng::FrameRenderer::Of(world);
    frames.BuildDrawList();  // headless frames build none; this one shows what a window would draw
    state.counters["draw_items"] = static_cast<double>(frames.drawList().size());
    state.counters["shows"] = static_cast<double>(restarts);
}
BENCHMARK_CAPTURE(BM_FrameDuringWinShow, FruitPartyZoom, "scenes/fruit_party.json")->MinTime(2.0);
BENCHMARK_CAPTURE(BM_FrameDuringWinShow, LuckySevensJumps, "scenes/lucky_sevens.json")
    ->MinTime(2.0);

}  // namespace
