// The frame loop's own cost: World::Step over many objects with one updating component each.
// "per_object" is the time of one frame divided by the number of objects (n = nanoseconds).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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

namespace {

// Tearing a world down: n root objects, or n children of one root, each with a component; every
// object goes through OnDisable and OnDestroy. "per_object" is the time per destroyed object.
void BM_DestroyObjects(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    const bool children = state.range(1) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<eng::World>();
        eng::Transform* parent = children ? &world->CreateObject("Parent").transform() : nullptr;
        for (int i = 0; i < objects; ++i)
            world->CreateObject("Object", parent).AddComponent<Counter>();
        state.ResumeTiming();
        if (children) {
            world.reset();
        } else {
            world->DestroySceneObjects();
        }
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Objects destroyed one at a time in a large world, in creation order, at the end of a frame.
void BM_DestroyOneByOne(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<eng::World>();
        std::vector<eng::GameObject*> made;
        made.reserve(static_cast<size_t>(objects));
        for (int i = 0; i < objects; ++i) made.push_back(&world->CreateObject("Object"));
        state.ResumeTiming();
        for (eng::GameObject* g : made) world->Destroy(g);
        world->Step(kDt);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_DestroyObjects)
    ->Args({20000, 0})
    ->Args({20000, 1})
    ->Args({200000, 0})
    ->Args({200000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_DestroyOneByOne)
    ->Arg(20000)
    ->Arg(200000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
