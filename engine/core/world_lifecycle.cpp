// Object lifecycle: creation, activation, the callbacks of components, and destruction.
#include <algorithm>

#include "engine/core/world.h"

namespace eng {

namespace {
// Delayed destruction compares with a little slack so that 12 frames of 1/60 s make 0.2 s.
constexpr double kTimeSlack = 1e-6;
}  // namespace

GameObject& World::NewObject(std::string name, Transform* parent, bool live) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& g = *objects_.back();
    g.objectSlot_ = objects_.size() - 1;
    g.live_ = live;
    if (parent) {
        g.transform_.SetParent(parent, false);
    } else {
        RootChanged(g, true);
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

const std::vector<GameObject*>& World::roots() const {
    CompactRoots();
    return roots_;
}

void World::CompactRoots() const {
    if (!rootGaps_) return;
    size_t out = 0;
    for (GameObject* g : roots_)
        if (g) {
            g->rootSlot_ = out;
            roots_[out++] = g;
        }
    roots_.resize(out);
    rootGaps_ = 0;
}

void World::RootChanged(GameObject& g, bool isRoot) {
    if (isRoot) {
        g.rootSlot_ = roots_.size();
        roots_.push_back(&g);
        return;
    }
    // A new child object was never a root.
    if (g.rootSlot_ >= roots_.size() || roots_[g.rootSlot_] != &g) return;
    roots_[g.rootSlot_] = nullptr;
    ++rootGaps_;
    // The last root leaving (the usual order of tearing down) needs no compaction later.
    while (!roots_.empty() && !roots_.back()) {
        roots_.pop_back();
        --rootGaps_;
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
    if (c.frameCalls_) {
        c.updateSlot_ = static_cast<int>(updaters_.size());
        updaters_.push_back(&c);
    }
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

void World::DestroyDue() {
    if (pendingDestroy_.empty()) return;
    std::vector<PendingDestroy> due;
    std::vector<PendingDestroy> later;
    for (auto& p : pendingDestroy_) (p.due <= time_ + kTimeSlack ? due : later).push_back(p);
    pendingDestroy_ = std::move(later);
    for (auto& p : due) DestroyImmediate(HandleTable::Resolve(p.target));
}

void World::DestroySceneObjects() {
    // Staged roots belong to a scene that is still loading, not to the one being replaced.
    auto roots = this->roots();
    for (GameObject* r : roots)
        if (!r->dontDestroyOnLoad_ && r->live_) DestroyObjectNow(*r);
}

void World::DestroyAll() {
    // Last root first: each leaves from the end of the list.
    for (;;) {
        CompactRoots();
        if (roots_.empty()) break;
        DestroyObjectNow(*roots_.back());
    }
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
        RootChanged(g, false);
    }
    // Each object swaps places with the last one of the list, which then takes over its slot.
    for (GameObject* o : tree) {
        const size_t slot = o->objectSlot_;
        if (slot >= objects_.size() || objects_[slot].get() != o) continue;
        if (slot + 1 != objects_.size()) {
            std::swap(objects_[slot], objects_.back());
            objects_[slot]->objectSlot_ = slot;
        }
        objects_.pop_back();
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
    for (GameObject* r : roots())
        if (r->live_ && r->name() == root) {
            if (slash == std::string_view::npos) return r;
            if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
        }
    return nullptr;
}

}  // namespace eng
