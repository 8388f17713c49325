/*
 * Checks that a group starts its steps together and runs its complete action once, on the last
 * arrival. Each step receives a continuation, which the tests either call at once or store and
 * call later, so that they decide the order of arrivals.
 */
#include "game/tween/parallel_tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace Sorvo {
namespace {

TEST(ParallelTweenTest, CompletesOnceOnTheLastArrivalInAnyOrder) {
    ParallelTween group;
    std::vector<std::function<void()>> pending;
    std::vector<int> started;
    // The index is captured by copy because the steps run in Start, after the loop variable is
    // gone.
    for (int i = 0; i < 5; ++i)
        group.Add([&, i](std::function<void()> next) {
            started.push_back(i);
            pending.push_back(std::move(next));
        });
    int completions = 0;
    group.Start([&] { ++completions; });
    EXPECT_EQ(started, (std::vector<int>{0, 1, 2, 3, 4}));  // all at once, in the order added
    for (int i : {3, 0, 4, 1}) pending[i]();
    EXPECT_EQ(completions, 0);
    pending[2]();
    EXPECT_EQ(completions, 1);
    pending[2]();  // a step breaking its contract does not complete the group again
    EXPECT_EQ(completions, 1);
}

TEST(ParallelTweenTest, StepsThatFinishAtOnceCompleteBeforeStartReturns) {
    ParallelTween group;
    for (int i = 0; i < 3; ++i) group.Add([](std::function<void()> next) { next(); });
    int completions = 0;
    group.Start([&] { ++completions; });
    EXPECT_EQ(completions, 1);
}

TEST(ParallelTweenTest, AbsentCompleteActionCompletesSilently) {
    ParallelTween group;
    int ran = 0;
    group.Add([&](std::function<void()> next) {
        ++ran;
        next();
    });
    group.Start(nullptr);
    EXPECT_EQ(ran, 1);
}

// Completion is triggered by a step's arrival, so without steps nothing can trigger it.
TEST(ParallelTweenTest, GroupWithoutStepsNeverCompletes) {
    ParallelTween group;
    bool completed = false;
    group.Start([&] { completed = true; });
    EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace Sorvo
