/*
 * Carries one tween from setup to release: Rebuild wipes the entry through Reset and stores its
 * values, then Update adds the frame time, computes the value as start plus eased change and
 * reports it. When the time is up the completion callbacks run, and the entry either restarts for
 * another cycle or is freed. Cancel calls only set fields for the following Update to act on, so
 * no callback runs from inside Cancel.
 */
#include "game/tween/simple_tween_object.h"

#include <limits>
#include <utility>

namespace Sorvo {

TweenId SimpleTweenObject::lastID = 0;

SimpleTweenObject::SimpleTweenObject(eng::Ref<eng::GameObject> gO, float start, float end,
                                     float time) {
    Rebuild(gO, start, end, time);
}

SimpleTweenObject::SimpleTweenObject(eng::Ref<eng::GameObject> gO, eng::Vec3 startPosition_,
                                     eng::Vec3 endPosition_, float time, bool move) {
    Rebuild(gO, startPosition_, endPosition_, time, move);
}

// A reused entry must be like a new one in every respect, so both kinds of value are cleared.
void SimpleTweenObject::Reset(eng::Ref<eng::GameObject> gO, float time) {
    ownerObject = gO;
    lastID = lastID == std::numeric_limits<TweenId>::max() ? 1 : lastID + 1;
    id = lastID;
    easeAnim = EaseAnim::EaseLinear;
    EaseFunc = &EaseLinear;
    isFree = isCycled = isCanceled = onComplete = timeLeft = false;
    startValue = endValue = dValue = currValue = 0;
    startPosition = endPosition = dPosition = currPosition = {};
    tweenTime = time;
    currTime = 0;
    delay = 0;
    completeCallBack.clear();
    UpdateCallBack = nullptr;
    UpdateCallBackV3 = nullptr;
    stt = STT::FloatTween;
    cancelCondition = CancelCondition::AsIs;
}

void SimpleTweenObject::Rebuild(eng::Ref<eng::GameObject> gO, float start, float end, float time) {
    // Reset has to come first, since it zeroes both kinds of value and would wipe anything stored
    // before it.
    Reset(gO, time);
    startValue = start;
    endValue = end;
    dValue = end - start;
    currValue = start;
    stt = STT::FloatTween;
}

void SimpleTweenObject::Rebuild(eng::Ref<eng::GameObject> gO, eng::Vec3 startPosition_,
                                eng::Vec3 endPosition_, float time, bool move) {
    Reset(gO, time);
    startPosition = startPosition_;
    endPosition = endPosition_;
    dPosition = endPosition_ - startPosition_;
    currPosition = startPosition_;
    stt = move ? STT::Vector3TweenMove : STT::Vector3Tween;
}

// Keeps the id, curve and callbacks, so a cycled tween can still be cancelled by the same id. Time
// past the end is dropped: at 1.02 s of a 1 s tween the next cycle starts from 0. The delay is not
// repeated.
void SimpleTweenObject::Restart() {
    currTime = 0;
    delay = 0;
    currValue = startValue;
    currPosition = startPosition;
    dValue = endValue - startValue;
    dPosition = endPosition - startPosition;
    isFree = isCanceled = onComplete = false;
}

SimpleTweenObject& SimpleTweenObject::SetEase(EaseAnim ease) {
    easeAnim = ease;
    EaseFunc = EaseFunctionOf(ease);
    return *this;
}

// On a tween already under way this pauses it, because currTime stands still while the delay runs
// down.
SimpleTweenObject& SimpleTweenObject::SetDelay(float delay_) {
    delay = delay_;
    return *this;
}

SimpleTweenObject& SimpleTweenObject::SetOnUpdate(std::function<void(float)> callback) {
    UpdateCallBack = std::move(callback);
    return *this;
}

SimpleTweenObject& SimpleTweenObject::SetOnUpdate(std::function<void(eng::Vec3)> callback) {
    UpdateCallBackV3 = std::move(callback);
    return *this;
}

SimpleTweenObject& SimpleTweenObject::AddCompleteCallBack(std::function<void()> callback) {
    if (callback) completeCallBack.push_back(std::move(callback));
    return *this;
}

SimpleTweenObject& SimpleTweenObject::SetCycled() {
    isCycled = true;
    return *this;
}

// Clearing isCycled makes a cancelled tween end in Free even if its time runs out in the same
// update.
void SimpleTweenObject::MarkCanceled(bool OnComplete, CancelCondition condition) {
    cancelCondition = condition;
    isCanceled = true;
    isCycled = false;
    onComplete = OnComplete;
}

// Start and end are overwritten too, so a later cancel with SetEndValue or SetStartValue, issued
// before the update, still leaves val.
void SimpleTweenObject::Cancel(bool OnComplete, float val) {
    MarkCanceled(OnComplete, CancelCondition::AsIs);
    currValue = startValue = endValue = val;
}

void SimpleTweenObject::Cancel(bool OnComplete, eng::Vec3 val) {
    MarkCanceled(OnComplete, CancelCondition::AsIs);
    currPosition = val;
}

void SimpleTweenObject::Cancel(bool OnComplete, CancelCondition condition) {
    MarkCanceled(OnComplete, condition);
}

void SimpleTweenObject::Update(float deltaTime) {
    if (isFree) return;

    // The entry is freed only after this update's callbacks, so no callback of this tween can be
    // handed its entry for a new tween; a cancel issued by those callbacks waits for the next
    // update.
    const bool canceled = isCanceled;
    if (canceled) {
        if (cancelCondition == CancelCondition::SetEndValue) {
            currValue = endValue;
            currPosition = endPosition;
        } else if (cancelCondition == CancelCondition::SetStartValue) {
            currValue = startValue;
            currPosition = startPosition;
        }
    }

    // The update that uses up the delay also returns, and its excess is not carried over. With a
    // delay of 0.05 and frames of 0.03, two updates wait (0.02, then -0.01) and the third starts
    // with currTime 0.03.
    if (delay > 0) {
        delay -= deltaTime;
        if (canceled) Free();  // cancelled while waiting: no callbacks at all
        return;
    }

    currTime += deltaTime;
    // A duration of 0 is up at once, so no curve is asked to divide by it.
    timeLeft = currTime >= tweenTime;

    if (!canceled) {
        if (stt == STT::FloatTween) {
            // From 2 to 6 over 1 s, linear easing at 0.5 s gives 2 + 4 * 0.5 = 4. The last value
            // is endValue itself, free of rounding and overshoot.
            currValue = timeLeft ? endValue : startValue + EaseFunc(currTime, dValue, tweenTime);
        } else if (timeLeft) {
            currPosition = endPosition;
        } else {
            currPosition = {startPosition.x + EaseFunc(currTime, dPosition.x, tweenTime),
                            startPosition.y + EaseFunc(currTime, dPosition.y, tweenTime),
                            startPosition.z + EaseFunc(currTime, dPosition.z, tweenTime)};
        }
    }

    Report();

    if (timeLeft) {
        RunCompleteCallBacks();
        // Read after the callbacks, so a cancel made by one of them stops the cycle here.
        if (isCycled) {
            Restart();
        } else {
            Free();
        }
    } else if (canceled) {
        if (onComplete) RunCompleteCallBacks();
        Free();
    }
}

// The owner moves before the callback runs, so the callback sees the new position; if the owner is
// gone, the callback still runs.
void SimpleTweenObject::Report() {
    if (stt == STT::Vector3TweenMove) {
        if (eng::GameObject* owner = ownerObject.Get())
            owner->transform().SetPosition(currPosition);
    }
    // The callback is moved out while it runs, so that it may replace itself through a handle.
    if (stt == STT::FloatTween) {
        if (!UpdateCallBack) return;
        auto callback = std::move(UpdateCallBack);
        // A moved-from std::function has an unspecified state; emptying it lets the check after
        // the call tell whether a replacement was set.
        UpdateCallBack = nullptr;
        callback(currValue);
        if (!UpdateCallBack) UpdateCallBack = std::move(callback);
    } else {
        if (!UpdateCallBackV3) return;
        auto callback = std::move(UpdateCallBackV3);
        UpdateCallBackV3 = nullptr;
        callback(currPosition);
        if (!UpdateCallBackV3) UpdateCallBackV3 = std::move(callback);
    }
}

void SimpleTweenObject::RunCompleteCallBacks() {
    // Copies, since a callback may add further callbacks to this tween; those run at its next end.
    for (size_t i = 0, n = completeCallBack.size(); i < n; ++i) {
        auto callback = completeCallBack[i];
        callback();
    }
}

// The id stays until the next Rebuild, so a search for a running tween must test isFree as well.
void SimpleTweenObject::Free() {
    isFree = true;
    // Let go of what the callbacks captured now rather than when the entry is reused.
    completeCallBack.clear();
    UpdateCallBack = nullptr;
    UpdateCallBackV3 = nullptr;
}

}  // namespace Sorvo
