/*
 * Checks when coroutines resume within a frame and what ends them. Each sequence notes labels in a
 * Trace, which adds the frame number and a phase that Lead, Tail and three world systems keep up
 * to date as the frame proceeds. A Scene ties these together, and a table of cases gives an action
 * per frame and the exact lines expected. Further tests cover an exception inside a sequence and
 * the wrap-round of the frame count.
 */
#include "engine/core/coroutine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/services/log.h"

namespace eng {
namespace {

constexpr float kDt = 1.0f / 60.0f;

// What a sequence did, as "label@frame/phase". The phase says where in the frame it happened:
// setup (before the first Step), input, update (during Update), coroutines (after every Update,
// before LateUpdate), late, rendered (after the render systems), end (frame-end systems).
struct Trace {
    World* world = nullptr;
    std::string phase = "setup";
    std::vector<std::string> lines;
    void Note(const std::string& label) {
        lines.push_back(label + "@" + std::to_string(world->frameCount()) + "/" + phase);
    }
};

// Runs first in Update (sets the phase, runs the scenario's action) and first in LateUpdate.
class Lead : public Component {
public:
    Trace* trace = nullptr;
    std::function<void(unsigned frame)> act;
    void Update() override {
        // The phase is set before the action runs, so whatever a sequence notes while being
        // started is marked as update.
        trace->phase = "update";
        if (act) act(world().frameCount());
    }
    void LateUpdate() override { trace->phase = "late"; }
};
// Runs last in Update: whatever comes after it and before LateUpdate is coroutine resumption.
class Tail : public Component {
public:
    Trace* trace = nullptr;
    void Update() override { trace->phase = "coroutines"; }
};
// Owns the sequences under test. It sits on an object of its own, so destroying or deactivating it
// leaves Lead and Tail running and the phases correct.
class Host : public Component {};

// Sequences are free functions taking pointers, so that nothing they use lives in a lambda's frame.
Coroutine TwoFrames(Trace* t) {
    t->Note("a");
    co_await NextFrame{};
    t->Note("b");
    co_await NextFrame{};
    t->Note("c");
}

Coroutine TwiceFifthOfASecond(Trace* t) {
    // One wait object is awaited twice, and the full time must count afresh from each co_await.
    const WaitForSeconds wait{0.2f};
    t->Note("a");
    co_await wait;
    t->Note("b");
    co_await wait;
    t->Note("c");
}

Coroutine EndsOfFrames(Trace* t) {
    t->Note("a");
    co_await EndOfFrame{};
    t->Note("b");
    co_await EndOfFrame{};
    t->Note("c");
}

Coroutine Instant(Trace* t) {
    // Ends without ever suspending, so a sequence that awaits it goes on in the same frame.
    t->Note("i");
    co_return;
}
Coroutine OneFrameChild(Trace* t) {
    t->Note("c1");
    co_await NextFrame{};
    t->Note("c2");
}
Coroutine Nested(Trace* t) {
    t->Note("p1");
    co_await Instant(t);
    t->Note("p2");
    co_await OneFrameChild(t);
    t->Note("p3");
    co_await NextFrame{};
    t->Note("p4");
}

Coroutine Until(Trace* t) {
    t->Note("a");
    // The condition already holds, so there is no suspension and "now" is noted in the same frame
    // as "a".
    co_await WaitUntil{[] { return true; }};
    t->Note("now");
    World* w = t->world;
    co_await WaitUntil{[w] { return w->frameCount() >= 4; }};
    t->Note("b");
}

Coroutine Ticks(Trace* t) {
    // Never ends by itself: it stops only when something else stops it, which makes it the probe
    // for stopping, destruction and deactivation.
    for (;;) {
        t->Note("tick");
        co_await NextFrame{};
    }
}

Coroutine DestroysOwnObjectNow(Trace* t, GameObject* self) {
    t->Note("a");
    co_await NextFrame{};
    // Destroys the object that owns the sequence while the sequence is running. From here on self
    // must not be used, so the remaining lines touch only the trace, and "c" is never reached.
    self->world().DestroyImmediate(self);
    t->Note("b");  // the sequence itself runs on up to its next wait
    co_await NextFrame{};
    t->Note("c");
}

Coroutine DestroysOwnObjectAtFrameEnd(Trace* t, GameObject* self) {
    t->Note("a");
    self->world().Destroy(self);
    co_await EndOfFrame{};
    t->Note("b");  // end-of-frame resumption comes before deferred destruction
    co_await NextFrame{};
    t->Note("c");
}

// With waitFirst false the owner is destroyed while StartCoroutine is still running the sequence;
// with true, during a later resumption. In both cases the child runs on to its next wait, and
// neither "c3" nor the parent's "p2" is noted.
Coroutine ChildDestroyingOwner(Trace* t, GameObject* self, bool waitFirst) {
    t->Note("c1");
    if (waitFirst) co_await NextFrame{};
    self->world().DestroyImmediate(self);
    t->Note("c2");
    co_await NextFrame{};
    t->Note("c3");
}
Coroutine ParentOfDestroyer(Trace* t, GameObject* self, bool waitFirst) {
    t->Note("p1");
    co_await ChildDestroyingOwner(t, self, waitFirst);
    t->Note("p2");
}

Coroutine AwaitsId(Trace* t, CoroutineId other) {
    t->Note("w1");
    // Waits for a sequence that was started separately, by its id, instead of starting one of its
    // own as a nested co_await does.
    co_await other;
    t->Note("w2");
}

// A world prepared for tracing. The systems added below capture this, so a Scene must stay where
// it was constructed.
struct Scene {
    World world;
    Trace trace;
    Host* host = nullptr;
    CoroutineId id;
    Scene() {
        trace.world = &world;
        // Creation order matters: Lead, Host and Tail are updated in this order, and the phases
        // are right only if Lead comes first and Tail last.
        auto& lead = world.CreateObject("Lead").AddComponent<Lead>();
        lead.trace = &trace;
        host = &world.CreateObject("Host").AddComponent<Host>();
        world.CreateObject("Tail").AddComponent<Tail>().trace = &trace;
        // These mark the points that no component callback covers. A sequence that resumes after
        // the Render system but before the FrameEnd one is therefore noted as rendered.
        world.AddSystem(Phase::Input, [this] { trace.phase = "input"; });
        world.AddSystem(Phase::Render, [this] { trace.phase = "rendered"; });
        world.AddSystem(Phase::FrameEnd, [this] { trace.phase = "end"; });
    }
    GameObject* self() const { return &host->gameObject(); }
};

struct Case {
    const char* name;
    std::function<void(Scene&, unsigned frame)> act;  // frame 0 is the setup
    std::vector<std::string> expected;
};

TEST(Coroutines, WaitsResumeAtTheirPlaceInTheFrame) {
    const std::vector<Case> cases = {
        {"runs at once up to its first wait, then after Update",
         [](Scene& s, unsigned f) {
             if (f == 1) {
                 s.host->StartCoroutine(TwoFrames(&s.trace));
                 // "started" comes after "a" in the expected lines, which shows that
                 // StartCoroutine runs the body up to its first wait before it returns.
                 s.trace.Note("started");
             }
         },
         {"a@1/update", "started@1/update", "b@2/coroutines", "c@3/coroutines"}},
        {"WaitForSeconds(0.2) at 1/60 takes 12 frames, and the wait object is reusable",
         [](Scene& s, unsigned f) {
             // Started before the first Step, at frame 0: 0.2 s at 60 frames a second is 12
             // frames, so the waits end at frames 12 and 24.
             if (f == 0) s.host->StartCoroutine(TwiceFifthOfASecond(&s.trace));
         },
         {"a@0/setup", "b@12/coroutines", "c@24/coroutines"}},
        {"EndOfFrame resumes after rendering, in the same frame",
         [](Scene& s, unsigned f) {
             if (f == 1) s.host->StartCoroutine(EndsOfFrames(&s.trace));
         },
         {"a@1/update", "b@1/rendered", "c@2/rendered"}},
        {"awaiting a coroutine runs it to its end first",
         [](Scene& s, unsigned f) {
             if (f == 1) s.host->StartCoroutine(Nested(&s.trace));
         },
         {"p1@1/update", "i@1/update", "p2@1/update", "c1@1/update", "c2@2/coroutines",
          "p3@2/coroutines", "p4@3/coroutines"}},
        {"WaitUntil goes on at once when true, else on the first frame it holds",
         [](Scene& s, unsigned f) {
             if (f == 1) s.host->StartCoroutine(Until(&s.trace));
         },
         {"a@1/update", "now@1/update", "b@4/coroutines"}},
        {"awaiting a running coroutine's id",
         [](Scene& s, unsigned f) {
             if (f == 1) {
                 CoroutineId two = s.host->StartCoroutine(TwoFrames(&s.trace));
                 // The awaited sequence ends in frame 3, and the waiting one goes on in that same
                 // frame, not one later.
                 s.host->StartCoroutine(AwaitsId(&s.trace, two));
             }
         },
         {"a@1/update", "w1@1/update", "b@2/coroutines", "c@3/coroutines", "w2@3/coroutines"}},
        {"stopped on request",
         [](Scene& s, unsigned f) {
             if (f == 1) s.id = s.host->StartCoroutine(Ticks(&s.trace));
             // Stopping happens during Update, ahead of the resumption, so frame 3 has no tick.
             if (f == 3) {
                 EXPECT_TRUE(s.world.CoroutineRunning(s.id));
                 s.host->StopCoroutine(s.id);
                 EXPECT_FALSE(s.world.CoroutineRunning(s.id));
                 s.trace.Note("stop");
             }
         },
         {"tick@1/update", "tick@2/coroutines", "stop@3/update"}},
        {"stopped when its object is destroyed (at the end of that frame)",
         [](Scene& s, unsigned f) {
             if (f == 1) s.host->StartCoroutine(Ticks(&s.trace));
             // Destroy is deferred to the end of the frame, so the tick of frame 3 still comes,
             // unlike in the case above.
             if (f == 3) s.world.Destroy(s.self());
         },
         {"tick@1/update", "tick@2/coroutines", "tick@3/coroutines"}},
        {"stopped when its object is deactivated, and not restarted by re-activation",
         [](Scene& s, unsigned f) {
             if (f == 1) s.host->StartCoroutine(Ticks(&s.trace));
             if (f == 3) s.self()->SetActive(false);
             // While the object is inactive, StartCoroutine returns an id that tests false and the
             // sequence does not run at all. Activation in frame 5 brings no more ticks, because
             // the earlier sequence was ended and not paused.
             if (f == 4) {
                 LogCapture quiet;
                 if (!s.host->StartCoroutine(Ticks(&s.trace))) s.trace.Note("refused");
             }
             if (f == 5) s.self()->SetActive(true);
         },
         {"tick@1/update", "tick@2/coroutines", "refused@4/update"}},
        {"destroys its own object at once",
         [](Scene& s, unsigned f) {
             if (f == 1) s.host->StartCoroutine(DestroysOwnObjectNow(&s.trace, s.self()));
         },
         {"a@1/update", "b@2/coroutines"}},
        {"destroys its own object at the end of the frame",
         [](Scene& s, unsigned f) {
             if (f == 1) s.host->StartCoroutine(DestroysOwnObjectAtFrameEnd(&s.trace, s.self()));
         },
         {"a@1/update", "b@1/rendered"}},
        {"a child that destroys the owner at once stops its parent too",
         [](Scene& s, unsigned f) {
             if (f == 1) s.host->StartCoroutine(ParentOfDestroyer(&s.trace, s.self(), false));
         },
         {"p1@1/update", "c1@1/update", "c2@1/update"}},
        {"a child that destroys the owner later stops its parent too",
         [](Scene& s, unsigned f) {
             if (f == 1) s.host->StartCoroutine(ParentOfDestroyer(&s.trace, s.self(), true));
         },
         {"p1@1/update", "c1@1/update", "c2@2/coroutines"}},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        auto& lead = *s.world.FindObjectOfType<Lead>();
        // The action captures the scene and the case by reference; both live until the end of this
        // pass of the loop.
        lead.act = [&](unsigned f) { c.act(s, f); };
        // No Update runs for frame 0, so its action is called by hand, while the phase is still
        // setup.
        c.act(s, 0);
        // Thirty frames go past the longest case, which ends at frame 24, so a sequence that
        // resumed when it should not would leave extra lines.
        for (int i = 0; i < 30; ++i) s.world.Step(kDt);
        EXPECT_EQ(s.trace.lines, c.expected);
        // Nothing may be left behind, whether a sequence ran to its end, was stopped or lost its
        // owner.
        EXPECT_EQ(s.world.coroutineCount(), 0u);
    }
}

Coroutine ThrowsAfterAFrame(Trace* t) {
    t->Note("t1");
    co_await NextFrame{};
    throw std::runtime_error("sequence failed");
}
Coroutine AwaitsAThrower(Trace* t) {
    t->Note("p1");
    co_await ThrowsAfterAFrame(t);
    t->Note("p2");
}

TEST(Coroutines, AnExceptionEndsTheSequenceAndTheOneAwaitingItAndReachesTheCaller) {
    Scene s;
    s.host->StartCoroutine(AwaitsAThrower(&s.trace));
    s.host->StartCoroutine(Ticks(&s.trace));
    // A sequence and the one it awaits count separately: the awaiter, the thrower and the ticker
    // make three.
    EXPECT_EQ(s.world.coroutineCount(), 3u);
    // The exception leaves through Step and cuts that frame short, which is why the expected lines
    // have no tick for frame 1. The ticker resumes in frame 2.
    EXPECT_THROW(s.world.Step(kDt), std::runtime_error);
    EXPECT_EQ(s.world.coroutineCount(), 1u);  // the ticker runs on
    s.world.Step(kDt);
    s.world.DestroyImmediate(s.self());
    EXPECT_EQ(s.world.coroutineCount(), 0u);
    EXPECT_EQ(s.trace.lines, (std::vector<std::string>{"p1@0/setup", "t1@0/setup", "tick@0/setup",
                                                       "tick@2/coroutines"}));
}

// Years of frames: the count wraps round past its limit, and waits begun before still end.
TEST(Coroutines, WaitsBegunJustBeforeTheFrameCountWrapsStillEnd) {
    Scene s;
    // Two below zero in wrapped arithmetic. The first wait of 12 frames thus ends at frame 10, a
    // smaller number than the one it began at, so comparing plain frame numbers would end it too
    // early.
    s.world.SetFrameCount(std::numeric_limits<uint64_t>::max() - 1);
    s.host->StartCoroutine(TwoFrames(&s.trace));
    s.host->StartCoroutine(TwiceFifthOfASecond(&s.trace));
    for (int i = 0; i < 30; ++i) s.world.Step(kDt);
    EXPECT_EQ(s.world.coroutineCount(), 0u);
    // Three notes from each of the two sequences.
    EXPECT_EQ(s.trace.lines.size(), 6u);
    // Starting two below zero, 30 steps lead to 28.
    EXPECT_EQ(s.world.frameCount(), 28u);
}

}  // namespace
}  // namespace eng
