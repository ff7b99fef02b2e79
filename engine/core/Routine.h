#pragma once
// Routine: a C++20 coroutine owned by a Behaviour (see Behaviour::StartRoutine).
// Inside a routine:
//   co_await Seconds(t);    game time, frozen while timeScale is 0
//   co_await Realtime(t);   unscaled time
//   co_await NextFrame();   the routine phase of the next frame
//   co_await EndOfFrame();  after rendering of this frame
//   co_await Until(pred);   the first routine phase where pred() holds
//   co_await Other();       runs another routine to its end
// A routine ends when it returns, when stopped, or when its owner's object is
// deactivated or destroyed. Its frame is then destroyed, so locals are released.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

namespace detail {
struct RoutineEntry;
}

class Routine {
public:
    struct promise_type {
        detail::RoutineEntry* entry = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Frames come from recycled blocks: routines start all the time during
        // play (a hit, a throw, a probe), and a steady frame should not allocate.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Hands the coroutine frame to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }
    bool valid() const { return bool(handle_); }

    // Awaiting a routine from another runs it as a child of the awaiting one.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{Release()}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Identifies a started routine for StopRoutine; 0 means none.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    friend bool operator==(RoutineHandle, RoutineHandle) = default;
};

namespace detail {
enum class WaitKind { None, GameTime, RealTime, NextFrame, EndOfFrame, Until, Child };
void SuspendOn(Routine::Handle h, WaitKind kind, double amount, std::function<bool()> pred = {});
}  // namespace detail

// The constructors let `Seconds(t)` compile on compilers without C++20's
// parenthesised aggregate initialisation (clang 14).
struct Seconds {
    explicit Seconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, detail::WaitKind::GameTime, seconds);
    }
    void await_resume() const noexcept {}
};
struct Realtime {
    explicit Realtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, detail::WaitKind::RealTime, seconds);
    }
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::SuspendOn(h, detail::WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};
struct Until {
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return predicate(); }
    void await_suspend(Routine::Handle h) const {
        detail::SuspendOn(h, detail::WaitKind::Until, 0, predicate);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
