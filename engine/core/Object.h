#pragma once
// Object: base of everything a Ref<T> can point at (game objects and
// components). Each live object owns one slot in a process-wide handle table;
// the slot's generation changes when the object is destroyed, so every Ref to
// it reads as absent from then on, even if the slot is reused.
#include <cstdint>
#include <string>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t handleSlot() const { return slot_; }
    uint32_t handleGeneration() const { return generation_; }

    // Marked by Destroy(); the object still answers until the end of the frame.
    bool isPendingDestroy() const { return pendingDestroy_; }

private:
    friend class Runtime;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
    bool pendingDestroy_ = false;
};

namespace detail {
Object* ResolveHandle(uint32_t slot, uint32_t generation);
}

// Ref<T>: generation-checked weak handle. `if (ref)` is the absence test;
// it turns absent when the target's destruction completes (end of frame).
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) {
        if (p) {
            slot_ = p->handleSlot();
            generation_ = p->handleGeneration();
        }
    }
    Ref(T& r) : Ref(&r) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const {
        if (slot_ == 0) return nullptr;
        Object* o = detail::ResolveHandle(slot_, generation_);
        return o ? static_cast<T*>(o) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    void Reset() { slot_ = generation_ = 0; }

    // Identity comparison; two absent refs compare equal.
    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

    // Downcast with a type check; absent when the target is not a U.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(get()));
    }

private:
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace engine
