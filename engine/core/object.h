#pragma once
// Game objects and components. A game object owns its transform and its components; everyone else
// holds Ref<> weak references. Lifecycle callbacks are called by the World; see world.h for the
// order.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/transform.h"

namespace eng {

class World;
class Component;
class Coroutine;
struct CoroutineId;

// Whether T (or a class between it and Component) overrides Update or LateUpdate: the world's
// frame loop visits only components that do.
template <class T>
constexpr bool HasFrameCalls() {
    return !std::is_same_v<decltype(&T::Update), void (Component::*)()> ||
           !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
}

class GameObject final : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    World& world() const { return world_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Survives scene loads; only meaningful on root objects, like the scene loader's or the tween
    // engine's.
    void DontDestroyOnLoad() { dontDestroyOnLoad_ = true; }
    bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        auto owned = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), HasFrameCalls<T>());
        return ref;
    }
    // frameCalls false: the component's kind overrides neither Update nor LateUpdate.
    Component& AddComponent(std::unique_ptr<Component> component, bool frameCalls = true) {
        return Attach(std::move(component), frameCalls);
    }

    // Lookups by kind; T may be a component class or any interface a component implements.
    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && Alive(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && Alive(*c)) out.push_back(t);
        return out;
    }
    // This object first, then its children depth-first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitTree(includeInactive, [&](const GameObject& g) {
            found = g.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        VisitTree(includeInactive, [&](const GameObject& g) {
            for (T* t : g.GetComponents<T>()) out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().GetComponent<T>()) return c;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // The path from the root, "Root/Child/Leaf"; used in error messages and content references.
    std::string Path() const;

    // Internal to the world.
    bool live() const { return live_; }
    bool destroying() const { return destroying_; }

private:
    friend class World;
    friend class Component;
    friend class Transform;
    void ParentChanged(Transform* oldParent);
    Component& Attach(std::unique_ptr<Component> component, bool frameCalls);
    static bool Alive(const Component& c);
    template <class F>
    bool VisitTree(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy()) return true;
        if (!f(*this)) return false;
        for (Transform* child : transform_.children())
            if (!child->gameObject().VisitTree(includeInactive, f)) return false;
        return true;
    }

    World& world_;
    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool dontDestroyOnLoad_ = false;
    bool live_ = false;  // lifecycle callbacks run; false while content is still being built
    bool destroying_ = false;
    bool activated_ = false;  // last activation state the components were told about
    size_t objectSlot_ = 0;   // index in the world's object list
    size_t rootSlot_ = 0;     // index in the world's root list while a root
};

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const { return owner_->transform(); }
    World& world() const { return owner_->world(); }
    const std::string& name() const { return owner_->name(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const {
        return enabled_ && owner_->activeInHierarchy() && owner_->live();
    }

    // Frame-driven sequences owned by this component; stopped with it and when its object
    // deactivates.
    CoroutineId StartCoroutine(Coroutine coroutine);
    void StopCoroutine(CoroutineId id);
    void StopAllCoroutines();

    // Lifecycle, in the order the world calls them.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class World;
    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool registered_ = false;  // in the world's update list (enabled and active)
    bool destroyed_ = false;
    bool frameCalls_ = true;  // see HasFrameCalls
    int updateSlot_ = -1;
};

}  // namespace eng
