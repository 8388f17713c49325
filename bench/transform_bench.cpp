// Placing children in world coordinates under a turned and scaled parent, as Move tweens and the
// creator do: the cost of one SetPosition.
#include <benchmark/benchmark.h>

#include "engine/core/world.h"

namespace {

void BM_ChildSetPosition(benchmark::State& state) {
    const int children = static_cast<int>(state.range(0));
    eng::World world;
    eng::GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetLocalPosition({3, -2, 1});
    parent.transform().SetLocalEulerAngles({20, 35, 10});
    parent.transform().SetLocalScale({1.5f, 0.75f, 2});
    std::vector<eng::Transform*> kids;
    for (int i = 0; i < children; ++i)
        kids.push_back(&world.CreateObject("Child", &parent.transform()).transform());
    float x = 0;
    for (auto _ : state) {
        x += 0.001f;
        for (eng::Transform* t : kids) t->SetPosition({x, 1, 2});
        benchmark::DoNotOptimize(kids.back()->localPosition());
    }
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * children,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_ChildSetPosition)->Arg(1000);
