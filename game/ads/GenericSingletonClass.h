#pragma once
// GenericSingletonClass<T>: a single-instance base for process-wide
// managers. Instance() returns the stored instance, else finds one in the
// loaded scenes, else creates an object named after the type (T::kTypeName)
// with that component. A created instance survives scene loads; a later
// duplicate destroys its own object when it wakes.
#include "engine/core/Engine.h"

namespace game {

template <typename T>
class GenericSingletonClass : public engine::Behaviour {
public:
    static engine::Ref<T> Instance() {
        if (instance_) return instance_;
        if (T* found = engine::FindObjectOfType<T>(true)) {
            instance_ = found;
            return instance_;
        }
        auto& go = engine::GameObject::Create(T::kTypeName);
        engine::DontDestroyOnLoad(go);
        instance_ = &go.template AddComponent<T>();
        return instance_;
    }

    void Awake() override {
        if (instance_ && instance_.get() != static_cast<T*>(this)) {
            engine::Destroy(gameObject());
            return;
        }
        instance_ = static_cast<T*>(this);
    }

private:
    inline static engine::Ref<T> instance_;
};

}  // namespace game
