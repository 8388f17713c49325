// The win evaluation of the five-reel machine after a real spin: all 20 pay lines against its full
// pay table (347 entries with the wild variants) and the scatter rule.
//   BM_EvaluateSpin       what the spin cycle runs: FindWinnSymbols, then HasAnyWinn
//   BM_EntryByEntryReads  the same lines matched entry by entry with GetPayLineWin, which re-reads
//                         the cells through point queries for every entry (the cost one read per
//                         reel and line saves)
#include <benchmark/benchmark.h>

#include "engine/content/assets.h"
#include "engine/content/scene_manager.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "game/core/slot_controller.h"
#include "game/core/win_controller.h"
#include "game/presentation/line_behavior.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The FruitParty scene with every line selected, after one spin has come to rest.
struct SpunMachine {
    eng::World world;
    Sorvo::SlotController* sc = nullptr;
    std::vector<Sorvo::LineBehavior*> lines;

    SpunMachine() {
        eng::Assets::SetRoot(SORVO_CONTENT_DIR);
        eng::SceneManager::LoadBuildList();
        eng::Random::Seed(7);
        eng::SceneManager::LoadScene(world, "FruitParty");
        sc = Sorvo::SlotController::Instance.Get();
        lines = world.FindObjectsOfType<Sorvo::LineBehavior>();
        for (auto* l : lines) l->SetSelected(true);
        world.Step(kDt);
        sc->SpinPress();
        for (int frame = 0; frame < 600 && sc->slotsRunned; ++frame) world.Step(kDt);
    }
};

void BM_EvaluateSpin(benchmark::State& state) {
    eng::LogCapture quiet;
    SpunMachine m;
    Sorvo::WinController& wc = *m.sc->winController;
    for (auto _ : state) {
        wc.ResetLineWinning();
        wc.FindWinnSymbols();
        bool lineWin = false, scatterWin = false;
        benchmark::DoNotOptimize(wc.HasAnyWinn(lineWin, scatterWin));
        quiet.Clear();
    }
    state.counters["lines"] = static_cast<double>(m.lines.size());
    state.counters["entries"] = static_cast<double>(m.sc->Model().payTableFull.size());
}

void BM_EntryByEntryReads(benchmark::State& state) {
    eng::LogCapture quiet;
    SpunMachine m;
    const auto& table = m.sc->Model().payTableFull;
    for (auto _ : state) {
        int matches = 0;
        for (auto* l : m.lines)
            for (const auto& entry : table)
                if (l->GetPayLineWin(&entry)) ++matches;
        benchmark::DoNotOptimize(matches);
    }
}

}  // namespace

BENCHMARK(BM_EvaluateSpin)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EntryByEntryReads)->Unit(benchmark::kMicrosecond);
