/*
 * Plays one AnimatorController state at a time and writes its clip's pose into the bound bone
 * transforms, holding its own parameter values for callers to set and transitions to test. Advance
 * drives it: it moves the fade and the state clock, raises the clip events that were crossed,
 * tries one transition and then poses the bones. States are entered only through Enter, which
 * captures the blend's starting pose and tells listeners last. Listeners may play another state or
 * swap the controller during these calls, so the code copies what it needs or checks again
 * afterwards.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}
// GetCurrentStateName returns a reference, so the answer for "no state" needs an object that
// outlives the call.
const std::string kNoState;
}  // namespace

// The swap test must come before both members are overwritten. Taking the controller by value lets
// OnEnable pass controller_ itself. A null controller leaves no state and sets every parameter
// entry aside, and the bones stay bound.
void Animator::SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller) {
    // Only a swap blends; the first controller starts in its entry pose.
    const bool swap = controller_ != nullptr && current_ != nullptr;
    controller_ = std::move(controller);
    warnedNoController_ = false;
    ResetParameters(true);
    // Points into the previous controller, which may have been freed by the assignment above.
    current_ = nullptr;
    stateTime_ = 0.f;
    fadeDuration_ = 0.f;
    if (controller_) {
        // Room for a frame's clip events, taken while the character is built rather than in play.
        if (dueEvents_.capacity() < 8) dueEvents_.reserve(8);
        // Bones must be bound before Enter, which stores the blend's starting pose in the entries
        // of bones_.
        BindBonesOf(*controller_);
        const AnimatorState* entry = controller_->FindState(controller_->entryState());
        if (!entry && !controller_->states().empty()) entry = &controller_->states().front();
        if (entry) Enter(entry, 0.f, swap ? controllerFade : 0.f);
    }
}

// Appends to bones_ and never rebinds: a path already listed keeps the rest pose taken when it was
// first seen, even if the bone has been animated since. That keeps curve offsets from piling up on
// an already posed bone.
void Animator::BindBonesOf(const AnimatorController& controller) {
    const auto& states = controller.states();
    for (auto s = states.begin(); s != states.end(); ++s) {
        const auto& clip = s->clip;
        // Each clip once (states may share one), without building a list.
        if (!clip || std::any_of(states.begin(), s, [&](const AnimatorState& e) { return e.clip == clip; }))
            continue;
        for (auto& curve : clip->curves) {
            if (std::any_of(bones_.begin(), bones_.end(), [&](const Bone& b) { return b.path == curve.path; }))
                continue;
            Bone bone;
            bone.path = curve.path;
            if (Transform* t = transform().Find(curve.path)) {
                bone.transform = Ref<Transform>(t);
                bone.restPosition = bone.fromPosition = t->localPosition;
                bone.restRotation = bone.fromRotation = t->localRotation;
                bone.restScale = bone.fromScale = t->localScale;
            } else {
                Log::Warning("Animator on '{}': clip '{}' animates '{}', which is not a child", gameObject().name,
                             clip->name, curve.path);
            }
            // A path without a child is stored too, with an empty transform. That entry stops a
            // second search and a second warning, and the pose loops skip it.
            bones_.push_back(std::move(bone));
        }
    }
}

// Poses every bound bone, not just those the current clip drives, so a bone without a curve here
// goes back to its rest pose instead of keeping the last state's. Each result is built from the
// rest pose, not from the current transform, so nothing accumulates between calls.
void Animator::ApplyPose() {
    if (!current_ || bones_.empty()) return;
    const AnimationClip* clip = current_->clip.get();
    // Phase to clip seconds: phase 0.25 in a 2 second clip samples the curves at 0.5.
    const float t = clip ? clipPhase() * clip->length() : 0.f;
    const float w = transitionWeight();
    for (auto& bone : bones_) {
        if (!bone.transform) continue;
        glm::vec3 pos = bone.restPosition, scale = bone.restScale;
        glm::quat rot = bone.restRotation;
        if (clip) {
            if (auto* c = clip->FindCurve(bone.path, CurveProperty::Position)) pos += c->Evaluate(t);
            // Multiplying on the right applies the curve's turn in the rested bone's own axes; the
            // other order would turn it about the parent's axes.
            if (auto* c = clip->FindCurve(bone.path, CurveProperty::Rotation)) rot = rot * QuatFromEuler(c->Evaluate(t));
            if (auto* c = clip->FindCurve(bone.path, CurveProperty::Scale)) scale *= c->Evaluate(t);
        }
        // Weight 0 gives exactly the captured pose and 1 the new one. Without a fade the weight is
        // 1 and the from fields, possibly left from an older fade, are not read.
        if (w < 1.f) {
            pos = glm::mix(bone.fromPosition, pos, w);
            rot = glm::slerp(bone.fromRotation, rot, w);
            scale = glm::mix(bone.fromScale, scale, w);
        }
        Transform& tr = *bone.transform;
        tr.localPosition = pos;
        tr.localRotation = rot;
        tr.localScale = scale;
    }
}

// Rebuilds values_ to hold exactly the controller's parameters by moving map nodes instead of
// allocating them. Matching names are claimed first, so that an entry whose value should survive
// is not recycled for a new name.
void Animator::ResetParameters(bool keepExisting) {
    // The old entries' nodes are reused for the new ones: pooled characters
    // swap between the same controllers every time they come and go.
    ValueMap next;
    if (controller_) {
        const auto& params = controller_->parameters();
        auto fresh = [](const auto& p) { return Value{p.type, p.defaultFloat, p.defaultInt, p.defaultBool}; };
        // Names the old controller had too keep their own entry (and value, when asked).
        for (auto& p : params) {
            auto it = values_.find(p.name);
            if (it == values_.end()) continue;
            auto node = values_.extract(it);
            // A kept value needs the same type as well as the same name: a Float "speed" that
            // becomes an Int starts from the new default.
            if (!(keepExisting && node.mapped().type == p.type)) node.mapped() = fresh(p);
            next.insert(std::move(node));
        }
        // New names take the leftover entries.
        for (auto& p : params) {
            if (next.find(p.name) != next.end()) continue;
            // A new node is allocated only when neither the old entries nor the spares can supply
            // one.
            if (values_.empty() && spareValues_.empty()) {
                next.emplace(p.name, fresh(p));
                continue;
            }
            ValueMap::node_type node;
            if (!values_.empty()) {
                node = values_.extract(values_.begin());
            } else {
                node = std::move(spareValues_.back());
                spareValues_.pop_back();
            }
            // A map key can be changed only while its node is outside the map, hence extract,
            // rename, insert.
            node.key() = p.name;
            node.mapped() = fresh(p);
            next.insert(std::move(node));
        }
    }
    // Entries the new controller does not use wait for the next swap.
    SetAsideValues();
    // The old entries must be set aside first, or this assignment would free their nodes.
    values_ = std::move(next);
    // Room to set every entry aside later (a re-enable does) without growing in play.
    const size_t all = values_.size() + spareValues_.size();
    // Doubling leaves headroom: 3 values and 2 spares need 5 slots, so a smaller list is grown to
    // 10.
    if (spareValues_.capacity() < all) spareValues_.reserve(2 * all);
}

void Animator::SetAsideValues() {
    while (!values_.empty()) spareValues_.push_back(values_.extract(values_.begin()));
}

// Shares the const overload's checks. Casting const away is valid because this overload runs only
// on a non-const Animator.
Animator::Value* Animator::FindValue(std::string_view name, AnimatorParameterType type, const char* op) {
    return const_cast<Value*>(static_cast<const Animator*>(this)->FindValue(name, type, op));
}

// Common gate for the typed setters and getters: returns the entry only if the name exists with
// the expected type, otherwise logs and returns null. The warning for a missing controller comes
// once until a controller is assigned again; the other two repeat on each call.
const Animator::Value* Animator::FindValue(std::string_view name, AnimatorParameterType type,
                                           const char* op) const {
    if (!controller_) {
        if (!warnedNoController_) {
            warnedNoController_ = true;
            Log::Warning("Animator on '{}' has no controller ({} '{}')", gameObject().name, op, name);
        }
        return nullptr;
    }
    auto it = values_.find(name);
    if (it == values_.end()) {
        Log::Warning("Animator on '{}': parameter '{}' does not exist", gameObject().name, name);
        return nullptr;
    }
    if (it->second.type != type) {
        Log::Warning("Animator on '{}': parameter '{}' is a {}, not a {}", gameObject().name, name,
                     TypeName(it->second.type), TypeName(type));
        return nullptr;
    }
    return &it->second;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (auto* v = FindValue(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}
bool Animator::GetBool(std::string_view name) const {
    auto* v = FindValue(name, AnimatorParameterType::Bool, "GetBool");
    // Getters fall back to false or zero when the lookup fails, so callers can't tell that from a
    // stored false or zero; HasParameter can.
    return v && v->b;
}
void Animator::SetFloat(std::string_view name, float value) {
    if (auto* v = FindValue(name, AnimatorParameterType::Float, "SetFloat")) v->f = value;
}
float Animator::GetFloat(std::string_view name) const {
    auto* v = FindValue(name, AnimatorParameterType::Float, "GetFloat");
    return v ? v->f : 0.f;
}
void Animator::SetInteger(std::string_view name, int value) {
    if (auto* v = FindValue(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}
int Animator::GetInteger(std::string_view name) const {
    auto* v = FindValue(name, AnimatorParameterType::Int, "GetInteger");
    return v ? v->i : 0;
}
void Animator::SetTrigger(std::string_view name) {
    // Triggers share the b field with bools, which lets one If condition test either kind.
    if (auto* v = FindValue(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (auto* v = FindValue(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}
// Looks in the map directly instead of through FindValue, so asking about an unknown name or
// another type is simply false and logs nothing.
bool Animator::IsTriggerSet(std::string_view name) const {
    auto it = values_.find(name);
    return it != values_.end() && it->second.type == AnimatorParameterType::Trigger && it->second.b;
}
bool Animator::HasParameter(std::string_view name) const {
    return values_.find(name) != values_.end();
}

void Animator::Play(std::string_view stateName, int /*layer*/, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->FindState(stateName) : nullptr;
    if (!s) {
        Log::Warning("Animator on '{}': state '{}' could not be found", gameObject().name, stateName);
        return;
    }
    // A negative, infinite or NaN start becomes 0. With no fade given, Enter also cancels a
    // running blend, and the bones take the new pose at the next Advance.
    Enter(s, std::isfinite(normalizedTime) ? std::max(0.f, normalizedTime) : 0.f);
}

