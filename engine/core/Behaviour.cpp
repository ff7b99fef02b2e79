/*
 * Forwards a behaviour's enabling, routines and timed calls to the current Runtime, passing the
 * behaviour itself as the owner. Only the lookup of methods by name in methods_ is done here, so
 * these calls need a current Runtime, while CallMethod runs its function directly.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

void Behaviour::SetEnabled(bool on) { Runtime::Current().SetBehaviourEnabled(*this, on); }

bool Behaviour::isActiveAndEnabled() const { return live_; }

RoutineHandle Behaviour::StartRoutine(Routine routine) {
    return Runtime::Current().StartRoutine(*this, std::move(routine));
}
void Behaviour::StopRoutine(RoutineHandle handle) {
    // An empty handle is ignored, so a routine that never started can be stopped harmlessly.
    if (handle) Runtime::Current().StopRoutine(*this, handle);
}
void Behaviour::StopAllRoutines() { Runtime::Current().StopAllRoutines(*this); }

void Behaviour::Invoke(const std::string& name, float delay) {
    auto it = methods_.find(name);
    if (it == methods_.end()) {
        Log::Warning("Trying to Invoke method: {}.{} couldn't be called.", this->name(), name);
        return;
    }
    // The -1 stands where InvokeRepeating passes its rate, marking a call that does not repeat.
    Runtime::Current().ScheduleInvoke(*this, name, delay, -1.f, it->second);
}
// Skips methods_, so the name needs no registered method.
void Behaviour::Invoke(const std::string& name, float delay, std::function<void()> fn) {
    Runtime::Current().ScheduleInvoke(*this, name, delay, -1.f, std::move(fn));
}
void Behaviour::InvokeRepeating(const std::string& name, float delay, float rate) {
    auto it = methods_.find(name);
    if (it == methods_.end()) {
        Log::Warning("Trying to Invoke method: {}.{} couldn't be called.", this->name(), name);
        return;
    }
    Runtime::Current().ScheduleInvoke(*this, name, delay, rate, it->second);
}
void Behaviour::CancelInvoke(const std::string& name) { Runtime::Current().CancelInvoke(*this, &name); }
// A null name means no filter by name.
void Behaviour::CancelInvoke() { Runtime::Current().CancelInvoke(*this, nullptr); }
bool Behaviour::IsInvoking(const std::string& name) const {
    return Runtime::Current().IsInvoking(*this, &name);
}
bool Behaviour::IsInvoking() const { return Runtime::Current().IsInvoking(*this, nullptr); }

bool Behaviour::CallMethod(const std::string& name) {
    auto it = methods_.find(name);
    if (it == methods_.end()) return false;
    // Run a copy, so the callable survives if the method replaces or erases its own entry in
    // methods_.
    auto fn = it->second;
    fn();
    return true;
}

}  // namespace engine
