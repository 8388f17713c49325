#pragma once
// The world's frame-driven sequences: starts them, resumes each at the point of the frame its wait
// names (see world.h for the order) and stops them with their owner.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/coroutine.h"
#include "engine/core/handle.h"

namespace eng {

class Component;
class World;

class CoroutineScheduler {
public:
    explicit CoroutineScheduler(World& world) : world_(world) {}
    ~CoroutineScheduler();
    CoroutineScheduler(const CoroutineScheduler&) = delete;
    CoroutineScheduler& operator=(const CoroutineScheduler&) = delete;

    // Runs the sequence up to its first wait; its id stays valid until it ends or is stopped.
    CoroutineId Start(Component& owner, Coroutine::Handle handle);
    void Stop(CoroutineId id);
    void StopAll(const Component& owner);
    bool Running(CoroutineId id) const { return index_.count(id.value) != 0; }
    size_t count() const { return index_.size(); }

    // Resumes every sequence that was waiting when the pass began and whose wait is over: the
    // end-of-frame waits when endOfFrame is set, all the others when it is not.
    void ResumeWaiting(bool endOfFrame);
    // A sequence awaiting another runs it as its child; false resumes the awaiting one at once.
    bool StartChild(Coroutine::Handle child, Coroutine::Handle awaiting);
    // Destroys every sequence without resuming it (the world is going away).
    void Clear();

private:
    struct Entry {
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

    Entry* NewEntry(Coroutine::Handle h, Component& owner);
    Entry* EntryOf(Coroutine::Handle h) const;
    bool Ready(const Entry& e, bool endOfFrame) const;
    void Resume(Entry& e);
    void Finish(Entry& e);
    void NoteSuspended(Entry& e);

    World& world_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<uint64_t, Entry*> index_;
    uint64_t lastId_ = 0;
};

}  // namespace eng