// Zero, negative or non-finite seconds mean no blend, which makes this the same as Play.
void Animator::CrossFade(std::string_view stateName, float seconds, float normalizedTime) {
    const AnimatorState* s = controller_ ? controller_->FindState(stateName) : nullptr;
    if (!s) {
        Log::Warning("Animator on '{}': state '{}' could not be found", gameObject().name, stateName);
        return;
    }
    Enter(s, std::isfinite(normalizedTime) ? std::max(0.f, normalizedTime) : 0.f,
          std::isfinite(seconds) ? std::max(0.f, seconds) : 0.f);
}

void Animator::Enter(const AnimatorState* state, float normalizedTime, float fade) {
    // The blend starts from wherever the bones are now, so a fade that
    // interrupts another fade does not jump.
    fadeElapsed_ = 0.f;
    fadeDuration_ = fade;
    if (fade > 0.f)
        for (auto& bone : bones_) {
            if (!bone.transform) continue;
            bone.fromPosition = bone.transform->localPosition;
            bone.fromRotation = bone.transform->localRotation;
            bone.fromScale = bone.transform->localScale;
        }
    current_ = state;
    // Starting at 0.5 in a state of length 2 sets the clock to 1 second.
    stateTime_ = normalizedTime * state->length();
    // Copy: a listener may swap the controller and free the state.
    std::string name = state->name;
    // Stays last: a listener may call Play or swap the controller, and anything written after it
    // would overwrite the state that call set up.
    onStateEntered.Invoke(name);
}

