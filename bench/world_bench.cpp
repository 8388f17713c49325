// The frame loop's own cost: World::Step over many objects with one updating component each.
// "per_object" is the time of one frame divided by the number of objects (n = nanoseconds).
#include <benchmark/benchmark.h>

#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// The least an updating component can do, so that what is measured is the loop around it.
class Counter : public eng::Component {
public:
    int ticks = 0;
    void Update() override { ++ticks; }
};

// Turns its object every frame: the loop plus a transform write that invalidates the cached matrix.
class Spinner : public eng::Component {
public:
    void Update() override { transform().Rotate({1, 0, 0}, 90 * eng::Time::deltaTime()); }
};

template <class C>
void BM_WorldStep(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    eng::World world;
    for (int i = 0; i < objects; ++i) world.CreateObject("Object").AddComponent<C>();
    world.Step(kDt);  // every Start out of the way
    for (auto _ : state) world.Step(kDt);
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK_TEMPLATE(BM_WorldStep, Counter)->Arg(2000);
BENCHMARK_TEMPLATE(BM_WorldStep, Spinner)->Arg(2000);
