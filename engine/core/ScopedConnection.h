#pragma once
// Listeners that end with their owner.
//
// ScopedConnection disconnects its listener when it is destroyed, so a
// component that keeps one as a member never has to disconnect by hand.
//
// Listen(event, owner, fn) binds a listener to an owner component through a
// Ref: the listener runs only while the owner lives, and the first raise
// after the owner is gone removes it from the event.
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Object.h"

namespace engine {

class ScopedConnection {
public:
    ScopedConnection() = default;
    ScopedConnection(Connection c) : c_(std::move(c)) {}
    ~ScopedConnection() { c_.Disconnect(); }
    ScopedConnection(ScopedConnection&& o) noexcept : c_(std::move(o.c_)) { o.c_ = Connection(); }
    ScopedConnection& operator=(ScopedConnection&& o) noexcept {
        if (this != &o) {
            c_.Disconnect();
            c_ = std::move(o.c_);
            o.c_ = Connection();
        }
        return *this;
    }
    ScopedConnection(const ScopedConnection&) = delete;
    ScopedConnection& operator=(const ScopedConnection&) = delete;

    void Disconnect() { c_.Disconnect(); }
    bool connected() const { return c_.connected(); }

private:
    Connection c_;
};

// fn is called as fn(owner, args...).
template <typename T, typename F, typename... Args>
Connection Listen(Event<Args...>& event, T& owner, F fn) {
    auto self = std::make_shared<Connection>();
    *self = event.AddListener([ref = Ref<T>(&owner), fn = std::move(fn), self](Args... args) mutable {
        if (!ref) {
            self->Disconnect();
            return;
        }
        fn(*ref, args...);
    });
    return *self;
}

}  // namespace engine
