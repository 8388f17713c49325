#pragma once
// The tween engine: one component on a scene object of its own that survives scene changes,
// created with the first tween. Its per-frame pass advances every pooled tween.
//
//     SimpleTween::Value(&gameObject(), 0, 1, 0.5f)
//         .SetEase(EaseAnim::EaseOutBack)
//         .SetOnUpdate([this](float v) { ... })
//         .AddCompleteCallBack([] { ... });
#include <memory>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "game/tween/free_slots.h"
#include "game/tween/simple_tween_object.h"

namespace Sorvo {

class SimpleTween : public eng::Component {
public:
    static constexpr float PI = 3.1415927f;
    static constexpr float PId2 = PI * 0.5f;

    static eng::Ref<SimpleTween> Instance;

    // Makes sure the engine exists: a new "SimpleTween" object with a fresh, empty pool.
    static void Create();

    // New tweens; the handle stays valid until the tween ends. gO may be none.
    static SimpleTweenObject& Value(eng::Ref<eng::GameObject> gO, float start, float end,
                                    float time);
    static SimpleTweenObject& Value(eng::Ref<eng::GameObject> gO, eng::Vec3 startPosition,
                                    eng::Vec3 endPosition, float time);
    // A vector tween whose value also becomes the world position of gO.
    static SimpleTweenObject& Move(eng::Ref<eng::GameObject> gO, eng::Vec3 startPosition,
                                   eng::Vec3 endPosition, float time);

    // Cancels every tween of gO (a missing gO cancels nothing).
    static void Cancel(eng::Ref<eng::GameObject> gO, bool OnComplete);
    static void Cancel(eng::Ref<eng::GameObject> gO, bool OnComplete, float val);
    static void Cancel(eng::Ref<eng::GameObject> gO, bool OnComplete, eng::Vec3 val);
    static void Cancel(eng::Ref<eng::GameObject> gO, bool OnComplete,
                       CancelCondition cancelCondition);
    // Cancels the running tween with this id; an id whose entry has been reused matches nothing.
    static void Cancel(TweenId id, bool OnComplete);
    static void Cancel(TweenId id, bool OnComplete, CancelCondition cancelCondition);
    // Takes the entry with this id out of the pool at once, without callbacks.
    static void Remove(TweenId id);

    // The shared get-or-reuse step of Value and Move: the first free entry, else a new one.
    static SimpleTweenObject& CreateTweenObject(eng::Ref<eng::GameObject> gO, float start,
                                                float end, float time);
    static SimpleTweenObject& CreateTweenObject(eng::Ref<eng::GameObject> gO,
                                                eng::Vec3 startPosition, eng::Vec3 endPosition,
                                                float time, bool move);

    // Number of pooled entries, free or not.
    static size_t PoolSize() { return tweenObjects.size() - holes; }

    // The per-frame pass, with the frame time.
    void Update() override;

private:
    template <class... A>
    static SimpleTweenObject& GetOrReuse(const A&... args);
    template <class F>
    static void ForEachOwnedBy(const eng::Ref<eng::GameObject>& gO, F&& f);
    static SimpleTweenObject* FindRunning(TweenId id);
    // Takes the entry out, leaving an empty slot so that no other entry moves; a removed entry
    // whose callback may be running lives until the pass ends.
    static void TakeOut(size_t index);
    // Closes the empty slots once they are many, so that taking out is constant time on average.
    static void CloseHoles();

    // The pool in creation order; a slot is empty (nullptr) once its entry has been taken out.
    static std::vector<std::unique_ptr<SimpleTweenObject>> tweenObjects;
    static FreeSlots freeSlots;  // the pool's free entries, lowest index first
    static size_t holes;         // empty slots in tweenObjects

    int length = 0;    // pool size at the start of this frame's pass
    int freeInd = -1;  // index of the last entry found free in this frame's pass
    bool inPass = false;
    std::vector<std::unique_ptr<SimpleTweenObject>> retired;
};

}  // namespace Sorvo
