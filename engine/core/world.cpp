// The world's frame loop, its systems and which world is current. Object lifecycle lives in
// world_lifecycle.cpp, the sequences in coroutine_scheduler.cpp.
#include "engine/core/world.h"

#include <algorithm>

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
}  // namespace

size_t World::NextServiceIndex() {
    static size_t next = 0;
    return next++;
}

World* World::Current() {
    return gCurrent;
}

World::CurrentScope::CurrentScope(World& world) : outer_(gCurrent) {
    gCurrent = &world;
}

World::CurrentScope::~CurrentScope() {
    gCurrent = outer_;
}

World::World() {
    liveWorlds().push_back(this);
    gCurrent = this;
}

World::~World() {
    World* outer = gCurrent;
    {
        // Objects go first, with their callbacks, while the world is still current for them.
        CurrentScope current(*this);
        DestroyAll();
        coroutines_.Clear();
        services_.clear();
    }
    auto& worlds = liveWorlds();
    worlds.erase(std::remove(worlds.begin(), worlds.end(), this), worlds.end());
    if (outer != this) {
        gCurrent = outer;
    } else {
        gCurrent = worlds.empty() ? nullptr : worlds.back();
    }
}

int World::AddSystem(Phase phase, std::function<void()> system) {
    systems_.push_back({++lastSystemId_, phase, std::move(system)});
    return lastSystemId_;
}

void World::RemoveSystem(int id) {
    systems_.erase(std::remove_if(systems_.begin(), systems_.end(),
                                  [id](const System& s) { return s.id == id; }),
                   systems_.end());
}

void World::RunSystems(Phase phase) {
    // A system may add or remove systems; this frame runs the ones there were when the phase began.
    auto copy = systems_;
    for (const System& s : copy)
        if (s.phase == phase) s.run();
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

    coroutines_.ResumeWaiting(false);

    for (size_t i = 0; i < n; ++i)
        if (Component* c = updaters_[i]; c && c->started_) c->LateUpdate();

    RunSystems(Phase::Render);

    coroutines_.ResumeWaiting(true);

    DestroyDue();
    CompactUpdaters();

    RunSystems(Phase::FrameEnd);
    gCurrent = outer ? outer : this;
}

CoroutineId World::StartCoroutine(Component& owner, Coroutine coroutine) {
    Coroutine::Handle h = coroutine.Release();
    if (!h) return {};
    if (!owner.owner_->activated_ || owner.destroyed_) {
        LogWarning("coroutine not started: " + owner.gameObject().Path() + " is inactive");
        h.destroy();
        return {};
    }
    return coroutines_.Start(owner, h);
}

void World::StopCoroutine(CoroutineId id) {
    coroutines_.Stop(id);
}

void World::StopCoroutines(const Component& owner) {
    coroutines_.StopAll(owner);
}

bool World::CoroutineRunning(CoroutineId id) const {
    return coroutines_.Running(id);
}

}  // namespace eng
