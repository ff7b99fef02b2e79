/*
 * Holds the data of a state machine: states, parameters with defaults, and transitions with
 * conditions, built up through chained calls. It runs nothing itself; Animator reads it, keeps the
 * live parameter values and decides when a transition fires. States are linked by name and looked
 * up when needed, so bad names are logged while building and handled again at run time.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

// Each When call appends one more condition, and Animator requires all of them to hold. Returning
// *this allows chaining.
AnimatorTransition& AnimatorTransition::WhenBool(std::string param, bool value) {
    conditions.push_back(
        {std::move(param), value ? AnimatorConditionMode::If : AnimatorConditionMode::IfNot, 0.f});
    return *this;
}
AnimatorTransition& AnimatorTransition::WhenTrigger(std::string param) {
    // The same mode as a true bool; it is the parameter's Trigger type that makes Animator clear
    // it when the transition fires.
    conditions.push_back({std::move(param), AnimatorConditionMode::If, 0.f});
    return *this;
}
AnimatorTransition& AnimatorTransition::WhenGreater(std::string param, float threshold) {
    conditions.push_back({std::move(param), AnimatorConditionMode::Greater, threshold});
    return *this;
}
AnimatorTransition& AnimatorTransition::WhenLess(std::string param, float threshold) {
    conditions.push_back({std::move(param), AnimatorConditionMode::Less, threshold});
    return *this;
}
AnimatorTransition& AnimatorTransition::WhenEquals(std::string param, int value) {
    // Stored as a float, which is exact for integers up to 16777216 in magnitude; Animator rounds
    // it back.
    conditions.push_back({std::move(param), AnimatorConditionMode::Equals, float(value)});
    return *this;
}
AnimatorTransition& AnimatorTransition::WhenNotEqual(std::string param, int value) {
    conditions.push_back({std::move(param), AnimatorConditionMode::NotEqual, float(value)});
    return *this;
}
// Makes the transition wait for this normalized time. Without conditions, it is also what lets the
// transition fire at all.
AnimatorTransition& AnimatorTransition::ExitTime(float normalizedTime) {
    hasExitTime = true;
    exitTime = normalizedTime;
    return *this;
}

AnimatorTransition& AnimatorTransition::Fade(float seconds) {
    // A negative time becomes 0, which switches without a blend.
    duration = std::max(seconds, 0.f);
    return *this;
}

std::shared_ptr<AnimatorController> AnimatorController::Create(std::string name) {
    auto c = std::make_shared<AnimatorController>();
    c->name = std::move(name);
    return c;
}

// A repeated name is still stored, but FindState stops at the earlier one.
AnimatorState& AnimatorController::AddState(std::string stateName, std::shared_ptr<AnimationClip> clip,
                                            float speed) {
    if (FindState(stateName))
        Log::Warning("AnimatorController '{}': state '{}' added twice; the first one is used", name,
                     stateName);
    // The first state added becomes the entry unless one was set before. The name must be copied
    // here, before the next line moves it away.
    if (entry_.empty()) entry_ = stateName;
    states_.push_back({std::move(stateName), std::move(clip), speed, {}});
    return states_.back();
}

void AnimatorController::SetEntryState(std::string stateName) {
    if (!FindState(stateName))
        Log::Warning("AnimatorController '{}': entry state '{}' does not exist", name, stateName);
    // An unknown name is kept, so the state may be added afterwards; Animator starts in the first
    // state if it is still not found.
    entry_ = std::move(stateName);
}

// Keeps names unique: adding a name again changes the type of the existing entry and returns that
// entry.
AnimatorParameter& AnimatorController::AddParameter(std::string paramName, AnimatorParameterType type) {
    auto it = std::find_if(parameters_.begin(), parameters_.end(),
                           [&](const AnimatorParameter& p) { return p.name == paramName; });
    if (it != parameters_.end()) {
        it->type = type;
        return *it;
    }
    parameters_.push_back({std::move(paramName), type});
    return parameters_.back();
}

AnimatorParameter& AnimatorController::AddBool(std::string paramName, bool defaultValue) {
    auto& p = AddParameter(std::move(paramName), AnimatorParameterType::Bool);
    p.defaultBool = defaultValue;
    return p;
}
AnimatorParameter& AnimatorController::AddFloat(std::string paramName, float defaultValue) {
    auto& p = AddParameter(std::move(paramName), AnimatorParameterType::Float);
    p.defaultFloat = defaultValue;
    return p;
}
AnimatorParameter& AnimatorController::AddInt(std::string paramName, int defaultValue) {
    auto& p = AddParameter(std::move(paramName), AnimatorParameterType::Int);
    p.defaultInt = defaultValue;
    return p;
}
AnimatorParameter& AnimatorController::AddTrigger(std::string paramName) {
    return AddParameter(std::move(paramName), AnimatorParameterType::Trigger);
}

// The transition is stored even when its target is unknown, so the caller always gets a reference
// to chain on. Animator looks the target up by name and passes over the transition while there is
// none.
AnimatorTransition& AnimatorController::AddTransition(std::string from, std::string to) {
    if (!FindState(to))
        Log::Warning("AnimatorController '{}': transition to unknown state '{}' is ignored", name, to);
    AnimatorTransition t;
    t.from = std::move(from);
    t.to = std::move(to);
    transitions_.push_back(std::move(t));
    return transitions_.back();
}

AnimatorTransition& AnimatorController::AddAnyStateTransition(std::string to) {
    // An empty source name is what marks a transition as leaving from any state.
    return AddTransition(std::string(), std::move(to));
}

const AnimatorState* AnimatorController::FindState(std::string_view stateName) const {
    for (auto& s : states_)
        if (s.name == stateName) return &s;
    return nullptr;
}

const AnimatorParameter* AnimatorController::FindParameter(std::string_view paramName) const {
    for (auto& p : parameters_)
        if (p.name == paramName) return &p;
    return nullptr;
}

// Lists each clip once, in state order, comparing pointers rather than names; states without a
// clip add nothing.
std::vector<std::shared_ptr<AnimationClip>> AnimatorController::animationClips() const {
    std::vector<std::shared_ptr<AnimationClip>> out;
    for (auto& s : states_)
        if (s.clip && std::find(out.begin(), out.end(), s.clip) == out.end()) out.push_back(s.clip);
    return out;
}

// Matches the clip's own name, not the state's, and the first match wins. An empty result means no
// state uses such a clip.
std::optional<float> AnimatorController::ClipLength(std::string_view clipName) const {
    for (auto& s : states_)
        if (s.clip && s.clip->name == clipName) return s.clip->length();
    return std::nullopt;
}

}  // namespace engine
