/*
 * Drives single tweens by hand through Update and checks what they report. A tween is built with a
 * start, an end and a duration, gets its callbacks and options through chained setters, and then
 * each Update advances its time, reports a value and, at the end, runs the complete callbacks and
 * frees the entry. Cancel changes what the following update reports, and Rebuild makes the same
 * object a new tween. Most steps are 0.25, which floats hold exactly, so the results can be
 * compared for equality.
 */
#include "game/tween/simple_tween_object.h"

#include <gtest/gtest.h>

#include <vector>

namespace Sorvo {
namespace {

// Records what one tween reports; the tween is updated directly, without the engine.
struct Recorder {
    std::vector<float> values;
    std::vector<eng::Vec3> positions;
    int completions = 0;

    // The callbacks keep this Recorder's address, so it must stay alive and in place while the
    // tween is updated. Returning the tween lets a test chain further setters.
    SimpleTweenObject& Watch(SimpleTweenObject& t) {
        return t.SetOnUpdate([this](float v) { values.push_back(v); })
            .SetOnUpdate([this](eng::Vec3 v) { positions.push_back(v); })
            .AddCompleteCallBack([this] { ++completions; });
    }
};

TEST(SimpleTweenObjectTest, ZeroToTenOverOneSecond) {
    SimpleTweenObject t(nullptr, 0, 10, 1);
    Recorder r;
    r.Watch(t);
    for (int i = 0; i < 3; ++i) t.Update(0.25f);
    EXPECT_EQ(r.values, (std::vector<float>{2.5f, 5, 7.5f}));
    EXPECT_EQ(r.completions, 0);
    EXPECT_FALSE(t.IsFree());
    t.Update(0.25f);
    EXPECT_EQ(r.values.back(), 10.0f);
    EXPECT_EQ(r.completions, 1);
    EXPECT_TRUE(t.IsFree());
    t.Update(0.25f);  // a free entry does nothing
    EXPECT_EQ(r.values.size(), 4u);
    EXPECT_EQ(r.completions, 1);
}

TEST(SimpleTweenObjectTest, EndValueIsExactAfterOvershoot) {
    SimpleTweenObject t(nullptr, 1, 2, 0.3f);
    Recorder r;
    r.Watch(t).SetEase(EaseAnim::EaseOutElastic);
    t.Update(0.2f);
    // The time is now 0.4 of 0.3. The last report must be the end value itself, not the elastic
    // curve evaluated past its end.
    t.Update(0.2f);
    EXPECT_EQ(r.values.back(), 2.0f);
    EXPECT_EQ(r.completions, 1);
}

TEST(SimpleTweenObjectTest, DelayHoldsTheFirstUpdates) {
    SimpleTweenObject t(nullptr, 0, 10, 1);
    Recorder r;
    r.Watch(t).SetDelay(0.5f);
    t.Update(0.25f);
    t.Update(0.25f);
    EXPECT_TRUE(r.values.empty());
    // The two updates before this one use up the delay of 0.5, so the tween's own time is only
    // 0.25 here and the value 2.5.
    t.Update(0.25f);
    EXPECT_EQ(r.values, (std::vector<float>{2.5f}));
}

TEST(SimpleTweenObjectTest, ZeroOrNegativeDurationEndsAtFirstUpdateAfterDelay) {
    for (float duration : {0.0f, -1.0f}) {
        SimpleTweenObject t(nullptr, 3, 5, duration);
        Recorder r;
        r.Watch(t).SetDelay(0.1f);
        // This update outlasts the delay by 0.15, yet reports nothing: the rest is not passed on
        // to the tween, which would otherwise end here.
        t.Update(0.25f);
        EXPECT_TRUE(r.values.empty());
        t.Update(0.25f);
        EXPECT_EQ(r.values, (std::vector<float>{5}));
        EXPECT_EQ(r.completions, 1);
        EXPECT_TRUE(t.IsFree());
    }
}

TEST(SimpleTweenObjectTest, VectorTweenReportsEveryComponent) {
    SimpleTweenObject t(nullptr, eng::Vec3{0, 10, -4}, eng::Vec3{4, 6, 0}, 1, false);
    Recorder r;
    r.Watch(t).SetEase(EaseAnim::EaseInQuad);
    t.Update(0.5f);
    t.Update(0.5f);
    ASSERT_EQ(r.positions.size(), 2u);
    // EaseInQuad gives 0.25 at half time, so each component has covered a quarter of its way: 0 +
    // 1, 10 - 1, -4 + 1.
    EXPECT_EQ(r.positions[0], (eng::Vec3{1, 9, -3}));
    EXPECT_EQ(r.positions[1], (eng::Vec3{4, 6, 0}));
    EXPECT_TRUE(r.values.empty());  // the float callback belongs to float tweens
}

TEST(SimpleTweenObjectTest, SetEaseSelectsTheCurveAndFallsBackToLinear) {
    struct Case {
        EaseAnim ease;
        float expected;  // value after half the time, 0 -> 1
    };
    const Case cases[] = {{EaseAnim::EaseInQuad, 0.25f},
                          {EaseAnim::EaseOutBounce, 0.765625f},
                          {static_cast<EaseAnim>(31), 0.5f},
                          {static_cast<EaseAnim>(-3), 0.5f}};
    for (const Case& c : cases) {
        SimpleTweenObject t(nullptr, 0, 1, 1);
        Recorder r;
        r.Watch(t).SetEase(c.ease);
        t.Update(0.5f);
        // at() throws if nothing was reported, where [] would read past the end of the vector.
        EXPECT_FLOAT_EQ(r.values.at(0), c.expected) << static_cast<int>(c.ease);
    }
}

// A cancel after two of four updates (value 5 of 0 -> 10): one last report, callbacks per
// OnComplete.
TEST(SimpleTweenObjectTest, CancelFormsLeaveTheirValue) {
    enum class Form { Condition, FloatValue };
    // form selects the Cancel overload. Condition rows ignore val, and FloatValue rows ignore
    // condition.
    struct Case {
        const char* name;
        Form form;
        CancelCondition condition;
        float val;
        bool onComplete;
        float lastReport;
    };
    const Case cases[] = {
        {"as is", Form::Condition, CancelCondition::AsIs, 0, false, 5},
        {"as is, complete", Form::Condition, CancelCondition::AsIs, 0, true, 5},
        {"end value", Form::Condition, CancelCondition::SetEndValue, 0, false, 10},
        {"start value, complete", Form::Condition, CancelCondition::SetStartValue, 0, true, 0},
        {"value", Form::FloatValue, CancelCondition::AsIs, 42, false, 42},
        {"value, complete", Form::FloatValue, CancelCondition::AsIs, -1, true, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimpleTweenObject t(nullptr, 0, 10, 1);
        Recorder r;
        // The tween is cycled so that the test also shows a cancel ending the repetition;
        // otherwise the entry would never become free.
        r.Watch(t).SetCycled();
        t.Update(0.25f);
        t.Update(0.25f);
        if (c.form == Form::Condition) {
            t.Cancel(c.onComplete, c.condition);
        } else {
            t.Cancel(c.onComplete, c.val);
        }
        EXPECT_FALSE(t.IsCycled());
        // This brings the time to 0.75 of 1, so a completion can come only from onComplete, not
        // from the time running out.
        t.Update(0.25f);
        EXPECT_EQ(r.values, (std::vector<float>{2.5f, 5, c.lastReport}));
        EXPECT_EQ(r.completions, c.onComplete ? 1 : 0);
        EXPECT_TRUE(t.IsFree());
        t.Update(0.25f);
        EXPECT_EQ(r.values.size(), 3u);
    }
}

TEST(SimpleTweenObjectTest, CancelledTweenWhoseTimeRunsOutStillCompletes) {
    SimpleTweenObject t(nullptr, 0, 10, 1);
    Recorder r;
    r.Watch(t);
    for (int i = 0; i < 3; ++i) t.Update(0.25f);
    t.Cancel(false, CancelCondition::AsIs);
    // The time reaches 1 in this update, so the completion runs although the cancel passed false.
    t.Update(0.25f);
    EXPECT_EQ(r.values.back(), 7.5f);  // the cancel's value stands, not the end value
    EXPECT_EQ(r.completions, 1);
    EXPECT_TRUE(t.IsFree());
}

TEST(SimpleTweenObjectTest, VectorValueCancelReportsExactlyThatVector) {
    SimpleTweenObject t(nullptr, eng::Vec3{}, eng::Vec3{8, 8, 8}, 1, false);
    Recorder r;
    r.Watch(t);
    t.Update(0.25f);
    t.Cancel(true, eng::Vec3{1, 2, 3});
    // Without the cancel this update would report 4, 4, 4. The given vector is reported as it is,
    // not scaled by the progress.
    t.Update(0.25f);
    EXPECT_EQ(r.positions.back(), (eng::Vec3{1, 2, 3}));
    EXPECT_EQ(r.completions, 1);
    EXPECT_TRUE(t.IsFree());
}

TEST(SimpleTweenObjectTest, CancelDuringDelayFreesWithoutCallbacks) {
    SimpleTweenObject t(nullptr, 0, 10, 1);
    Recorder r;
    r.Watch(t).SetDelay(1);
    t.Update(0.25f);
    // Both arguments ask for a callback, but the tween is still 0.75 short of starting, so neither
    // has an effect.
    t.Cancel(true, CancelCondition::SetEndValue);
    t.Update(0.25f);
    EXPECT_TRUE(t.IsFree());
    EXPECT_TRUE(r.values.empty());
    EXPECT_EQ(r.completions, 0);
}

TEST(SimpleTweenObjectTest, CycledTweenRestartsFromTheStartValue) {
    SimpleTweenObject t(nullptr, 0, 1, 0.5f);
    Recorder r;
    r.Watch(t).SetEase(EaseAnim::EaseInQuad).SetCycled();
    const TweenId id = t.ID();
    for (int i = 0; i < 4; ++i) t.Update(0.25f);
    // Each cycle takes two updates: half time gives 0.5 * 0.5 = 0.25, then the end value 1. Each
    // cycle also runs the completion once and keeps the id.
    EXPECT_EQ(r.values, (std::vector<float>{0.25f, 1, 0.25f, 1}));
    EXPECT_EQ(r.completions, 2);
    EXPECT_FALSE(t.IsFree());
    EXPECT_EQ(t.ID(), id);
    t.Update(0.25f);
    t.Cancel(false, CancelCondition::AsIs);
    t.Update(0.1f);  // the time does not run out in this update, so no completion
    EXPECT_EQ(r.values, (std::vector<float>{0.25f, 1, 0.25f, 1, 0.25f, 0.25f}));
    EXPECT_EQ(r.completions, 2);
    EXPECT_TRUE(t.IsFree());
}

TEST(SimpleTweenObjectTest, CompletionCallbacksRunInOrderAndEmptyOnesAreIgnored) {
    SimpleTweenObject t(nullptr, 0, 1, 0.1f);
    std::vector<int> order;
    // The empty callback sits between two real ones because calling an empty std::function throws,
    // which would keep the second from running.
    t.AddCompleteCallBack([&] { order.push_back(1); })
        .AddCompleteCallBack(nullptr)
        .AddCompleteCallBack([&] { order.push_back(2); });
    t.Update(1);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST(SimpleTweenObjectTest, RebuiltEntryIsLikeANewOne) {
    SimpleTweenObject t(nullptr, 0, 10, 1);
    Recorder old;
    old.Watch(t).SetEase(EaseAnim::EaseInCubic).SetDelay(2).SetCycled();
    t.Update(0.25f);
    const TweenId oldId = t.ID();

    t.Rebuild(nullptr, 0, 4, 1);
    // Ids are handed out in sequence, so this holds only while no other tween is built in between.
    EXPECT_EQ(t.ID(), oldId + 1);
    EXPECT_FALSE(t.IsCycled());
    EXPECT_FALSE(t.IsFree());
    Recorder r;
    t.SetOnUpdate([&](float v) { r.values.push_back(v); });
    t.Update(0.5f);  // no delay, linear
    t.Update(0.5f);
    // The change is 4, so linear gives 2 at half time; a leftover EaseInCubic would give 0.5.
    EXPECT_EQ(r.values, (std::vector<float>{2, 4}));
    EXPECT_TRUE(t.IsFree());  // no longer cycled
    EXPECT_TRUE(old.values.empty());
    // The new recorder sets no complete callback, so an old one that survived Rebuild would be
    // counted here.
    EXPECT_EQ(old.completions, 0);
}

}  // namespace
}  // namespace Sorvo
