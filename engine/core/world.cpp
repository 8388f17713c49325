#include "engine/core/world.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/services/log.h"

namespace eng {

namespace {
World* gCurrent = nullptr;
// Every live world, oldest first, so that destroying worlds in any order never leaves Current()
// pointing at a dead one.
std::vector<World*>& liveWorlds() {
    static std::vector<World*> worlds;
    return worlds;
}
// Seconds waits compare with a little slack so that 12 frames of 1/60 s make 0.2 s.
constexpr double kTimeSlack = 1e-6;
}  // namespace

struct World::CoEntry {
    uint64_t id = 0;
    Coroutine::Handle handle;
    Ref<Component> owner;
    const Component* ownerPtr = nullptr;
    uint64_t child = 0;  // the child sequence this one awaits
    double waitStart = 0;
    uint64_t waitFrame = 0;
    bool running = false;
    bool stopped = false;
};

size_t World::NextServiceIndex() {
    static size_t next = 0;
    return next++;
}

World* World::Current() {
    return gCurrent;
}

World::World() {
    liveWorlds().push_back(this);
    gCurrent = this;
}

World::~World() {
    // Objects go first, with their callbacks, while the world is still current for them.
    World* outer = gCurrent;
    gCurrent = this;
    while (!roots_.empty()) DestroyObjectNow(*roots_.back());
    for (auto& e : coroutines_)
        if (e->handle) e->handle.destroy();
    coroutines_.clear();
    services_.clear();
    auto& worlds = liveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    if (outer != this) {
        gCurrent = outer;
    } else {
        gCurrent = worlds.empty() ? nullptr : worlds.back();
    }
}

GameObject& World::NewObject(std::string name, Transform* parent, bool live) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& g = *objects_.back();
    g.live_ = live;
    if (parent) {
        g.transform_.SetParent(parent, false);
    } else {
        roots_.push_back(&g);
        UpdateActivation(g);
    }
    return g;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, true);
}

GameObject& World::CreateStagedObject(std::string name, Transform* parent) {
    return NewObject(std::move(name), parent, false);
}

void World::Activate(GameObject& root) {
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        g->live_ = true;
        for (auto it = g->transform_.children().rbegin(); it != g->transform_.children().rend();
             ++it)
            stack.push_back(&(*it)->gameObject());
    }
    UpdateActivation(root);
}

void World::RootChanged(GameObject& g, bool isRoot) {
    if (isRoot) {
        roots_.push_back(&g);
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &g), roots_.end());
    }
}

void World::UpdateActivation(GameObject& g) {
    // Callbacks may add, remove or destroy components and objects (this one included), so walk
    // snapshots by reference and stop once this object is gone.
    Ref<GameObject> self(&g);
    bool active = g.live_ && !g.destroying_ && g.activeInHierarchy();
    if (active != g.activated_) {
        g.activated_ = active;
        std::vector<Ref<Component>> components(g.components_.size());
        for (size_t i = 0; i < components.size(); ++i) components[i] = g.components_[i].get();
        for (const Ref<Component>& ref : components) {
            if (!self || g.activated_ != active) break;
            Component* c = ref.Get();
            if (!c || c->destroyed_) continue;
            if (active) {
                Wake(*c);
            } else {
                StopCoroutines(*c);
                if (c->registered_) DisableComponent(*c);
            }
        }
    }
    if (!self || g.transform_.children().empty()) return;
    // Children after their parent; skip any that a callback destroyed or moved elsewhere.
    std::vector<Ref<GameObject>> children;
    children.reserve(g.transform_.children().size());
    for (Transform* child : g.transform_.children()) children.emplace_back(&child->gameObject());
    for (const Ref<GameObject>& child : children) {
        if (!self) return;
        if (GameObject* o = child.Get(); o && o->transform_.parent() == &g.transform_)
            UpdateActivation(*o);
    }
}

void World::EnableComponent(Component& c) {
    c.registered_ = true;
    c.updateSlot_ = static_cast<int>(updaters_.size());
    updaters_.push_back(&c);
    if (!c.started_) pendingStart_.emplace_back(&c);
    c.OnEnable();
}

void World::DisableComponent(Component& c) {
    c.registered_ = false;
    if (c.updateSlot_ >= 0) {
        updaters_[c.updateSlot_] = nullptr;
        updatersHaveGaps_ = true;
        c.updateSlot_ = -1;
    }
    c.OnDisable();
}

