#include "game/tween/simple_tween.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/core/world.h"
#include "game/tween/dont_destroy_obj.h"

namespace Sorvo {
namespace {

// The engine runs as it does in the game: a real world stepped at fixed frame times.
class SimpleTweenTest : public ::testing::Test {
protected:
    void Step(int frames = 1, float dt = 0.25f) {
        for (int i = 0; i < frames; ++i) world.Step(dt);
    }
    // A float tween that records its values and completions.
    SimpleTweenObject& Recorded(eng::GameObject* owner, float time, std::vector<float>& values,
                                int* completions = nullptr) {
        return SimpleTween::Value(owner, 0, 10, time)
            .SetOnUpdate([&values](float v) { values.push_back(v); })
            .AddCompleteCallBack([completions] {
                if (completions) ++*completions;
            });
    }

    eng::World world;
};

TEST_F(SimpleTweenTest, FirstTweenCreatesTheEngineThatSurvivesSceneChanges) {
    EXPECT_FALSE(SimpleTween::Instance);  // the previous test's world took its engine along
    std::vector<float> values;
    Recorded(nullptr, 1, values);
    ASSERT_TRUE(SimpleTween::Instance);
    eng::GameObject* object = world.Find("SimpleTween");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(&SimpleTween::Instance->gameObject(), object);
    EXPECT_NE(object->GetComponent<DontDestroyObj>(), nullptr);
    EXPECT_TRUE(object->dontDestroyOnLoad());

    Recorded(nullptr, 1, values);
    EXPECT_EQ(world.FindObjectsOfType<SimpleTween>().size(), 1u);
    EXPECT_EQ(SimpleTween::PoolSize(), 2u);

    world.DestroySceneObjects();
    Step(2);
    EXPECT_TRUE(SimpleTween::Instance);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 2.5f, 5, 5}));
}

TEST_F(SimpleTweenTest, ZeroToTenOverOneSecondThroughTheFrameLoop) {
    std::vector<float> values;
    int completions = 0;
    Recorded(nullptr, 1, values, &completions);
    Step(3);
    EXPECT_EQ(values, (std::vector<float>{2.5f, 5, 7.5f}));
    EXPECT_EQ(completions, 0);
    Step();
    EXPECT_EQ(values.back(), 10.0f);
    EXPECT_EQ(completions, 1);
    Step();
    EXPECT_EQ(values.size(), 4u);
}

TEST_F(SimpleTweenTest, DestroyedEngineIsRecreatedWithAFreshPool) {
    std::vector<float> values;
    const TweenId id = Recorded(nullptr, 1, values).ID();
    Recorded(nullptr, 1, values);
    world.DestroyImmediate(world.Find("SimpleTween"));
    EXPECT_FALSE(SimpleTween::Instance);
    SimpleTween::Cancel(id, true);  // no engine: nothing to find
    SimpleTween::Remove(id);

    std::vector<float> fresh;
    Recorded(nullptr, 1, fresh);
    EXPECT_TRUE(SimpleTween::Instance);
    EXPECT_EQ(SimpleTween::PoolSize(), 1u);
    Step();
    EXPECT_EQ(fresh, (std::vector<float>{2.5f}));
    EXPECT_TRUE(values.empty());
}

TEST_F(SimpleTweenTest, EndedEntriesAreReusedFirstFreeFirst) {
    std::vector<float> v;
    SimpleTweenObject& a = Recorded(nullptr, 0.25f, v);
    SimpleTweenObject& b = Recorded(nullptr, 5, v);
    SimpleTweenObject& c = Recorded(nullptr, 0.25f, v);
    EXPECT_EQ(b.ID(), a.ID() + 1);
    EXPECT_EQ(c.ID(), b.ID() + 1);
    const TweenId cId = c.ID();
    Step();
    EXPECT_TRUE(a.IsFree());
    EXPECT_TRUE(c.IsFree());

    SimpleTweenObject& d = Recorded(nullptr, 1, v);
    SimpleTweenObject& e = Recorded(nullptr, 1, v);
    SimpleTweenObject& f = Recorded(nullptr, 1, v);
    EXPECT_EQ(&d, &a);
    EXPECT_EQ(&e, &c);
    EXPECT_NE(&f, &a);
    EXPECT_NE(&f, &c);
    EXPECT_EQ(e.ID(), cId + 2);  // a new id for every use of an entry
    EXPECT_FALSE(d.IsFree());
    EXPECT_EQ(SimpleTween::PoolSize(), 4u);
}

