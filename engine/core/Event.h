#pragma once
// Event<Args...>: a multicast callback list. Adding returns a Connection that
// can remove its listener later. Listeners added during a raise are not called
// by that raise; listeners removed during a raise are not called after removal.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
struct SlotBase {
    bool alive = true;
};
}  // namespace detail

// Handle to one listener. Default-constructed or moved-from connections do nothing.
class Connection {
public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotBase> slot) : slot_(std::move(slot)) {}
    void Disconnect() {
        if (auto s = slot_.lock()) s->alive = false;
        slot_.reset();
    }
    bool connected() const {
        auto s = slot_.lock();
        return s && s->alive;
    }

private:
    std::weak_ptr<detail::SlotBase> slot_;
};

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Connection AddListener(Listener fn) {
        auto slot = std::make_shared<Slot>();
        slot->fn = std::move(fn);
        slots_.push_back(slot);
        return Connection(slot);
    }
    void RemoveAllListeners() {
        for (auto& s : slots_) s->alive = false;
        slots_.clear();
    }
    size_t listenerCount() const {
        size_t n = 0;
        for (auto& s : slots_) n += s->alive ? 1 : 0;
        return n;
    }
    void Invoke(Args... args) {
        // Iterate a snapshot so listeners may add or remove listeners freely.
        auto snapshot = slots_;
        for (auto& s : snapshot)
            if (s->alive) s->fn(args...);
        std::erase_if(slots_, [](const auto& s) { return !s->alive; });
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    struct Slot : detail::SlotBase {
        Listener fn;
    };
    std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace engine
