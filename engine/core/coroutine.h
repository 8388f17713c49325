#pragma once
// Frame-driven sequences as C++20 coroutines. A coroutine runs synchronously up to its first wait
// when started, then resumes at the points of the frame that world.h documents:
//   co_await NextFrame{};          next frame, after Update
//   co_await WaitForSeconds{0.2f}; first frame at least that much later, after Update (reusable)
//   co_await EndOfFrame{};         this frame, after rendering
//   co_await WaitUntil{pred};      first frame (after Update) on which pred() is true
//   co_await OtherCoroutine();     runs the inner sequence to its end, then continues
//   co_await id;                   an already started coroutine (CoroutineId) has finished
#include <cstdint>
#include <functional>
#include <utility>

// libc++ 13 (emscripten's) still keeps the coroutine types under std::experimental.
#if __has_include(<coroutine>)
#include <coroutine>
namespace eng::coro {
using std::coroutine_handle;
using std::suspend_always;
}  // namespace eng::coro
#else
#include <experimental/coroutine>
namespace eng::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
}  // namespace eng::coro
#endif

namespace eng {

struct CoroutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const CoroutineId&) const = default;
};

enum class WaitKind { None, NextFrame, Seconds, EndOfFrame, Until, Child, Other };

struct WaitRequest {
    WaitKind kind = WaitKind::None;
    double seconds = 0;
    std::function<bool()> until;
    CoroutineId other;
};

class Coroutine {
public:
    struct promise_type {
        WaitRequest wait;
        coro::coroutine_handle<promise_type> parent;  // a coroutine awaiting this one as a child
        Coroutine get_return_object() {
            return Coroutine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a coroutine runs it as a child sequence of the awaiting one.
    bool await_ready() const noexcept { return !handle_; }
    bool await_suspend(Handle awaiting);
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

namespace detail {
template <WaitKind K>
struct SimpleWait {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const noexcept { h.promise().wait = WaitRequest{K}; }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct NextFrame : detail::SimpleWait<WaitKind::NextFrame> {};
struct EndOfFrame : detail::SimpleWait<WaitKind::EndOfFrame> {};

struct WaitForSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) const {
        h.promise().wait = WaitRequest{WaitKind::Seconds, static_cast<double>(seconds)};
    }
    void await_resume() const noexcept {}
};

struct WaitUntil {
    std::function<bool()> predicate;
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Coroutine::Handle h) const {
        WaitRequest w{WaitKind::Until};
        w.until = predicate;
        h.promise().wait = std::move(w);
    }
    void await_resume() const noexcept {}
};

// Awaiting an id waits until that coroutine has finished or was stopped.
bool CoroutineRunning(CoroutineId id);
inline auto operator co_await(CoroutineId id) {
    struct Awaiter {
        CoroutineId id;
        bool await_ready() const { return !CoroutineRunning(id); }
        void await_suspend(Coroutine::Handle h) const {
            WaitRequest w{WaitKind::Other};
            w.other = id;
            h.promise().wait = std::move(w);
        }
        void await_resume() const noexcept {}
    };
    return Awaiter{id};
}

}  // namespace eng