TEST_F(SimpleTweenTest, PoolShrinksByOneFreeEntryPerFrameDownToFifty) {
    std::vector<float> v;
    for (int i = 0; i < 59; ++i) Recorded(nullptr, 0.25f, v);
    std::vector<float> last;
    Recorded(nullptr, 100,
             last);  // the highest entry stays busy, so trimming takes free ones below it
    EXPECT_EQ(SimpleTween::PoolSize(), 60u);
    std::vector<size_t> sizes;
    for (int frame = 0; frame < 12; ++frame) {
        Step();
        sizes.push_back(SimpleTween::PoolSize());
    }
    EXPECT_EQ(sizes, (std::vector<size_t>{59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 50, 50}));
    EXPECT_EQ(last.size(), 12u);  // the running tween was never trimmed
}

// A large pool after a burst: trimming leaves no entry moved, so the lowest free entries are the
// first ones made and are handed out in that order, skipping one that still runs.
TEST_F(SimpleTweenTest, ALargePoolStillReusesTheLowestFreeEntryAfterTrimming) {
    std::vector<float> v, busy;
    std::vector<SimpleTweenObject*> made;
    for (int i = 0; i < 2000; ++i)
        made.push_back(i == 2 ? &Recorded(nullptr, 1000, busy) : &Recorded(nullptr, 0.25f, v));
    Step(300);  // the pool trims one free entry a frame, from the top
    EXPECT_EQ(SimpleTween::PoolSize(), 1700u);
    EXPECT_EQ(busy.size(), 300u);
    for (SimpleTweenObject* expected : {made[0], made[1], made[3], made[4]})
        EXPECT_EQ(&Recorded(nullptr, 1, v), expected);
    Step(2000);
    EXPECT_EQ(SimpleTween::PoolSize(), 50u);
    EXPECT_EQ(busy.size(), 2300u);  // the running tween was updated every frame, never trimmed
}

// Years of tweens: the ids start next to their limit, wrap round to 1 and stay distinct.
TEST_F(SimpleTweenTest, IdsNearTheirLimitWrapToOneAndCancelOnlyTheirOwnTween) {
    SimpleTweenObject::SetLastID(std::numeric_limits<TweenId>::max() - 1);
    std::vector<float> a, b, c;
    const TweenId ids[] = {Recorded(nullptr, 1, a).ID(), Recorded(nullptr, 1, b).ID(),
                           Recorded(nullptr, 1, c).ID()};
    EXPECT_EQ(ids[0], std::numeric_limits<TweenId>::max());
    EXPECT_EQ(ids[1], 1);
    EXPECT_EQ(ids[2], 2);
    SimpleTween::Cancel(ids[1], false, CancelCondition::SetEndValue);
    Step(2);
    EXPECT_EQ(a, (std::vector<float>{2.5f, 5}));
    EXPECT_EQ(b, (std::vector<float>{10}));
    EXPECT_EQ(c, (std::vector<float>{2.5f, 5}));
}

TEST_F(SimpleTweenTest, CancelByObjectStopsOnlyThatObjectsTweens) {
    eng::GameObject& a = world.CreateObject("A");
    eng::GameObject& b = world.CreateObject("B");
    std::vector<float> a1, a2, bv, none;
    int aDone = 0, bDone = 0;
    Recorded(&a, 1, a1, &aDone);
    Recorded(&a, 1, a2, &aDone);
    Recorded(&b, 1, bv, &bDone);
    Recorded(nullptr, 1, none);
    Step();

    SimpleTween::Cancel(nullptr,
                        true);  // a missing object cancels nothing, not the owner-less tween
    SimpleTween::Cancel(&a, false);
    Step(2);
    EXPECT_EQ(a1, (std::vector<float>{2.5f, 2.5f}));
    EXPECT_EQ(a2, (std::vector<float>{2.5f, 2.5f}));
    EXPECT_EQ(aDone, 0);
    EXPECT_EQ(bv.size(), 3u);
    EXPECT_EQ(none.size(), 3u);

    // A destroyed object is none, and must not match tweens whose own owner is gone.
    eng::GameObject& gone = world.CreateObject("Gone");
    std::vector<float> orphan;
    Recorded(&gone, 1, orphan);
    world.DestroyImmediate(&gone);
    world.DestroyImmediate(&b);
    SimpleTween::Cancel(eng::Ref<eng::GameObject>(), true);
    Step();
    EXPECT_EQ(orphan.size(), 1u);
    EXPECT_EQ(bv.size(), 4u);  // an owner-less tween keeps running
    EXPECT_EQ(bDone, 1);
}

