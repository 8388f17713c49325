#pragma once
// A multicast event: listeners are called in the order added; removal by the id that Add returned.
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    int Add(Listener listener) {
        if (!listener) return 0;
        listeners_.push_back({++lastId_, std::move(listener)});
        return lastId_;
    }
    void Remove(int id) {
        for (auto it = listeners_.begin(); it != listeners_.end(); ++it)
            if (it->first == id) {
                listeners_.erase(it);
                return;
            }
    }
    void Clear() { listeners_.clear(); }
    bool Empty() const { return listeners_.empty(); }
    // Listeners added or removed while invoking take effect from the next call.
    void Invoke(Args... args) const {
        auto copy = listeners_;
        for (auto& l : copy) l.second(args...);
    }

private:
    std::vector<std::pair<int, Listener>> listeners_;
    int lastId_ = 0;
};

}  // namespace eng
