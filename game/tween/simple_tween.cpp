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
FreeSlots SimpleTween::freeSlots;
size_t SimpleTween::holes = 0;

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
    freeSlots.Clear();
    holes = 0;
    object.AddComponent<DontDestroyObj>();
}

template <class... A>
SimpleTweenObject& SimpleTween::GetOrReuse(const A&... args) {
    Create();
    // The lowest free entry, as a scan from the front would find it.
    for (size_t i = freeSlots.Lowest(); i != FreeSlots::npos; i = freeSlots.Lowest()) {
        freeSlots.Set(i, false);
        SimpleTweenObject* entry = tweenObjects[i].get();
        if (entry && entry->isFree) {  // restarted by hand since it was marked: not free after all
            entry->Rebuild(args...);
            return *entry;
        }
    }
    tweenObjects.push_back(std::make_unique<SimpleTweenObject>(args...));
    freeSlots.Resize(tweenObjects.size());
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
        if (entry && !entry->isFree && entry->ownerObject.Get() == owner) f(*entry);
}

SimpleTweenObject* SimpleTween::FindRunning(TweenId id) {
    if (!Instance) return nullptr;
    for (auto& entry : tweenObjects)
        if (entry && !entry->isFree && entry->id == id) return entry.get();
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

void SimpleTween::Cancel(TweenId id, bool OnComplete) {
    Cancel(id, OnComplete, CancelCondition::AsIs);
}

void SimpleTween::Cancel(TweenId id, bool OnComplete, CancelCondition cancelCondition) {
    if (SimpleTweenObject* t = FindRunning(id)) t->Cancel(OnComplete, cancelCondition);
}

void SimpleTween::Remove(TweenId id) {
    if (!Instance) return;
    for (size_t i = 0; i < tweenObjects.size(); ++i)
        if (tweenObjects[i] && tweenObjects[i]->id == id) {
            TakeOut(i);
            return;
        }
}

void SimpleTween::TakeOut(size_t index) {
    auto entry = std::move(tweenObjects[index]);
    freeSlots.Set(index, false);
    ++holes;
    SimpleTween* engine = Instance.Get();
    if (engine && engine->inPass) engine->retired.push_back(std::move(entry));
    if (engine && static_cast<int>(index) == engine->freeInd) engine->freeInd = -1;
}

void SimpleTween::CloseHoles() {
    if (holes < 64 || holes * 2 < tweenObjects.size()) return;
    size_t out = 0;
    for (auto& entry : tweenObjects)
        if (entry) tweenObjects[out++] = std::move(entry);
    tweenObjects.resize(out);
    holes = 0;
    freeSlots.Clear();
    freeSlots.Resize(out);
    for (size_t i = 0; i < out; ++i)
        if (tweenObjects[i]->isFree) freeSlots.Set(i, true);
}

void SimpleTween::Update() {
    // A second engine component (say, from a content file) must not advance the shared pool again.
    if (Instance.Get() != this) return;
    length = static_cast<int>(PoolSize());
    if (length == 0) return;
    const float dt = eng::Time::deltaTime();
    freeInd = -1;
    inPass = true;
    // Entries appended during the pass lie beyond the slots counted now and are first updated next
    // frame; one reused during the pass is updated in it when it lies ahead of the cursor.
    const size_t slots = tweenObjects.size();
    for (size_t i = 0; i < slots; ++i) {
        SimpleTweenObject* entry = tweenObjects[i].get();
        if (!entry) continue;
        entry->Update(dt);
        if (tweenObjects[i].get() != entry || !entry->isFree) continue;  // taken out, or running
        freeSlots.Set(i, true);
        freeInd = static_cast<int>(i);
    }
    inPass = false;
    auto gone = std::move(retired);
    retired.clear();
    if (length > kPoolTrimAbove && freeInd >= 0) TakeOut(static_cast<size_t>(freeInd));
    CloseHoles();
}

}  // namespace Sorvo

SORVO_COMPONENT(Sorvo::SimpleTween)