TEST_F(SimpleTweenTest, CancelByObjectWithAValueOrCondition) {
    eng::GameObject& a = world.CreateObject("A");
    std::vector<float> fv;
    int done = 0;
    Recorded(&a, 1, fv, &done);
    std::vector<eng::Vec3> pv;
    SimpleTween::Value(&a, eng::Vec3{}, eng::Vec3{4, 4, 4}, 1).SetOnUpdate([&](eng::Vec3 p) {
        pv.push_back(p);
    });
    Step();
    SimpleTween::Cancel(&a, true, 42.0f);
    Step();
    EXPECT_EQ(fv.back(), 42.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(pv, (std::vector<eng::Vec3>{{1, 1, 1}, {1, 1, 1}}));  // cancelled too, left as is

    Recorded(&a, 1, fv, &done);
    SimpleTween::Value(&a, eng::Vec3{}, eng::Vec3{4, 4, 4}, 1).SetOnUpdate([&](eng::Vec3 p) {
        pv.push_back(p);
    });
    Step();
    SimpleTween::Cancel(&a, false, eng::Vec3{7, 8, 9});
    Step();
    EXPECT_EQ(pv.back(), (eng::Vec3{7, 8, 9}));
    EXPECT_EQ(fv.back(), 2.5f);
    EXPECT_EQ(done, 1);

    Recorded(&a, 1, fv, &done);
    Step();
    SimpleTween::Cancel(&a, false, CancelCondition::SetEndValue);
    Step();
    EXPECT_EQ(fv.back(), 10.0f);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(SimpleTween::PoolSize(), 2u);  // all entries reused
}

TEST_F(SimpleTweenTest, CancelByIdAndStaleIdsAfterReuse) {
    std::vector<float> first, second;
    int done = 0;
    const TweenId oldId = Recorded(nullptr, 0.25f, first, &done).ID();
    Step();
    SimpleTweenObject& reused = Recorded(nullptr, 1, second, &done);
    ASSERT_NE(reused.ID(), oldId);
    SimpleTween::Cancel(oldId, true);
    SimpleTween::Cancel(oldId, true, CancelCondition::SetEndValue);
    Step(2);
    EXPECT_EQ(second, (std::vector<float>{2.5f, 5}));
    EXPECT_EQ(done, 1);

    SimpleTween::Cancel(reused.ID(), false, CancelCondition::SetStartValue);
    Step();
    EXPECT_EQ(second.back(), 0.0f);
    EXPECT_TRUE(reused.IsFree());

    // A cycled tween ends on cancel by id, without its completion.
    std::vector<float> cycled;
    int cycles = 0;
    const TweenId cycledId = Recorded(nullptr, 1, cycled, &cycles).SetCycled().ID();
    Step(5);
    EXPECT_EQ(cycles, 1);
    SimpleTween::Cancel(cycledId, false);
    Step(3);
    EXPECT_EQ(cycled, (std::vector<float>{2.5f, 5, 7.5f, 10, 2.5f, 2.5f}));
    EXPECT_EQ(cycles, 1);
}

TEST_F(SimpleTweenTest, RemoveTakesTheEntryOutAtOnceWithoutCallbacks) {
    std::vector<float> kept, removed;
    int done = 0;
    Recorded(nullptr, 1, kept);
    const TweenId id = Recorded(nullptr, 0.25f, removed, &done).ID();
    SimpleTween::Remove(id);
    EXPECT_EQ(SimpleTween::PoolSize(), 1u);
    Step();
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(done, 0);
    EXPECT_EQ(kept.size(), 1u);
}

TEST_F(SimpleTweenTest, RemoveDuringThePassKeepsEveryOtherEntryOnSchedule) {
    std::vector<float> a, b, c, d;
    TweenId bId = 0, cId = 0;
    Recorded(nullptr, 1, a).SetOnUpdate([&](float v) {
        a.push_back(v);
        SimpleTween::Remove(bId);  // an entry after the cursor
    });
    bId = Recorded(nullptr, 1, b).ID();
    cId = Recorded(nullptr, 1, c)
              .SetOnUpdate([&](float v) {
                  c.push_back(v);
                  SimpleTween::Remove(cId);  // its own entry, while its callback runs
              })
              .ID();
    Recorded(nullptr, 1, d);
    Step();
    EXPECT_EQ(a.size(), 1u);
    EXPECT_TRUE(b.empty());
    EXPECT_EQ(c.size(), 1u);
    EXPECT_EQ(d.size(), 1u);  // updated once although the pool shifted under it
    EXPECT_EQ(SimpleTween::PoolSize(), 2u);
    Step();
    EXPECT_EQ(a.size(), 2u);
    EXPECT_EQ(c.size(), 1u);
    EXPECT_EQ(d.size(), 2u);
}

TEST_F(SimpleTweenTest, MoveSetsTheWorldPositionUntilTheOwnerIsGone) {
    eng::GameObject& parent = world.CreateObject("Parent");
    parent.transform().SetPosition({10, 0, 0});
    eng::GameObject& mover = world.CreateObject("Mover", &parent.transform());
    std::vector<eng::Vec3> reported;
    int done = 0;
    SimpleTween::Move(&mover, eng::Vec3{0, 0, 0}, eng::Vec3{4, 8, 0}, 1)
        .SetOnUpdate([&](eng::Vec3 p) { reported.push_back(p); })
        .AddCompleteCallBack([&] { ++done; });
    Step();
    EXPECT_EQ(mover.transform().position(), (eng::Vec3{1, 2, 0}));
    EXPECT_EQ(mover.transform().localPosition(), (eng::Vec3{-9, 2, 0}));

    world.DestroyImmediate(&mover);
    Step(3);
    EXPECT_EQ(reported.size(), 4u);
    EXPECT_EQ(reported.back(), (eng::Vec3{4, 8, 0}));
    EXPECT_EQ(done, 1);
}

TEST_F(SimpleTweenTest, VectorValueTweenDoesNotMoveItsOwner) {
    eng::GameObject& owner = world.CreateObject("Owner");
    SimpleTween::Value(&owner, eng::Vec3{0, 0, 0}, eng::Vec3{4, 4, 4}, 1);
    Step();
    EXPECT_EQ(owner.transform().position(), (eng::Vec3{0, 0, 0}));
}

TEST_F(SimpleTweenTest, TweensCreatedByCallbacksDuringThePass) {
    std::vector<float> first, appended;
    SimpleTweenObject* firstEntry = nullptr;
    SimpleTweenObject* appendedEntry = nullptr;
    firstEntry = &Recorded(nullptr, 0.25f, first).AddCompleteCallBack([&] {
        // The completing entry is not free yet, so the new tween gets an entry of its own.
        appendedEntry = &Recorded(nullptr, 1, appended);
    });
    Step();
    ASSERT_NE(appendedEntry, nullptr);
    EXPECT_NE(appendedEntry, firstEntry);
    EXPECT_TRUE(appended.empty());  // appended during the pass: first updated next frame
    Step();
    EXPECT_EQ(appended, (std::vector<float>{2.5f}));

    // Pool now [free, running]. A callback of entry 1 reuses entry 0, below the cursor: next frame.
    std::vector<float> low;
    std::vector<float> trigger;
    bool made = false;
    appendedEntry->SetOnUpdate([&](float v) {
        trigger.push_back(v);
        if (!made) {
            made = true;
            Recorded(nullptr, 1, low);
        }
    });
    Step();
    EXPECT_TRUE(low.empty());
    Step();
    EXPECT_EQ(low, (std::vector<float>{2.5f}));
}

TEST_F(SimpleTweenTest, CancelledTweensCompletionNeverGetsItsOwnEntry) {
    std::vector<float> v, next;
    SimpleTweenObject* made = nullptr;
    SimpleTweenObject& cancelled =
        Recorded(nullptr, 1, v).AddCompleteCallBack([&] { made = &Recorded(nullptr, 1, next); });
    Step();
    SimpleTween::Cancel(cancelled.ID(), true);
    Step();
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, &cancelled);
    EXPECT_TRUE(cancelled.IsFree());
    EXPECT_FALSE(made->IsFree());
    EXPECT_EQ(SimpleTween::PoolSize(), 2u);
    Step();
    EXPECT_EQ(next, (std::vector<float>{2.5f}));
}

TEST_F(SimpleTweenTest, ReusedEntryAboveTheCursorRunsInTheSamePass) {
    std::vector<float> v, made;
    SimpleTweenObject& runner = Recorded(nullptr, 5, v);
    SimpleTweenObject& ended = Recorded(nullptr, 0.25f, v);
    Step();
    ASSERT_TRUE(ended.IsFree());
    // Pool [running, free]: a callback of entry 0 reuses entry 1, which the pass has yet to reach.
    SimpleTweenObject* reused = nullptr;
    runner.SetOnUpdate([&](float) {
        if (!reused) reused = &Recorded(nullptr, 1, made);
    });
    Step();
    EXPECT_EQ(reused, &ended);
    EXPECT_EQ(made, (std::vector<float>{2.5f}));
    EXPECT_EQ(SimpleTween::PoolSize(), 2u);
}

}  // namespace
}  // namespace Sorvo