const std::string& Animator::GetCurrentStateName() const {
    return current_ ? current_->name : kNoState;
}

float Animator::normalizedTime() const {
    return current_ ? stateTime_ / current_->length() : 0.f;
}

// A normalized time of 2.25 gives 0.25 in a looping state and 1 in one that doesn't loop, which
// holds its last pose.
float Animator::clipPhase() const {
    if (!current_) return 0.f;
    float n = normalizedTime();
    if (current_->loops()) return n - std::floor(n);
    return std::min(n, 1.f);
}

std::vector<std::shared_ptr<AnimationClip>> Animator::GetClips() const {
    return controller_ ? controller_->animationClips() : std::vector<std::shared_ptr<AnimationClip>>{};
}

std::optional<float> Animator::GetClipLength(std::string_view clipName) const {
    if (!controller_) return std::nullopt;
    return controller_->ClipLength(clipName);
}

void Animator::OnEnable() {
    // The first enable does nothing here, since no disable came before it.
    if (wasDisabled_ && !keepStateOnDisable && controller_) {
        // Back to the defaults: the entries are set aside (not freed) and taken up again.
        SetAsideValues();
        // With values_ now empty, ResetParameters finds nothing to keep and each parameter takes
        // its default. If a state was current this counts as a swap, so the entry state blends in
        // over controllerFade.
        SetRuntimeAnimatorController(controller_);
    }
    wasDisabled_ = false;
}