void World::Wake(Component& c) {
    if (!c.awakened_) {
        Ref<Component> alive(&c);
        c.awakened_ = true;
        c.Awake();
        if (!alive) return;  // Awake destroyed it, or its object
    }
    // Awake may have disabled it, deactivated its object or enabled it already.
    if (c.enabled_ && !c.registered_ && c.owner_->activated_ && !c.destroyed_) EnableComponent(c);
}

void World::ComponentAttached(Component& c) {
    // On an inactive or staged object it wakes later, once the object becomes live and active.
    if (c.owner_->activated_) Wake(c);
}

void World::ComponentEnabledChanged(Component& c) {
    if (!c.owner_->activated_ || c.destroyed_) return;
    if (c.enabled_ && !c.registered_) {
        Wake(c);
    } else if (!c.enabled_ && c.registered_) {
        DisableComponent(c);
    }
}

void World::Destroy(Object* target, float delay) {
    if (!target) return;
    pendingDestroy_.push_back({target->GetHandle(), time_ + std::max(0.0f, delay)});
}

void World::DestroyImmediate(Object* target) {
    if (auto* g = dynamic_cast<GameObject*>(target)) {
        DestroyObjectNow(*g);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        DestroyComponentNow(*c);
    }
}

void World::DestroySceneObjects() {
    // Staged roots belong to a scene that is still loading, not to the one being replaced.
    auto roots = roots_;
    for (GameObject* r : roots)
        if (!r->dontDestroyOnLoad_ && r->live_) DestroyObjectNow(*r);
}

void World::DestroyObjectNow(GameObject& g) {
    if (g.destroying_) return;
    // Mark the whole tree first so that OnDisable runs once everywhere before any OnDestroy.
    std::vector<GameObject*> tree;
    std::vector<GameObject*> stack{&g};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroying_ = true;
        tree.push_back(o);
        for (Transform* c : o->transform_.children()) stack.push_back(&c->gameObject());
    }
    UpdateActivation(g);
    // By index: an OnDestroy may add components, which then go without callbacks of their own.
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            StopCoroutines(*c);
            // Still registered when a callback destroyed the object mid-deactivation.
            if (c->registered_) DisableComponent(*c);
            bool wasAwake = c->awakened_ && !c->destroyed_;
            c->destroyed_ = true;
            if (wasAwake) c->OnDestroy();
        }
    if (Transform* parent = g.transform_.parent()) {
        auto& siblings = parent->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &g.transform_),
                       siblings.end());
        g.transform_.parent_ = nullptr;
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), &g), roots_.end());
    }
    for (GameObject* o : tree) {
        auto it =
            std::find_if(objects_.begin(), objects_.end(), [o](auto& p) { return p.get() == o; });
        if (it != objects_.end()) {
            std::swap(*it, objects_.back());
            objects_.pop_back();
        }
    }
}

