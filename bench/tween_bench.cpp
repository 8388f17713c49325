// The tween pool under load: starting many tweens into an empty pool, and a steady churn where
// every tween that ends starts another, so free entries are found and reused every frame.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"
#include "game/tween/simple_tween.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// 10,000 float tweens started in one go into a fresh pool (the engine exists already).
void BM_TweenStartIntoEmptyPool(benchmark::State& state) {
    const int tweens = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        {
            eng::World world;
            Sorvo::SimpleTween::Create();
            state.ResumeTiming();
            for (int i = 0; i < tweens; ++i) Sorvo::SimpleTween::Value(nullptr, 0, 1, 1);
            state.PauseTiming();
            Sorvo::SimpleTween::Instance.Reset();
        }
        state.ResumeTiming();
    }
}

// Starts a tween of 0.1 to 1 s that starts its successor when it completes.
void StartChurning(int i) {
    const float time = 0.1f + 0.9f * static_cast<float>(i % 97) / 96.0f;
    Sorvo::SimpleTween::Value(nullptr, 0, 1, time)
        .SetOnUpdate([](float) {})
        .AddCompleteCallBack([i] { StartChurning(i); });
}

// One frame with 10,000 tweens running at all times; a few hundred end and restart every frame.
void BM_TweenChurnFrame(benchmark::State& state) {
    const int tweens = static_cast<int>(state.range(0));
    eng::World world;
    for (int i = 0; i < tweens; ++i) StartChurning(i);
    for (int f = 0; f < 120; ++f) world.Step(kDt);  // the churn in its steady state
    for (auto _ : state) world.Step(kDt);
    Sorvo::SimpleTween::Instance.Reset();
}

}  // namespace

BENCHMARK(BM_TweenStartIntoEmptyPool)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TweenChurnFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);
