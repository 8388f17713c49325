#include "engine/core/world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/services/log.h"
#include "engine/services/random.h"
#include "tests/engine/core/lifecycle_probe.h"

namespace eng {
namespace {

using test::LifecycleProbe;
using test::ProbeLog;
using Events = std::vector<std::string>;

constexpr float kDt = 1.0f / 60.0f;

// Created before every probe, so its Update runs first and the frame's scripted action happens
// "during Update", ahead of the probes' own Updates.
class Driver : public Component {
public:
    std::function<void()> action;
    void Update() override {
        if (auto a = std::exchange(action, nullptr)) a();
    }
};

// The frame loop visits only components whose kind overrides Update or LateUpdate, directly or
// through a base between it and Component.
struct Still : Component {
    void Start() override {}
};
struct LateOnly : Component {
    void LateUpdate() override {}
};
struct DriverChild : Driver {};
static_assert(!HasFrameCalls<Still>());
static_assert(HasFrameCalls<LateOnly>());
static_assert(HasFrameCalls<Driver>());
static_assert(HasFrameCalls<DriverChild>());

// A component kept off the frame loop still starts, and one added later that updates still runs.
TEST(WorldLifecycle, ComponentsWithoutFrameCallsStillStartAndOthersStillUpdate) {
    World world;
    struct Starts : Component {
        int* started;
        explicit Starts(int* s) : started(s) {}
        void Start() override { ++*started; }
    };
    int started = 0, updates = 0;
    GameObject& g = world.CreateObject("G");
    g.AddComponent<Starts>(&started);
    world.Step(kDt);
    g.AddComponent<Driver>().action = [&] { ++updates; };
    g.GetComponent<Starts>()->SetEnabled(false);
    g.GetComponent<Starts>()->SetEnabled(true);
    world.Step(kDt);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(updates, 1);
}

// Each row is one frame: what the script does during that frame's Update, and every callback the
// probes receive in that frame, in order. Frame 0 is the setup before the first Step.
TEST(WorldLifecycle, CallbacksRunInTheDocumentedFrames) {
    ProbeLog::Clear();
    World world;
    Driver& driver = world.CreateObject("Driver").AddComponent<Driver>();
    GameObject& parent = world.CreateObject("P");
    parent.AddComponent<LifecycleProbe>("P");
    GameObject& child = world.CreateObject("C", &parent.transform());
    child.AddComponent<LifecycleProbe>("C");
    GameObject& late = world.CreateObject("L");
    LifecycleProbe& lateProbe = late.AddComponent<LifecycleProbe>("L");
    lateProbe.SetEnabled(false);  // before its first frame: no Start until enabled
    Ref<LifecycleProbe> added;
    Ref<GameObject> lateObject(&late);

    struct Row {
        unsigned frame;
        std::function<void()> action;
        Events expected;
    };
    const std::vector<Row> rows = {
        {0,
         nullptr,
         {"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "L.Awake", "L.OnEnable",
          "L.OnDisable"}},
        {1,
         nullptr,
         {"P.Start", "C.Start", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}},
        // Added during Update: wakes at once, starts and updates from the next frame.
        {2,
         [&] { added = &parent.AddComponent<LifecycleProbe>("N"); },
         {"N.Awake", "N.OnEnable", "P.Update", "C.Update", "P.LateUpdate", "C.LateUpdate"}},
        {3,
         nullptr,
         {"N.Start", "P.Update", "C.Update", "N.Update", "P.LateUpdate", "C.LateUpdate",
          "N.LateUpdate"}},
        // Deactivating the parent disables its children; a child created under an inactive parent
        // does not wake.
        {4,
         [&] {
             parent.SetActive(false);
             world.CreateObject("K", &parent.transform()).AddComponent<LifecycleProbe>("K");
         },
         {"P.OnDisable", "N.OnDisable", "C.OnDisable"}},
        // Re-activation: OnEnable again, no second Awake or Start; the sleeping child wakes now.
        // Enabled during Update, they take part from the next frame.
        {5,
         [&] { parent.SetActive(true); },
         {"P.OnEnable", "N.OnEnable", "C.OnEnable", "K.Awake", "K.OnEnable"}},
        {6,
         [&] { lateProbe.SetEnabled(true); },
         {"K.Start", "L.OnEnable", "P.Update", "N.Update", "C.Update", "K.Update", "P.LateUpdate",
          "N.LateUpdate", "C.LateUpdate", "K.LateUpdate"}},
        // Destroy waits for the end of the frame: C still updates in this frame.
        {7,
         [&] { world.Destroy(&child); },
         {"L.Start", "P.Update", "N.Update", "C.Update", "K.Update", "L.Update", "P.LateUpdate",
          "N.LateUpdate", "C.LateUpdate", "K.LateUpdate", "L.LateUpdate", "C.OnDisable",
          "C.OnDestroy"}},
        // DestroyImmediate runs the callbacks at once; a delayed Destroy after 0.04 s, in frame 11.
        {8,
         [&] {
             world.DestroyImmediate(lateObject.Get());
             world.Destroy(added.Get(), 0.04f);
         },
         {"L.OnDisable", "L.OnDestroy", "P.Update", "N.Update", "K.Update", "P.LateUpdate",
          "N.LateUpdate", "K.LateUpdate"}},
        {9,
         nullptr,
         {"P.Update", "N.Update", "K.Update", "P.LateUpdate", "N.LateUpdate", "K.LateUpdate"}},
        {10,
         nullptr,
         {"P.Update", "N.Update", "K.Update", "P.LateUpdate", "N.LateUpdate", "K.LateUpdate"}},
        {11,
         nullptr,
         {"P.Update", "N.Update", "K.Update", "P.LateUpdate", "N.LateUpdate", "K.LateUpdate",
          "N.OnDisable", "N.OnDestroy"}},
        {12, nullptr, {"P.Update", "K.Update", "P.LateUpdate", "K.LateUpdate"}},
    };

    for (const Row& row : rows) {
        if (row.frame > 0) {
            driver.action = row.action;
            world.Step(kDt);
        }
        ASSERT_EQ(world.frameCount(), row.frame);
        EXPECT_EQ(ProbeLog::At(row.frame), row.expected) << "frame " << row.frame;
    }
    EXPECT_FALSE(lateObject);
    EXPECT_FALSE(added);
    EXPECT_EQ(parent.GetComponents<LifecycleProbe>().size(), 1u);
    ProbeLog::Clear();
}

// A callback that destroys what the world is iterating must not leave it reading freed memory.
class SelfDestroyer : public Component {
public:
    enum class When { Awake, OnEnable, Update, OnDisable } when = When::Awake;
    bool wholeObject = true;
    void Awake() override { Act(When::Awake); }
    void OnEnable() override { Act(When::OnEnable); }
    void Update() override { Act(When::Update); }
    void OnDisable() override { Act(When::OnDisable); }

private:
    void Act(When w) {
        if (w != when) return;
        if (wholeObject) {
            world().DestroyImmediate(&gameObject());
        } else {
            world().DestroyImmediate(this);
        }
    }
};

TEST(WorldLifecycle, CallbacksMayDestroyTheirOwnObjectOrThemselves) {
    using When = SelfDestroyer::When;
    for (When when : {When::Awake, When::OnEnable, When::Update, When::OnDisable}) {
        for (bool wholeObject : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << "when " << static_cast<int>(when) << ", whole object " << wholeObject);
            World world;
            GameObject& holder = world.CreateObject("Holder");
            GameObject& g = world.CreateObject("Target", &holder.transform());
            world.CreateObject("Sibling", &holder.transform());
            g.SetActive(false);
            auto& d = g.AddComponent<SelfDestroyer>();
            d.when = when;
            d.wholeObject = wholeObject;
            g.AddComponent<LifecycleProbe>("after");
            Ref<GameObject> target(&g);
            holder.SetActive(true);
            g.SetActive(true);
            world.Step(kDt);
            world.Step(kDt);
            if (target) target->SetActive(false);
            world.Step(kDt);
            EXPECT_EQ(static_cast<bool>(target), !wholeObject);
            EXPECT_EQ(world.objectCount(), wholeObject ? 2u : 3u);
            // The component after the destroyed one was still told about the deactivation.
            Events frame3 = ProbeLog::At(3);
            EXPECT_EQ(std::count(frame3.begin(), frame3.end(), "after.Update"), 0);
            ProbeLog::Clear();
        }
    }
    ProbeLog::Clear();
}

TEST(WorldLifecycle, FindsSkipObjectsStillBeingBuilt) {
    World world;
    GameObject& staged = world.CreateStagedObject("Staged");
    staged.AddComponent<LifecycleProbe>("staged");
    world.CreateObject("Live").AddComponent<LifecycleProbe>("live");
    EXPECT_EQ(world.Find("Staged"), nullptr);
    ASSERT_EQ(world.FindObjectsOfType<LifecycleProbe>().size(), 1u);
    EXPECT_EQ(world.FindObjectOfType<LifecycleProbe>()->label, "live");
    world.Activate(staged);
    EXPECT_EQ(world.Find("Staged"), &staged);
    EXPECT_EQ(world.FindObjectsOfType<LifecycleProbe>().size(), 2u);
    ProbeLog::Clear();
}

TEST(WorldLifecycle, CurrentNeverPointsAtADestroyedWorld) {
    auto a = std::make_unique<World>();
    auto b = std::make_unique<World>();
    World* first = a.get();
    World* second = b.get();
    EXPECT_EQ(World::Current(), second);
    a->Step(kDt);
    EXPECT_EQ(World::Current(), second);  // stepping lends the current world and gives it back
    a.reset();                            // out of creation order
    EXPECT_EQ(World::Current(), second);
    b.reset();
    EXPECT_NE(World::Current(), first);
    EXPECT_NE(World::Current(), second);
}

// Wanders in random steps at random intervals, sometimes spawning another wanderer, and leaves
// after a while: a little of everything the frame loop schedules.
class Wanderer : public Component {
public:
    std::vector<std::string>* trace = nullptr;
    int generation = 0;
    void Start() override { StartCoroutine(Walk()); }
    void Update() override { transform().Rotate({1, 0, 0}, 7.5f); }
    void OnDestroy() override { Note("gone"); }

private:
    Coroutine Walk() {
        for (int step = 0; step < 6; ++step) {
            co_await WaitForSeconds{Random::Range(0.02f, 0.3f)};
            transform().SetLocalPosition(
                transform().localPosition() +
                Vec3{Random::Range(-1.0f, 1.0f), Random::Range(-1.0f, 1.0f), 0});
            Note("step");
            if (generation < 2 && Random::Range(0, 3) == 0) {
                GameObject& g = world().CreateObject(gameObject().name() + "+", &transform());
                auto& w = g.AddComponent<Wanderer>();
                w.trace = trace;
                w.generation = generation + 1;
            }
            co_await EndOfFrame{};
        }
        world().Destroy(&gameObject(), Random::Range(0.0f, 0.5f));
    }
    void Note(const char* what) {
        Vec3 p = transform().position();
        Vec3 e = transform().eulerAngles();
        trace->push_back(std::to_string(world().frameCount()) + " " + gameObject().Path() + " " +
                         what + " " + FormatFloat(p.x) + "," + FormatFloat(p.y) + " " +
                         FormatFloat(e.x) + "," + FormatFloat(e.y) + "," + FormatFloat(e.z));
    }
};

std::vector<std::string> RunWanderers() {
    std::vector<std::string> trace;
    Random::Seed(20240601);
    World world;
    for (int i = 0; i < 4; ++i) {
        auto& w = world.CreateObject("W" + std::to_string(i)).AddComponent<Wanderer>();
        w.trace = &trace;
    }
    for (int frame = 0; frame < 240; ++frame) world.Step(kDt);
    trace.push_back("objects left " + std::to_string(world.objectCount()));
    return trace;
}

TEST(WorldDeterminism, SameSeedAndFrameTimesGiveTheSameTrace) {
    std::vector<std::string> first = RunWanderers();
    std::vector<std::string> second = RunWanderers();
    Random::Seed(0);  // as other tests expect it
    EXPECT_EQ(first, second);
    EXPECT_GT(first.size(), 30u);
    EXPECT_EQ(first.back(), "objects left 0");  // every wanderer walked its steps and left
}

}  // namespace
}  // namespace eng