void World::DestroyComponentNow(Component& c) {
    // A component of an object being destroyed goes with it (and gets its OnDestroy there).
    if (c.destroyed_ || c.owner_->destroying_) return;
    Ref<GameObject> owner(c.owner_);
    StopCoroutines(c);
    if (c.registered_) DisableComponent(c);
    c.destroyed_ = true;
    if (c.awakened_) c.OnDestroy();
    if (!owner || c.owner_->destroying_) return;  // its callbacks destroyed the object as well
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&c](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

GameObject* World::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view root = path.substr(0, slash);
    for (GameObject* r : roots_)
        if (r->live_ && r->name() == root) {
            if (slash == std::string_view::npos) return r;
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
    return nullptr;
}

int World::AddSystem(Phase phase, std::function<void()> system) {
    systems_.push_back({++lastSystemId_, {phase, std::move(system)}});
    return lastSystemId_;
}

void World::RemoveSystem(int id) {
    systems_.erase(
        std::remove_if(systems_.begin(), systems_.end(), [id](auto& s) { return s.first == id; }),
        systems_.end());
}

void World::RunSystems(Phase phase) {
    auto copy = systems_;
    for (auto& s : copy)
        if (s.second.first == phase) s.second.second();
}

void World::RunStarts() {
    auto pending = std::move(pendingStart_);
    pendingStart_.clear();
    for (auto& ref : pending) {
        Component* c = ref.Get();
        if (c && c->registered_ && !c->started_) {
            c->started_ = true;
            c->Start();
        }
    }
}

void World::CompactUpdaters() {
    if (!updatersHaveGaps_) return;
    size_t out = 0;
    for (Component* c : updaters_)
        if (c) {
            c->updateSlot_ = static_cast<int>(out);
            updaters_[out++] = c;
        }
    updaters_.resize(out);
    updatersHaveGaps_ = false;
}

void World::Step(float dt) {
    World* outer = gCurrent;
    gCurrent = this;
    deltaTime_ = dt;
    time_ += dt;
    ++frame_;

    RunSystems(Phase::Input);

    RunStarts();
    // Components enabled from here on are appended beyond n: they take part from the next frame,
    // in Update and LateUpdate alike.
    const size_t n = updaters_.size();
    for (size_t i = 0; i < n; ++i)
        if (Component* c = updaters_[i]; c && c->started_) c->Update();

    ResumeWaiting(false);

    for (size_t i = 0; i < n; ++i)
        if (Component* c = updaters_[i]; c && c->started_) c->LateUpdate();

    RunSystems(Phase::Render);

    ResumeWaiting(true);

    if (!pendingDestroy_.empty()) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroy_) (p.due <= time_ + kTimeSlack ? due : later).push_back(p);
        pendingDestroy_ = std::move(later);
        for (auto& p : due) DestroyImmediate(HandleTable::Resolve(p.target));
    }
    CompactUpdaters();

    RunSystems(Phase::FrameEnd);
    gCurrent = outer ? outer : this;
}

// --- Coroutines ---------------------------------------------------------------------------------

void Coroutine::promise_type::unhandled_exception() {
    throw;
}

World::CoEntry* World::NewEntry(Coroutine::Handle h, Component& owner) {
    auto e = std::make_unique<CoEntry>();
    e->id = ++lastCoroutineId_;
    e->handle = h;
    e->owner = &owner;
    e->ownerPtr = &owner;
    CoEntry* raw = e.get();
    coroutines_.push_back(std::move(e));
    coroutineIndex_[raw->id] = raw;
    return raw;
}

CoroutineId World::StartCoroutine(Component& owner, Coroutine coroutine) {
    Coroutine::Handle h = coroutine.Release();
    if (!h) return {};
    if (!owner.owner_->activated_ || owner.destroyed_) {
        LogWarning("coroutine not started: " + owner.gameObject().Path() + " is inactive");
        h.destroy();
        return {};
    }
    CoEntry* e = NewEntry(h, owner);
    CoroutineId id{e->id};
    Resume(*e);
    return id;
}

void World::Resume(CoEntry& e) {
    if (e.stopped || !e.handle || e.handle.done()) return;
    e.running = true;
    e.handle.promise().wait = {};
    World* outer = gCurrent;
    gCurrent = this;
    try {
        e.handle.resume();
    } catch (...) {
        // A sequence that throws is over, and so is the one awaiting it; Step's caller gets why.
        gCurrent = outer;
        e.running = false;
        e.stopped = true;
        Coroutine::Handle parent = e.handle.promise().parent;
        Finish(e);
        for (auto& p : coroutines_)
            if (parent && p->handle == parent) StopCoroutine(CoroutineId{p->id});
        throw;
    }
    gCurrent = outer;
    e.running = false;
    e.waitStart = time_;
    e.waitFrame = frame_;
    if (e.stopped || e.handle.done()) Finish(e);
}

void World::Finish(CoEntry& e) {
    Coroutine::Handle parent = e.handle ? e.handle.promise().parent : Coroutine::Handle{};
    bool stopped = e.stopped;
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.stopped = true;
    coroutineIndex_.erase(e.id);
    if (e.child) StopCoroutine(CoroutineId{e.child});
    // A child that ran to its end hands control straight back to the sequence that awaited it.
    if (parent && !stopped) {
        for (auto& p : coroutines_)
            if (p->handle == parent && !p->stopped) {
                p->child = 0;
                Resume(*p);
                break;
            }
    }
}

bool Coroutine::await_suspend(Handle awaiting) {
    Handle child = Release();
    World* w = World::Current();
    awaiting.promise().wait = WaitRequest{WaitKind::Child};
    return w->StartChild(child, awaiting);
}

