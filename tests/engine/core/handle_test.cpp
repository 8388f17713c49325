/*
 * Checks that a Ref reads as none once its target is destroyed, and keeps doing so when the
 * target's table slot goes to a new object. A handle is an index plus a generation, and the
 * generation tells two users of one slot apart. The probes used here write to a shared log, so the
 * test that adds them clears it when done.
 */
#include "engine/core/handle.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/world.h"
#include "tests/engine/core/lifecycle_probe.h"

namespace eng {
namespace {

using test::LifecycleProbe;

constexpr float kDt = 1.0f / 60.0f;

TEST(WeakRef, NullRefsReadAsNone) {
    Ref<GameObject> byDefault;
    Ref<Component> fromNull(nullptr);
    EXPECT_FALSE(byDefault);
    EXPECT_FALSE(fromNull);
    EXPECT_EQ(byDefault.Get(), nullptr);
    EXPECT_FALSE(Handle{});
    EXPECT_EQ(HandleTable::Resolve(Handle{}), nullptr);
    EXPECT_EQ(HandleTable::Resolve(Handle{0x7fffffff, 1}), nullptr);  // beyond the table
}

// Refs to an object, its transform, its component and its child, through each way of destroying.
TEST(WeakRef, DestroyedTargetsReadAsNone) {
    struct Case {
        const char* name;
        // Null for the case that resets the world itself, which a function given only a World&
        // cannot do.
        std::function<void(World&, GameObject& object, LifecycleProbe& probe)> destroy;
        bool objectGone, probeGone, childGone;
        // Set where the targets must outlive the call itself and go at the end of a later step.
        bool waitsForFrameEnd;
    };
    const std::vector<Case> cases = {
        {"Destroy(object)", [](World& w, GameObject& g, LifecycleProbe&) { w.Destroy(&g); }, true,
         true, true, true},
        {"DestroyImmediate(object)",
         [](World& w, GameObject& g, LifecycleProbe&) { w.DestroyImmediate(&g); }, true, true, true,
         false},
        {"Destroy(component)", [](World& w, GameObject&, LifecycleProbe& p) { w.Destroy(&p); },
         false, true, false, true},
        {"DestroyImmediate(component)",
         [](World& w, GameObject&, LifecycleProbe& p) { w.DestroyImmediate(&p); }, false, true,
         false, false},
        {"Destroy(object) with a delay of two frames",
         [](World& w, GameObject& g, LifecycleProbe&) { w.Destroy(&g, 2.5f * kDt); }, true, true,
         true, true},
        {"the world goes away", nullptr, true, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto world = std::make_unique<World>();
        GameObject& g = world->CreateObject("Target");
        auto& probe = g.AddComponent<LifecycleProbe>("p");
        GameObject& child = world->CreateObject("Child", &g.transform());
        Ref<GameObject> object(&g);
        Ref<Transform> transform(&g.transform());
        Ref<LifecycleProbe> probeRef(&probe);
        // A copy typed as the base class must go empty together with the original.
        Ref<Component> asComponent = probeRef;
        Ref<GameObject> childRef(&child);
        world->Step(kDt);
        if (c.destroy) {
            c.destroy(*world, g, probe);
        } else {
            // From here g, probe and child dangle; only the Refs may still be read.
            world.reset();
        }
        if (c.waitsForFrameEnd) {
            EXPECT_TRUE(object && probeRef && childRef) << "gone before the frame ended";
            // This step completes a plain Destroy. The loop below runs on to frame 4, three steps
            // after the call, which outlasts the delay of 2.5 frames.
            world->Step(kDt);
        }
        while (world && world->frameCount() < 4) world->Step(kDt);
        EXPECT_EQ(!object, c.objectGone);
        // The transform has no column of its own: it must go exactly when its object does.
        EXPECT_EQ(!transform, c.objectGone);
        EXPECT_EQ(!probeRef, c.probeGone);
        EXPECT_EQ(!asComponent, c.probeGone);
        EXPECT_EQ(!childRef, c.childGone);
        // Reached by the component cases: the object survives but must no longer list the
        // destroyed probe.
        if (world && !c.objectGone) {
            EXPECT_EQ(object->GetComponent<LifecycleProbe>(), nullptr);
        }
    }
    test::ProbeLog::Clear();
}

TEST(WeakRef, AReusedSlotDoesNotReviveAnOldReference) {
    World world;
    GameObject& first = world.CreateObject("First");
    Ref<GameObject> old(&first);
    Handle oldHandle = old.GetHandle();
    world.DestroyImmediate(&first);
    // The freed slots are handed out again, newest first: the new object's transform takes the
    // object's slot or the object does; either way one of them reuses it with a new generation.
    GameObject& second = world.CreateObject("Second");
    Handle a = second.GetHandle(), b = second.transform().GetHandle();
    Handle reused = a.index == oldHandle.index ? a : b;
    // Must hold before the generations are compared, as two different slots would prove nothing.
    ASSERT_EQ(reused.index, oldHandle.index);
    EXPECT_NE(reused.generation, oldHandle.generation);
    EXPECT_FALSE(old);
    EXPECT_EQ(HandleTable::Resolve(oldHandle), nullptr);
    EXPECT_NE(Ref<GameObject>(&second), old);
    EXPECT_EQ(Ref<GameObject>(&second).Get(), &second);
}

}  // namespace
}  // namespace eng
