/*
 * Gives each registered object a slot in one process-wide table and turns handles back into
 * pointers. Unregister raises the slot's generation before the slot is reused, so Resolve answers
 * null for handles given out earlier.
 */
#include "engine/core/handle.h"

namespace eng {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Table {
    std::vector<Slot> slots;  // slot i holds index i + 1
    // Used as a stack: the index freed last is reused first.
    std::vector<uint32_t> freeList;
    size_t live = 0;
};
Table& table() {
    static Table t;
    return t;
}
}  // namespace

Handle HandleTable::Register(Object* object) {
    Table& t = table();
    uint32_t index;
    if (!t.freeList.empty()) {
        index = t.freeList.back();
        t.freeList.pop_back();
    } else {
        t.slots.push_back({});
        index = static_cast<uint32_t>(t.slots.size());
    }
    Slot& s = t.slots[index - 1];
    s.object = object;
    ++t.live;
    return {index, s.generation};
}

void HandleTable::Unregister(Handle h) {
    Table& t = table();
    if (h.index == 0 || h.index > t.slots.size()) return;
    Slot& s = t.slots[h.index - 1];
    // A second Unregister with the same handle stops here, so no index enters freeList twice.
    // After {3, 1} is freed, slot 3 has generation 2.
    if (s.generation != h.generation) return;
    s.object = nullptr;
    // Generation 0 is never handed out, so that a wrapped counter cannot match a null handle.
    if (++s.generation == 0) s.generation = 1;
    t.freeList.push_back(h.index);
    --t.live;
}

Object* HandleTable::Resolve(Handle h) {
    const Table& t = table();
    if (h.index == 0 || h.index > t.slots.size()) return nullptr;
    const Slot& s = t.slots[h.index - 1];
    return s.generation == h.generation ? s.object : nullptr;
}

size_t HandleTable::LiveCount() {
    return table().live;
}

}  // namespace eng
