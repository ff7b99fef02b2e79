#pragma once
// Behaviour: a component with an enabled flag and the lifecycle hooks the
// engine calls (see the frame order in Runtime.h). Hooks are plain virtuals;
// the engine's own bookkeeping never depends on an override calling its base.
#include <functional>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"  // component lookups need the complete object
#include "engine/core/Routine.h"

namespace engine {

class Collider;
struct Collision;

class Behaviour : public Component {
public:
    Behaviour() : Component(true) {}

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled, awake, and its object active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine now: it runs until its first wait before this returns.
    // Refused (with a warning) while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    // Named delayed calls in game time. The name must be registered with
    // RegisterMethod, or the callable given. Cancelled with the object.
    void Invoke(const std::string& name, float delay);
    void Invoke(const std::string& name, float delay, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delay, float rate);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;
    bool IsInvoking() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider&) {}
    virtual void OnTriggerStay(Collider&) {}
    virtual void OnTriggerExit(Collider&) {}
    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}

protected:
    // Makes a member operation reachable by name (Invoke, scene events).
    void RegisterMethod(const std::string& name, std::function<void()> fn) {
        methods_[name] = std::move(fn);
    }

public:
    // Calls a registered operation by name; false when none has that name.
    bool CallMethod(const std::string& name);

private:
    friend class Runtime;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    // Whether a routine or a named call was ever scheduled for it: most
    // behaviours never do, and tearing down a scene need not search for them.
    bool hadRoutines_ = false;
    bool hadInvokes_ = false;
    std::map<std::string, std::function<void()>> methods_;
};

inline Behaviour* Component::AsBehaviour() {
    return behaviour_ ? static_cast<Behaviour*>(this) : nullptr;
}

}  // namespace engine
