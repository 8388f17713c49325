/*
 * Checks that a sequence runs its steps one after another. Each step receives a continuation, and
 * calling it starts the next step or, after the last one, completes the sequence. Steps here call
 * it at once, keep it for later, or hand it to a tween's complete callback, so the chain runs
 * inside Start or across frames. Break ends the sequence early.
 */
#include "game/tween/tween_seq.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "game/tween/parallel_tween.h"
#include "game/tween/simple_tween.h"

namespace Sorvo {
namespace {

TEST(TweenSeqTest, StepsThatFinishAtOnceAllRunInsideStart) {
    TweenSeq seq;
    std::vector<int> order;
    for (int i = 0; i < 3; ++i)
        seq.Add([&order, i](std::function<void()> next) {
            order.push_back(i);
            next();
        });
    seq.Start();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(seq.IsComplete());
}

TEST(TweenSeqTest, EachStepWaitsForThePreviousContinuation) {
    TweenSeq seq;
    std::vector<std::function<void()>> pending;
    std::vector<int> started;
    for (int i = 0; i < 3; ++i)
        seq.Add([&, i](std::function<void()> next) {
            started.push_back(i);
            pending.push_back(std::move(next));
        });
    seq.Start();
    EXPECT_EQ(started, (std::vector<int>{0}));
    EXPECT_FALSE(seq.IsComplete());
    pending[0]();
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    pending[1]();
    // The last step has started but not called its continuation, and only that call completes the
    // sequence.
    EXPECT_FALSE(seq.IsComplete());
    pending[2]();
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(seq.IsComplete());
}

TEST(TweenSeqTest, BreakStopsTheChain) {
    TweenSeq seq;
    std::function<void()> pending;
    bool lastStarted = false;
    seq.Add([](std::function<void()> next) { next(); });
    seq.Add([&](std::function<void()> next) { pending = std::move(next); });
    seq.Add([&](std::function<void()> next) {
        lastStarted = true;
        next();
    });
    // The first step finishes at once, so Start goes on to the second, which holds its
    // continuation and leaves the sequence waiting.
    seq.Start();
    EXPECT_FALSE(seq.IsComplete());
    seq.Break();
    EXPECT_TRUE(seq.IsComplete());
    pending();  // the running step finishes later: nothing follows
    EXPECT_FALSE(lastStarted);
    EXPECT_TRUE(seq.IsComplete());
}

TEST(TweenSeqTest, StepMayBreakItsOwnSequence) {
    TweenSeq seq;
    bool secondStarted = false;
    std::string capturedByStep = "kept alive while the step runs";
    std::string seen;
    // The step captures a copy of seq. Breaking the copy also completes the original, so copies
    // act on the same sequence.
    seq.Add([seq, capturedByStep, &seen](std::function<void()> next) mutable {
        seq.Break();  // empties the list holding this very step
        // Reading a capture after the list is emptied works only if the running step is held
        // somewhere outside that list.
        seen = capturedByStep;
        next();
    });
    seq.Add([&](std::function<void()>) { secondStarted = true; });
    seq.Start();
    EXPECT_EQ(seen, capturedByStep);
    EXPECT_FALSE(secondStarted);
    EXPECT_TRUE(seq.IsComplete());
}

TEST(TweenSeqTest, SequenceWithoutStepsIsCompleteAtOnce) {
    TweenSeq seq;
    seq.Start();
    EXPECT_TRUE(seq.IsComplete());
}

// The reels and win shows build their sequences and groups as locals, start them and let them go;
// the tween engine's callbacks carry them on across frames.
TEST(TweenSeqTest, DroppedSequencesAndGroupsRunOnThroughTheTweenEngine) {
    eng::World world;
    std::vector<std::string> events;
    auto tweenStep = [&events](std::string name, float time) {
        // The returned step uses a tween purely as a timer. Name and next are copied into the
        // callback because it runs frames after the step has returned.
        return [&events, name, time](std::function<void()> next) {
            SimpleTween::Value(nullptr, 0, 1, time).AddCompleteCallBack([&events, name, next] {
                events.push_back(name);
                next();
            });
        };
    };
    {
        TweenSeq seq;
        seq.Add([&](std::function<void()> next) {
            // This group goes out of scope when the step returns, while both its tweens are still
            // running.
            ParallelTween group;
            group.Add(tweenStep("reel 1", 0.5f));
            // The shorter tween is added second, so the expected events follow the finishing times
            // and not the order of adding.
            group.Add(tweenStep("reel 0", 0.25f));
            group.Start([&events, next] {
                events.push_back("reels stopped");
                next();
            });
        });
        seq.Add(tweenStep("win show", 0.25f));
        seq.Add([&events](std::function<void()> next) {
            events.push_back("done");
            next();
        });
        seq.Start();
    }
    // The slower reel and the win show need 0.5 + 0.25, which is three frames; the fourth leaves
    // room for a tween first updated a frame after its creation.
    for (int i = 0; i < 4; ++i) world.Step(0.25f);
    EXPECT_EQ(events,
              (std::vector<std::string>{"reel 0", "reel 1", "reels stopped", "win show", "done"}));
}

}  // namespace
}  // namespace Sorvo