void Animator::OnDisable() {
    wasDisabled_ = true;
}

void Animator::Update() {
    float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
    Advance(dt);
}

// The order matters: events see the time range just played, a transition sees the new time, and
// the pose comes last so that a state entered during this call is the one posed.
void Animator::Advance(float dt) {
    if (!controller_ || !current_) return;
    // Stopping at the duration holds the weight at 1 once the fade ends. The fade follows the
    // animator's speed but not the state's.
    if (fadeDuration_ > 0.f) fadeElapsed_ = std::min(fadeElapsed_ + dt * speed, fadeDuration_);
    const AnimatorState* state = current_;
    const float before = normalizedTime();
    // The speed parameter multiplies the other speeds: dt 0.1, speed 1, state speed 2 and
    // parameter 0.5 advance 0.1 seconds. A missing or non-float parameter counts as 1, a negative
    // one as 0.
    float paced = 1.f;
    if (!state->speedParameter.empty()) {
        auto it = values_.find(state->speedParameter);
        if (it != values_.end() && it->second.type == AnimatorParameterType::Float) paced = std::max(0.f, it->second.f);
    }
    stateTime_ += dt * speed * state->speed * paced;
    const float after = normalizedTime();
    RaiseClipEvents(before, after);
    // A clip event may have swapped the controller or played another state.
    if (current_ == state && controller_) TryTransition();
    ApplyPose();
}

