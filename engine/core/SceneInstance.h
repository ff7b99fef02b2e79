#pragma once
// SceneInstance<T>: the one static instance of a manager, kept as a Ref so
// it reads absent once the manager's scene has ended (or the manager was
// destroyed), with no OnDestroy bookkeeping. Declare it in the class:
//
//   static inline engine::SceneInstance<GameplayManager> instance;
//   void Awake() override { if (!instance.Claim(*this)) return; ... }
//   void Start() override { if (!instance.Is(*this)) return; ... }
//
// A second instance created while the first lives removes its own object
// (at the end of the frame: it still gets its Start, hence `Is`).
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

template <typename T>
class SceneInstance {
public:
    // True when `self` is (now) the instance; otherwise its object is destroyed.
    bool Claim(T& self) {
        if (ref_ && ref_.get() != &self && !ref_->isPendingDestroy() &&
            !ref_->gameObject().isPendingDestroy()) {
            Destroy(self.gameObject());
            return false;
        }
        ref_ = &self;
        return true;
    }
    bool Is(const T& self) const { return ref_.get() == &self; }
    // Tests and scene teardown that want the slot empty at once.
    void Reset() { ref_.Reset(); }

    T* get() const { return ref_.get(); }
    explicit operator bool() const { return bool(ref_); }
    T* operator->() const { return ref_.get(); }
    T& operator*() const { return *ref_; }
    operator Ref<T>() const { return ref_; }
    friend bool operator==(const SceneInstance& a, const T* b) { return a.get() == b; }

private:
    Ref<T> ref_;
};

}  // namespace engine
