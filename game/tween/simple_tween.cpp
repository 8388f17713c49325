#include "game/tween/simple_tween.h"

#include "engine/content/registry.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/services/log.h"
#include "game/tween/dont_destroy_obj.h"

namespace Sorvo {

namespace {
// After a burst the pool shrinks by one free entry per frame back towards this size.
constexpr int kPoolTrimAbove = 50;
}  // namespace

eng::Ref<SimpleTween> SimpleTween::Instance;
std::vector<std::unique_ptr<SimpleTweenObject>> SimpleTween::tweenObjects;

void SimpleTween::Create() {
    if (Instance) return;
    eng::World* world = eng::World::Current();
    if (!world) {
        eng::LogError("SimpleTween: no world to run tweens in");
        return;
    }
    eng::GameObject& object = world->CreateObject("SimpleTween");
    Instance = &object.AddComponent<SimpleTween>();
    // The old pool belonged to an engine that is gone; its entries are released only after the
    // new pool is in place, in case something they captured reaches the engine when destroyed.
    auto oldPool = std::move(tweenObjects);
    tweenObjects.clear();
    object.AddComponent<DontDestroyObj>();
}

template <class... A>
SimpleTweenObject& SimpleTween::GetOrReuse(const A&... args) {
    Create();
    for (auto& entry : tweenObjects)
        if (entry->isFree) {
            entry->Rebuild(args...);
            return *entry;
        }
    tweenObjects.push_back(std::make_unique<SimpleTweenObject>(args...));
    return *tweenObjects.back();
}

SimpleTweenObject& SimpleTween::CreateTweenObject(eng::Ref<eng::GameObject> gO, float start,
                                                  float end, float time) {
    return GetOrReuse(gO, start, end, time);
}

SimpleTweenObject& SimpleTween::CreateTweenObject(eng::Ref<eng::GameObject> gO,
                                                  eng::Vec3 startPosition, eng::Vec3 endPosition,
                                                  float time, bool move) {
    return GetOrReuse(gO, startPosition, endPosition, time, move);
}

SimpleTweenObject& SimpleTween::Value(eng::Ref<eng::GameObject> gO, float start, float end,
                                      float time) {
    return CreateTweenObject(gO, start, end, time);
}

SimpleTweenObject& SimpleTween::Value(eng::Ref<eng::GameObject> gO, eng::Vec3 startPosition,
                                      eng::Vec3 endPosition, float time) {
    return CreateTweenObject(gO, startPosition, endPosition, time, false);
}

SimpleTweenObject& SimpleTween::Move(eng::Ref<eng::GameObject> gO, eng::Vec3 startPosition,
                                     eng::Vec3 endPosition, float time) {
    return CreateTweenObject(gO, startPosition, endPosition, time, true);
}

template <class F>
void SimpleTween::ForEachOwnedBy(const eng::Ref<eng::GameObject>& gO, F&& f) {
    if (!Instance) return;
    eng::GameObject* owner = gO.Get();
    if (!owner) return;
    for (auto& entry : tweenObjects)
        if (!entry->isFree && entry->ownerObject.Get() == owner) f(*entry);
}

SimpleTweenObject* SimpleTween::FindRunning(int id) {
    if (!Instance) return nullptr;
    for (auto& entry : tweenObjects)
        if (!entry->isFree && entry->id == id) return entry.get();
    return nullptr;
}

void SimpleTween::Cancel(eng::Ref<eng::GameObject> gO, bool OnComplete) {
    Cancel(gO, OnComplete, CancelCondition::AsIs);
}

void SimpleTween::Cancel(eng::Ref<eng::GameObject> gO, bool OnComplete, float val) {
    ForEachOwnedBy(gO, [&](SimpleTweenObject& t) { t.Cancel(OnComplete, val); });
}

void SimpleTween::Cancel(eng::Ref<eng::GameObject> gO, bool OnComplete, eng::Vec3 val) {
    ForEachOwnedBy(gO, [&](SimpleTweenObject& t) { t.Cancel(OnComplete, val); });
}

void SimpleTween::Cancel(eng::Ref<eng::GameObject> gO, bool OnComplete,
                         CancelCondition cancelCondition) {
    ForEachOwnedBy(gO, [&](SimpleTweenObject& t) { t.Cancel(OnComplete, cancelCondition); });
}

void SimpleTween::Cancel(int id, bool OnComplete) {
    Cancel(id, OnComplete, CancelCondition::AsIs);
}

void SimpleTween::Cancel(int id, bool OnComplete, CancelCondition cancelCondition) {
    if (SimpleTweenObject* t = FindRunning(id)) t->Cancel(OnComplete, cancelCondition);
}

void SimpleTween::Remove(int id) {
    if (!Instance) return;
    for (size_t i = 0; i < tweenObjects.size(); ++i)
        if (tweenObjects[i]->id == id) {
            EraseAt(static_cast<int>(i));
            return;
        }
}

void SimpleTween::EraseAt(int index) {
    auto entry = std::move(tweenObjects[index]);
    tweenObjects.erase(tweenObjects.begin() + index);
    SimpleTween* engine = Instance.Get();
    if (!engine || !engine->inPass) return;
    // The pass goes on over the shifted pool: entries after the cursor are still updated once, and
    // the removed entry may be the one whose callback is running, so it lives until the pass ends.
    engine->retired.push_back(std::move(entry));
    if (index <= engine->passIndex) --engine->passIndex;
    if (index < engine->length) --engine->length;
    if (index == engine->freeInd) {
        engine->freeInd = -1;
    } else if (index < engine->freeInd) {
        --engine->freeInd;
    }
}

void SimpleTween::Update() {
    // A second engine component (say, from a content file) must not advance the shared pool again.
    if (Instance.Get() != this) return;
    length = static_cast<int>(tweenObjects.size());
    if (length == 0) return;
    const float dt = eng::Time::deltaTime();
    freeInd = -1;
    inPass = true;
    // Entries appended during the pass lie beyond length and are first updated next frame.
    for (passIndex = 0; passIndex < length; ++passIndex) {
        SimpleTweenObject* entry = tweenObjects[passIndex].get();
        entry->Update(dt);
        bool stillHere = passIndex >= 0 && tweenObjects[passIndex].get() == entry;
        if (stillHere && entry->isFree) freeInd = passIndex;
    }
    inPass = false;
    auto gone = std::move(retired);
    retired.clear();
    if (length > kPoolTrimAbove && freeInd >= 0) EraseAt(freeInd);
}

}  // namespace Sorvo

SORVO_COMPONENT(Sorvo::SimpleTween)