bool World::StartChild(Coroutine::Handle child, Coroutine::Handle awaiting) {
    CoEntry* parent = nullptr;
    for (auto& p : coroutines_)
        if (p->handle == awaiting) parent = p.get();
    if (!parent) {  // every sequence runs under the world, so this is never expected
        child.destroy();
        return false;
    }
    if (parent->stopped || !parent->owner) {
        child.destroy();
        return true;  // stays suspended; Resume finishes it
    }
    CoEntry* e = NewEntry(child, *parent->owner);
    parent->child = e->id;
    // Run the child synchronously up to its first wait; if it ends at once, the parent continues.
    e->running = true;
    World* outer = gCurrent;
    gCurrent = this;
    try {
        child.resume();
    } catch (...) {
        // Thrown on into the awaiting sequence, as if from its co_await.
        gCurrent = outer;
        parent->child = 0;
        e->running = false;
        e->stopped = true;
        Finish(*e);
        throw;
    }
    gCurrent = outer;
    e->running = false;
    e->waitStart = time_;
    e->waitFrame = frame_;
    if (e->stopped || child.done()) {
        parent->child = 0;
        Finish(*e);  // not linked to its parent yet, so this does not resume it
        // A child that stopped its parent (say, by destroying their owner) must not let it go on.
        return parent->stopped;
    }
    child.promise().parent = awaiting;
    return true;
}

void World::StopCoroutine(CoroutineId id) {
    auto it = coroutineIndex_.find(id.value);
    if (it == coroutineIndex_.end()) return;
    CoEntry& e = *it->second;
    e.stopped = true;
    if (!e.running) Finish(e);  // a running one finishes when it next suspends
}

void World::StopCoroutines(const Component& owner) {
    std::vector<uint64_t> ids;
    for (auto& e : coroutines_)
        if (!e->stopped && e->ownerPtr == &owner) ids.push_back(e->id);
    for (uint64_t id : ids) StopCoroutine(CoroutineId{id});
}

bool World::CoroutineRunning(CoroutineId id) const {
    return coroutineIndex_.count(id.value) != 0;
}

bool CoroutineRunning(CoroutineId id) {
    World* w = World::Current();
    return w && w->CoroutineRunning(id);
}

void World::ResumeWaiting(bool endOfFrame) {
    // Only entries that were waiting when this pass began are considered, each once.
    std::vector<CoEntry*> snapshot;
    snapshot.reserve(coroutines_.size());
    for (auto& e : coroutines_)
        if (!e->stopped && !e->running) snapshot.push_back(e.get());
    for (CoEntry* e : snapshot) {
        if (e->stopped || e->running || !e->handle) continue;
        if (!e->owner) {
            e->stopped = true;
            Finish(*e);
            continue;
        }
        const WaitRequest& w = e->handle.promise().wait;
        bool ready = false;
        if (endOfFrame) {
            ready = w.kind == WaitKind::EndOfFrame;
        } else {
            switch (w.kind) {
                case WaitKind::NextFrame:
                    ready = e->waitFrame != frame_;  // a later frame, even across a wrap
                    break;
                case WaitKind::Seconds:
                    ready =
                        time_ + kTimeSlack >= e->waitStart + w.seconds && e->waitFrame != frame_;
                    break;
                case WaitKind::Until:
                    ready = !w.until || w.until();
                    break;
                case WaitKind::Other:
                    ready = !CoroutineRunning(w.other);
                    break;
                default:
                    break;
            }
        }
        if (ready) Resume(*e);
    }
    coroutines_.erase(std::remove_if(coroutines_.begin(), coroutines_.end(),
                                     [](auto& e) { return e->stopped && !e->running; }),
                      coroutines_.end());
}

// --- Time ---------------------------------------------------------------------------------------

namespace Time {
float deltaTime() {
    return gCurrent ? gCurrent->deltaTime() : 0.0f;
}
float time() {
    return gCurrent ? static_cast<float>(gCurrent->time()) : 0.0f;
}
double timeAsDouble() {
    return gCurrent ? gCurrent->time() : 0.0;
}
uint64_t frameCount() {
    return gCurrent ? gCurrent->frameCount() : 0;
}
}  // namespace Time

}  // namespace eng
