#pragma once
// Weak references by id: an id is a 1-based slot index plus a generation, so a reference to a
// destroyed object or component reads as none, and a reused slot never revives an old reference.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace eng {

class Object;

struct Handle {
    uint32_t index = 0;  // 0 is null, so that a default handle refers to nothing
    uint32_t generation = 0;
    constexpr bool operator==(const Handle&) const = default;
    explicit constexpr operator bool() const { return index != 0; }
};

// The one table that resolves handles; every Object registers itself here for its lifetime.
class HandleTable {
public:
    static Handle Register(Object* object);
    static void Unregister(Handle handle);
    static Object* Resolve(Handle handle);
    static size_t LiveCount();
};

// Every engine object that can be referenced weakly: game objects and components.
class Object {
public:
    Object() : handle_(HandleTable::Register(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { HandleTable::Unregister(handle_); }
    Handle GetHandle() const { return handle_; }

private:
    Handle handle_;
};

// A weak reference to an Object-derived T; resolves its handle at every use.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* target) : handle_(target ? target->GetHandle() : Handle{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    T* Get() const { return static_cast<T*>(HandleTable::Resolve(handle_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }
    Handle GetHandle() const { return handle_; }
    void Reset() { handle_ = {}; }

private:
    Handle handle_;
};

}  // namespace eng
