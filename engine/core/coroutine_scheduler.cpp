#include "engine/core/coroutine_scheduler.h"

#include <algorithm>

#include "engine/core/object.h"
#include "engine/core/world.h"

namespace eng {

namespace {
// Seconds waits compare with a little slack so that 12 frames of 1/60 s make 0.2 s.
constexpr double kTimeSlack = 1e-6;
}  // namespace

void Coroutine::promise_type::unhandled_exception() {
    throw;
}

bool Coroutine::await_suspend(Handle awaiting) {
    Handle child = Release();
    awaiting.promise().wait = WaitRequest{WaitKind::Child};
    return World::Current()->coroutines_.StartChild(child, awaiting);
}

bool CoroutineRunning(CoroutineId id) {
    World* w = World::Current();
    return w && w->CoroutineRunning(id);
}

CoroutineScheduler::~CoroutineScheduler() {
    Clear();
}

void CoroutineScheduler::Clear() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
    entries_.clear();
    index_.clear();
}

CoroutineScheduler::Entry* CoroutineScheduler::NewEntry(Coroutine::Handle h, Component& owner) {
    auto e = std::make_unique<Entry>();
    e->id = ++lastId_;
    e->handle = h;
    e->owner = &owner;
    e->ownerPtr = &owner;
    Entry* raw = e.get();
    entries_.push_back(std::move(e));
    index_[raw->id] = raw;
    return raw;
}

CoroutineScheduler::Entry* CoroutineScheduler::EntryOf(Coroutine::Handle h) const {
    for (auto& e : entries_)
        if (e->handle == h) return e.get();
    return nullptr;
}

void CoroutineScheduler::NoteSuspended(Entry& e) {
    e.running = false;
    e.waitStart = world_.time();
    e.waitFrame = world_.frameCount();
}

CoroutineId CoroutineScheduler::Start(Component& owner, Coroutine::Handle handle) {
    Entry* e = NewEntry(handle, owner);
    CoroutineId id{e->id};
    Resume(*e);
    return id;
}

void CoroutineScheduler::Resume(Entry& e) {
    if (e.stopped || !e.handle || e.handle.done()) return;
    e.running = true;
    e.handle.promise().wait = {};
    {
        World::CurrentScope current(world_);
        try {
            e.handle.resume();
        } catch (...) {
            // A sequence that throws is over, and so is the one awaiting it; Step's caller gets
            // why.
            e.running = false;
            e.stopped = true;
            Coroutine::Handle parent = e.handle.promise().parent;
            Finish(e);
            if (Entry* p = parent ? EntryOf(parent) : nullptr) Stop(CoroutineId{p->id});
            throw;
        }
    }
    NoteSuspended(e);
    if (e.stopped || e.handle.done()) Finish(e);
}

void CoroutineScheduler::Finish(Entry& e) {
    Coroutine::Handle parent = e.handle ? e.handle.promise().parent : Coroutine::Handle{};
    bool stopped = e.stopped;
    if (e.handle) e.handle.destroy();
    e.handle = {};
    e.stopped = true;
    index_.erase(e.id);
    if (e.child) Stop(CoroutineId{e.child});
    // A child that ran to its end hands control straight back to the sequence that awaited it.
    if (parent && !stopped)
        if (Entry* p = EntryOf(parent); p && !p->stopped) {
            p->child = 0;
            Resume(*p);
        }
}

bool CoroutineScheduler::StartChild(Coroutine::Handle child, Coroutine::Handle awaiting) {
    Entry* parent = EntryOf(awaiting);
    if (!parent) {  // every sequence runs under the world, so this is never expected
        child.destroy();
        return false;
    }
    if (parent->stopped || !parent->owner) {
        child.destroy();
        return true;  // stays suspended; Resume finishes it
    }
    Entry* e = NewEntry(child, *parent->owner);
    parent->child = e->id;
    // Run the child synchronously up to its first wait; if it ends at once, the parent continues.
    e->running = true;
    {
        World::CurrentScope current(world_);
        try {
            child.resume();
        } catch (...) {
            // Thrown on into the awaiting sequence, as if from its co_await.
            parent->child = 0;
            e->running = false;
            e->stopped = true;
            Finish(*e);
            throw;
        }
    }
    NoteSuspended(*e);
    if (e->stopped || child.done()) {
        parent->child = 0;
        Finish(*e);  // not linked to its parent yet, so this does not resume it
        // A child that stopped its parent (say, by destroying their owner) must not let it go on.
        return parent->stopped;
    }
    child.promise().parent = awaiting;
    return true;
}

void CoroutineScheduler::Stop(CoroutineId id) {
    auto it = index_.find(id.value);
    if (it == index_.end()) return;
    Entry& e = *it->second;
    e.stopped = true;
    if (!e.running) Finish(e);  // a running one finishes when it next suspends
}

void CoroutineScheduler::StopAll(const Component& owner) {
    if (index_.empty()) return;
    std::vector<uint64_t> ids;
    for (auto& e : entries_)
        if (!e->stopped && e->ownerPtr == &owner) ids.push_back(e->id);
    for (uint64_t id : ids) Stop(CoroutineId{id});
}

bool CoroutineScheduler::Ready(const Entry& e, bool endOfFrame) const {
    const WaitRequest& w = e.handle.promise().wait;
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame;
    switch (w.kind) {
        case WaitKind::NextFrame:
            return e.waitFrame != world_.frameCount();  // a later frame, even across a wrap
        case WaitKind::Seconds:
            return world_.time() + kTimeSlack >= e.waitStart + w.seconds &&
                   e.waitFrame != world_.frameCount();
        case WaitKind::Until:
            return !w.until || w.until();
        case WaitKind::Other:
            return !Running(w.other);
        default:
            return false;
    }
}

void CoroutineScheduler::ResumeWaiting(bool endOfFrame) {
    if (entries_.empty()) return;
    // Only entries that were waiting when this pass began are considered, each once.
    std::vector<Entry*> snapshot;
    snapshot.reserve(entries_.size());
    for (auto& e : entries_)
        if (!e->stopped && !e->running) snapshot.push_back(e.get());
    for (Entry* e : snapshot) {
        if (e->stopped || e->running || !e->handle) continue;
        if (!e->owner) {
            e->stopped = true;
            Finish(*e);
            continue;
        }
        if (Ready(*e, endOfFrame)) Resume(*e);
    }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                  [](auto& e) { return e->stopped && !e->running; }),
                   entries_.end());
}

}  // namespace eng
