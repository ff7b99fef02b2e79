#pragma once
// AnimatorController: a shared asset describing a state machine: declared
// parameters with defaults, named states (each playing a clip at a speed),
// transitions between states or from any state, and an entry state. Several
// animators may share one controller; it holds no per-animator state.
//
// Transitions fire when all their conditions hold and, when they have an exit
// time, once the source state's normalized time has reached it. A transition
// with a duration cross-fades the pose into the new state over that many
// seconds of animator time; without one it cuts. Any-state transitions are checked before the
// current state's own, each list in the order added; at most one fires per
// animator update.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode {
    If,        // bool true, or trigger set
    IfNot,     // bool false
    Greater,   // float or int above threshold
    Less,      // float or int below threshold
    Equals,    // int equal to threshold
    NotEqual,  // int different from threshold
};

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    float threshold = 0.f;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.f;              // normalized time of the source state
    float offset = 0.f;                // normalized time the destination starts at
    bool canTransitionToSelf = false;  // any-state transitions only
    float duration = 0.f;              // cross-fade, seconds

    // Builders, so scenes can write AddTransition("Idle", "Walk").WhenBool("Walk", true).
    AnimatorTransition& WhenBool(std::string param, bool value);
    AnimatorTransition& WhenTrigger(std::string param);
    AnimatorTransition& WhenGreater(std::string param, float threshold);
    AnimatorTransition& WhenLess(std::string param, float threshold);
    AnimatorTransition& WhenEquals(std::string param, int value);
    AnimatorTransition& WhenNotEqual(std::string param, int value);
    AnimatorTransition& ExitTime(float normalizedTime);
    AnimatorTransition& Fade(float seconds);
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip;  // may be empty: the state then lasts 1 s per pass
    float speed = 1.f;
    // A float parameter that multiplies speed (a walk cycle matched to the
    // walker's pace); empty for none.
    std::string speedParameter;

    float length() const { return clip ? clip->length() : 1.f; }
    bool loops() const { return clip && clip->loop; }
};

class AnimatorController {
public:
    static std::shared_ptr<AnimatorController> Create(std::string name);

    std::string name;

    // The first state added becomes the entry state unless SetEntryState names another.
    AnimatorState& AddState(std::string stateName, std::shared_ptr<AnimationClip> clip = nullptr,
                            float speed = 1.f);
    void SetEntryState(std::string stateName);
    const std::string& entryState() const { return entry_; }

    AnimatorParameter& AddParameter(std::string paramName, AnimatorParameterType type);
    AnimatorParameter& AddBool(std::string paramName, bool defaultValue = false);
    AnimatorParameter& AddFloat(std::string paramName, float defaultValue = 0.f);
    AnimatorParameter& AddInt(std::string paramName, int defaultValue = 0);
    AnimatorParameter& AddTrigger(std::string paramName);

    // References stay valid as more transitions are added.
    AnimatorTransition& AddTransition(std::string from, std::string to);
    AnimatorTransition& AddAnyStateTransition(std::string to);

    const AnimatorState* FindState(std::string_view stateName) const;
    const AnimatorParameter* FindParameter(std::string_view paramName) const;
    const std::deque<AnimatorState>& states() const { return states_; }
    const std::deque<AnimatorParameter>& parameters() const { return parameters_; }
    const std::deque<AnimatorTransition>& transitions() const { return transitions_; }

    // Distinct clips in the order their states were added.
    std::vector<std::shared_ptr<AnimationClip>> animationClips() const;
    // Length of the first clip with that name; nullopt when none has it.
    std::optional<float> ClipLength(std::string_view clipName) const;

private:
    std::deque<AnimatorState> states_;
    std::deque<AnimatorParameter> parameters_;
    std::deque<AnimatorTransition> transitions_;
    std::string entry_;
};

}  // namespace engine
