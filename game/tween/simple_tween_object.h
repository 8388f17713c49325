#pragma once
// One pooled tween: interpolates a float or a 3D vector from a start to an end value over a
// duration, reports every value once per frame and runs its completion callbacks when it ends.
// SimpleTween's pool owns every entry; a handle is valid only until its tween ends, after which the
// entry may go to another caller with a new id: cancel by id, not through a kept handle.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/tween/ease.h"

namespace Sorvo {

// A tween's id: 64 bits, so that years of tweens never hand out an id twice.
using TweenId = int64_t;

// Kind of tween; a move tween also sets the world position of its owner.
enum class STT : int { FloatTween = 0, Vector3Tween = 1, Vector3TweenMove = 2 };

// Which value a cancel leaves.
enum class CancelCondition : int { SetStartValue = 0, SetEndValue = 1, AsIs = 2 };

class SimpleTweenObject {
public:
    using EaseFunction = float (*)(float t, float c, float d);

    SimpleTweenObject(eng::Ref<eng::GameObject> gO, float start, float end, float time);
    SimpleTweenObject(eng::Ref<eng::GameObject> gO, eng::Vec3 startPosition, eng::Vec3 endPosition,
                      float time, bool move);
    SimpleTweenObject(const SimpleTweenObject&) = delete;
    SimpleTweenObject& operator=(const SimpleTweenObject&) = delete;

    TweenId ID() const { return id; }
    bool IsFree() const { return isFree; }
    bool IsCycled() const { return isCycled; }

    // Chainable setters; they take effect at the tween's next update.
    SimpleTweenObject& SetEase(EaseAnim ease);  // values outside the enumeration select EaseLinear
    SimpleTweenObject& SetDelay(float delay);   // seconds before the value starts moving
    SimpleTweenObject& SetOnUpdate(std::function<void(float)> callback);
    SimpleTweenObject& SetOnUpdate(std::function<void(eng::Vec3)> callback);
    // Completion callbacks run in the order added; an empty one is ignored.
    SimpleTweenObject& AddCompleteCallBack(std::function<void()> callback);
    // The tween restarts from the start value after every completion.
    SimpleTweenObject& SetCycled();

    // Cancels take effect at the next update: one last report of the left value, completion
    // callbacks only with OnComplete (or when the time runs out in that update), then the entry is
    // free.
    void Cancel(bool OnComplete, float val);
    void Cancel(bool OnComplete, eng::Vec3 val);
    void Cancel(bool OnComplete, CancelCondition cancelCondition);

    // Used by the engine.
    void Update(float deltaTime);
    void Rebuild(eng::Ref<eng::GameObject> gO, float start, float end, float time);
    void Rebuild(eng::Ref<eng::GameObject> gO, eng::Vec3 startPosition, eng::Vec3 endPosition,
                 float time, bool move);
    void Restart();
    // Long-play tests start the ids near their limit.
    static void SetLastID(TweenId last) { lastID = last; }

    // The easing curves: t = time run so far, c = change, d = duration; they return c * f(t / d),
    // leaving the start value to the caller. Defined in ease.cpp.
    static EaseFunction EaseFunctionOf(EaseAnim ease);
    static float EaseLinear(float t, float c, float d);
    static float EaseInSine(float t, float c, float d);
    static float EaseOutSine(float t, float c, float d);
    static float EaseInOutSine(float t, float c, float d);
    static float EaseInQuad(float t, float c, float d);
    static float EaseOutQuad(float t, float c, float d);
    static float EaseInOutQuad(float t, float c, float d);
    static float EaseInCubic(float t, float c, float d);
    static float EaseOutCubic(float t, float c, float d);
    static float EaseInOutCubic(float t, float c, float d);
    static float EaseInQuart(float t, float c, float d);
    static float EaseOutQuart(float t, float c, float d);
    static float EaseInOutQuart(float t, float c, float d);
    static float EaseInQuint(float t, float c, float d);
    static float EaseOutQuint(float t, float c, float d);
    static float EaseInOutQuint(float t, float c, float d);
    static float EaseInExpo(float t, float c, float d);
    static float EaseOutExpo(float t, float c, float d);
    static float EaseInOutExpo(float t, float c, float d);
    static float EaseInCirc(float t, float c, float d);
    static float EaseOutCirc(float t, float c, float d);
    static float EaseInOutCirc(float t, float c, float d);
    static float EaseInBack(float t, float c, float d);  // also logs every evaluation
    static float EaseOutBack(float t, float c, float d);
    static float EaseInOutBack(float t, float c, float d);
    static float EaseInElastic(float t, float c, float d);
    static float EaseOutElastic(float t, float c, float d);
    static float EaseInOutElastic(float t, float c, float d);
    static float EaseInBounce(float t, float c, float d);
    static float EaseOutBounce(float t, float c, float d);
    static float EaseInOutBounce(float t, float c, float d);

private:
    friend class SimpleTween;

    void Reset(eng::Ref<eng::GameObject> gO, float time);
    void MarkCanceled(bool OnComplete, CancelCondition condition);
    void Report();
    void RunCompleteCallBacks();
    void Free();

    static TweenId lastID;  // last id handed out; the first id is 1; after the largest comes 1

    eng::Ref<eng::GameObject> ownerObject;
    TweenId id = 0;
    EaseAnim easeAnim = EaseAnim::EaseLinear;
    bool isFree = false;
    bool isCycled = false;
    float startValue = 0, endValue = 0;
    float dValue = 0;
    float currValue = 0;
    eng::Vec3 startPosition, endPosition;
    eng::Vec3 dPosition;
    eng::Vec3 currPosition;
    float tweenTime = 0;  // seconds
    float currTime = 0;   // seconds run so far
    float delay = 0;      // remaining start delay, seconds
    std::vector<std::function<void()>> completeCallBack;
    std::function<void(float)> UpdateCallBack;
    std::function<void(eng::Vec3)> UpdateCallBackV3;
    EaseFunction EaseFunc = &EaseLinear;
    STT stt = STT::FloatTween;
    CancelCondition cancelCondition = CancelCondition::AsIs;
    bool isCanceled = false;
    bool onComplete = false;
    bool timeLeft = false;
};

}  // namespace Sorvo