// Collects the indices of all crossed events first and calls listeners afterwards. Time that
// stands still or runs backwards raises nothing.
void Animator::RaiseClipEvents(float fromNorm, float toNorm) {
    if (!current_ || !current_->clip || current_->clip->events.empty() || toNorm <= fromNorm) return;
    // Copy what is needed: listeners may change the state machine. The list
    // keeps its storage from call to call; a nested call gets its own.
    const auto clip = current_->clip;
    const bool loops = clip->loop;
    std::vector<size_t> due;
    due.swap(dueEvents_);
    due.clear();
    const float lastPass = loops ? std::floor(toNorm) : 0.f;
    // Walks each pass the step touched. For a loop going from 0.9 to 1.2, an event at 0.95 fires
    // in pass 0 and one at 0.1 fires in pass 1, as 1.1.
    for (float pass = loops ? std::floor(fromNorm) : 0.f; pass <= lastPass; pass += 1.f) {
        for (size_t i = 0; i < clip->events.size(); ++i) {
            float at = pass + clip->events[i].normalizedTime;
            // Half-open (from, to], except that an event at 0 fires as the state starts.
            bool crossed = (at > fromNorm || (fromNorm == 0.f && at == 0.f)) && at <= toNorm;
            if (crossed) due.push_back(i);
        }
    }
    // A listener may destroy this animator, so the handle is tested before each event and before
    // members are touched again.
    Ref<Animator> self(this);
    for (size_t index : due) {
        if (!self) return;
        // A listener may also have shortened the clip's event list.
        if (index >= clip->events.size()) continue;
        const std::string& name = clip->events[index].name;  // `clip` keeps it alive
        animationEvent.Invoke(name);
        // Components added by a listener are not called for this event
        // (removals wait for the end of the frame).
        const auto& components = gameObject().components();
        const size_t count = components.size();
        for (size_t i = 0; i < count && i < components.size(); ++i)
            if (auto* b = dynamic_cast<Behaviour*>(components[i].get())) b->CallMethod(name);
    }
    // A nested call may have left its own list in the member; the one with more room is kept.
    if (due.capacity() >= dueEvents_.capacity()) due.swap(dueEvents_);
}

// All conditions must hold, so an empty list passes, and a parameter that doesn't exist fails the
// transition.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (auto& c : t.conditions) {
        auto it = values_.find(c.parameter);
        if (it == values_.end()) return false;
        const Value& v = it->second;
        const float num = v.type == AnimatorParameterType::Float ? v.f : float(v.i);
        switch (c.mode) {
            case AnimatorConditionMode::If:
                if (!v.b) return false;
                break;
            case AnimatorConditionMode::IfNot:
                if (v.b) return false;
                break;
            case AnimatorConditionMode::Greater:
                if (!(num > c.threshold)) return false;
                break;
            case AnimatorConditionMode::Less:
                if (!(num < c.threshold)) return false;
                break;
            case AnimatorConditionMode::Equals:
                // The threshold is stored as a float, so it is rounded back to an integer before
                // comparing.
                if (v.i != int(std::lround(c.threshold))) return false;
                break;
            case AnimatorConditionMode::NotEqual:
                if (v.i == int(std::lround(c.threshold))) return false;
                break;
        }
    }
    return true;
}

// Takes the first eligible transition in the order they were added, with any-state ones tried
// before those of the current state. At most one fires per call.
bool Animator::TryTransition() {
    auto candidates = [&](bool anyState) -> const AnimatorTransition* {
        for (auto& t : controller_->transitions()) {
            if (t.from.empty() != anyState) continue;
            if (!anyState && t.from != current_->name) continue;
            if (anyState && t.to == current_->name && !t.canTransitionToSelf) continue;
            // Exit-time-only transitions need no condition; others need at least one.
            if (t.conditions.empty() && !t.hasExitTime) continue;
            // The normalized time is not wrapped: with an exit time of 0.9, a loop already at 2.3
            // passes this test at once.
            if (t.hasExitTime && normalizedTime() < t.exitTime) continue;
            if (!ConditionsHold(t)) continue;
            // Enter dereferences its state, so a transition to an unknown name must be dropped
            // here.
            if (!controller_->FindState(t.to)) continue;
            return &t;
        }
        return nullptr;
    };
    const AnimatorTransition* fire = candidates(true);
    if (!fire) fire = candidates(false);
    if (!fire) return false;
    // Only the fired transition's triggers are cleared; those tested by rejected ones stay set.
    // This happens before Enter, whose listeners may set a trigger again or free the controller
    // that `fire` points into.
    for (auto& c : fire->conditions) {
        auto it = values_.find(c.parameter);
        if (it != values_.end() && it->second.type == AnimatorParameterType::Trigger) it->second.b = false;
    }
    Enter(controller_->FindState(fire->to), fire->offset, fire->duration);
    return true;
}

}  // namespace engine
