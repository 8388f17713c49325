#pragma once
// The world: every live game object, the frame loop and the frame-driven sequences.
//
// One frame, World::Step(dt), always runs in this order (tests rely on it):
//   1. time advances: Time::deltaTime() = dt, Time::time() += dt, frameCount += 1
//   2. Phase::Input systems (platform input, UI event routing)
//   3. Start of every component enabled since the last frame that has not started yet, then Update
//      (a component enabled from here on takes part in Update and LateUpdate from the next frame)
//   4. coroutines waiting for the next frame, for seconds, for a condition or for another coroutine
//   5. LateUpdate
//   6. Phase::Render systems (draw list building and drawing)
//   7. coroutines waiting for the end of the frame
//   8. deferred destruction (Destroy, and Destroy with a delay whose time has come)
//   9. Phase::FrameEnd systems (scene activation)
// Awake and OnEnable run when an object becomes live and active (at creation, activation or after
// its content has been loaded); OnDisable and OnDestroy when it is deactivated or destroyed.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/coroutine_scheduler.h"
#include "engine/core/object.h"

namespace eng {

enum class Phase { Input, Render, FrameEnd };

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that Time, Random-free helpers and content loaders act on: the one stepping, else
    // the most recently created one still alive.
    static World* Current();
    // Makes a world current for a scope: callbacks and sequences run under their own world.
    class CurrentScope {
    public:
        explicit CurrentScope(World& world);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        World* outer_;
    };

    // A new live root object (or child of parent); components added to it wake at once.
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    // A new object whose components do not wake until Activate; used while content is built.
    GameObject& CreateStagedObject(std::string name, Transform* parent = nullptr);
    // Makes a staged tree live: Awake and OnEnable in tree order, depth first.
    void Activate(GameObject& root);

    // GameObject or Component. Destroy takes effect at the end of the frame (or after delay
    // seconds).
    void Destroy(Object* target, float delay = 0);
    void DestroyImmediate(Object* target);
    // Every live root object not marked to survive scene loads, at once (staged ones stay).
    void DestroySceneObjects();

    void Step(float dt);

    int AddSystem(Phase phase, std::function<void()> system);
    void RemoveSystem(int id);

    // Root objects in the order they became roots.
    const std::vector<GameObject*>& roots() const;
    size_t objectCount() const { return objects_.size(); }
    // Finds see live objects only: a scene still loading in the background stays out of sight.
    GameObject* Find(std::string_view path) const;  // "Root/Child"

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (GameObject* r : roots())
            if (r->live())
                if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (GameObject* r : roots())
            if (r->live())
                for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
        return out;
    }

    // Per-world subsystems (physics registry, draw list, ...), created on first use.
    template <class T>
    T& Service() {
        // Called per renderer and collider every frame: a dense index, not a hash of the type name.
        const size_t index = ServiceIndex<T>();
        if (index >= services_.size()) services_.resize(index + 1);
        auto& slot = services_[index];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    float deltaTime() const { return deltaTime_; }
    double time() const { return time_; }
    uint64_t frameCount() const { return frame_; }
    // Long-play tests start the count near its limit; waits compare frames wrap-safely anyway.
    void SetFrameCount(uint64_t frames) { frame_ = frames; }

    // Coroutines; components use Component::StartCoroutine.
    CoroutineId StartCoroutine(Component& owner, Coroutine coroutine);
    void StopCoroutine(CoroutineId id);
    void StopCoroutines(const Component& owner);
    bool CoroutineRunning(CoroutineId id) const;
    size_t coroutineCount() const { return coroutines_.count(); }

private:
    friend class GameObject;
    friend class Component;
    friend class Coroutine;
    struct PendingDestroy {
        Handle target;
        double due;
    };
    struct System {
        int id;
        Phase phase;
        std::function<void()> run;
    };

    // Object lifecycle (world_lifecycle.cpp).
    GameObject& NewObject(std::string name, Transform* parent, bool live);
    void UpdateActivation(GameObject& g);
    // Awake once, then OnEnable if it is still enabled on an active object.
    void Wake(Component& c);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void ComponentAttached(Component& c);
    void ComponentEnabledChanged(Component& c);
    void RootChanged(GameObject& g, bool isRoot);
    void DestroyObjectNow(GameObject& g);
    void DestroyComponentNow(Component& c);
    void DestroyDue();
    void DestroyAll();
    void RunStarts();
    void CompactUpdaters();
    void CompactRoots() const;

    void RunSystems(Phase phase);

    // Each object knows its slot here, so that destroying one costs the same in any size of world.
    std::vector<std::unique_ptr<GameObject>> objects_;
    // nullptr where a root left; compacted before anyone reads the list.
    mutable std::vector<GameObject*> roots_;
    mutable size_t rootGaps_ = 0;
    std::vector<Component*> updaters_;  // enabled components of active objects, in enable order
    bool updatersHaveGaps_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<PendingDestroy> pendingDestroy_;
    std::vector<System> systems_;
    int lastSystemId_ = 0;
    static size_t NextServiceIndex();
    template <class T>
    static size_t ServiceIndex() {
        static const size_t index = NextServiceIndex();
        return index;
    }
    std::vector<std::shared_ptr<void>> services_;

    CoroutineScheduler coroutines_{*this};

    float deltaTime_ = 0;
    double time_ = 0;
    uint64_t frame_ = 0;
};

}  // namespace eng
