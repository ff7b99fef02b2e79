#pragma once
// Animator: runs an AnimatorController's state machine for one object and
// poses its bones: the transform curves of the current state's clip are
// applied to the named child transforms after every advance (see
// AnimationClip for how curve values sit on the rest pose). Advances in
// Update by Time::deltaTime (or the unscaled delta) times `speed` and the
// state's speed.
//
// Promises:
// - Assigning a controller (also at run time) restarts at its entry state at
//   normalized time 0; parameter values whose name and type exist in the new
//   controller are kept, the others take the new controller's defaults.
// - A trigger stays set until a transition that tests it fires (that consumes
//   it) or ResetTrigger clears it.
// - Play(state) switches at once; an unknown state logs a warning and changes
//   nothing.
// - onStateEntered is raised for every state entered (entry, transitions, Play).
//   Clip events are raised when the normalized time passes them, once per pass
//   of a looping clip: `animationEvent` fires and every behaviour on the object
//   that registered an operation of that name has it called.
// - A cross-fade (a transition with a duration, CrossFade, or a controller
//   swap with controllerFade) blends from the pose held when it began to the
//   new state's pose; transitionWeight() runs 0..1 over it. A bone is bound
//   (and its rest pose taken) the first time a clip of an assigned controller
//   names it; a path that names no child logs one warning.
// - Deactivating the object (or disabling the animator) and enabling it again
//   restarts at the entry state with default parameters, unless
//   keepStateOnDisable is set.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Transform.h"

namespace engine {

enum class AnimatorUpdateMode { Normal, UnscaledTime };

class Animator : public Behaviour {
public:
    float speed = 1.f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepStateOnDisable = false;
    float controllerFade = 0.25f;  // cross-fade when a controller replaces another, seconds

    Event<const std::string&> onStateEntered;  // the state's name
    Event<const std::string&> animationEvent;  // the clip event's name

    const std::shared_ptr<AnimatorController>& runtimeAnimatorController() const { return controller_; }
    void SetRuntimeAnimatorController(std::shared_ptr<AnimatorController> controller);
    // Finds the bones another controller animates now, so that a later swap
    // to it (a character's second set, given in play) binds nothing new.
    // The current controller and its state are left as they are.
    void BindBonesOf(const AnimatorController& controller);

    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name) const;

    // layer is accepted for familiarity; there is one layer.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0.f);
    // Like Play, blending into the state over `seconds`.
    void CrossFade(std::string_view stateName, float seconds, float normalizedTime = 0.f);
    // Weight of the current state's pose: below 1 while a cross-fade runs.
    float transitionWeight() const { return fadeDuration_ > 0.f ? fadeElapsed_ / fadeDuration_ : 1.f; }
    bool isInTransition() const { return fadeDuration_ > 0.f && fadeElapsed_ < fadeDuration_; }

    const std::string& GetCurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return current_ && current_->name == stateName; }
    const AnimatorState* currentState() const { return current_; }
    // Passes through the current state: grows past 1 as a state keeps playing.
    float normalizedTime() const;
    // Position within the clip for posing: 0..1, wrapping for loops, held at 1 otherwise.
    float clipPhase() const;
    float stateTime() const { return stateTime_; }

    std::vector<std::shared_ptr<AnimationClip>> GetClips() const;
    std::optional<float> GetClipLength(std::string_view clipName) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Advances the state machine by dt seconds of animator time (Update calls it).
    void Advance(float dt);

private:
    struct Value {
        AnimatorParameterType type;
        float f = 0.f;
        int i = 0;
        bool b = false;
    };
    Value* FindValue(std::string_view name, AnimatorParameterType type, const char* op);
    const Value* FindValue(std::string_view name, AnimatorParameterType type, const char* op) const;
    void ResetParameters(bool keepExisting);
    void Enter(const AnimatorState* state, float normalizedTime, float fade = 0.f);
    void ApplyPose();
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool TryTransition();
    void RaiseClipEvents(float fromNorm, float toNorm);

    std::shared_ptr<AnimatorController> controller_;
    const AnimatorState* current_ = nullptr;
    float stateTime_ = 0.f;  // seconds of clip time spent in the current state
    using ValueMap = std::map<std::string, Value, std::less<>>;
    ValueMap values_;
    std::vector<ValueMap::node_type> spareValues_;  // entries kept for a later controller
    void SetAsideValues();  // every entry of values_ into spareValues_
    bool wasDisabled_ = false;
    mutable bool warnedNoController_ = false;

    struct Bone {
        std::string path;
        Ref<Transform> transform;
        glm::vec3 restPosition{0.f}, restScale{1.f}, fromPosition{0.f}, fromScale{1.f};
        glm::quat restRotation{1.f, 0.f, 0.f, 0.f}, fromRotation{1.f, 0.f, 0.f, 0.f};
    };
    std::vector<Bone> bones_;
    float fadeDuration_ = 0.f;
    float fadeElapsed_ = 0.f;
    std::vector<size_t> dueEvents_;  // RaiseClipEvents' reused list (indices into the clip's events)
};

}  // namespace engine
