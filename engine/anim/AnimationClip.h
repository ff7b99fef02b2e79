#pragma once
// AnimationClip: a named stretch of animation time with transform curves on
// named bones and named events.
//
// A curve addresses a bone by its "/"-separated path below the animator's
// object and drives one property with keyframes in clip seconds. Values are
// relative to the bone's rest pose (its local values when the animator first
// bound it), so one clip fits characters of different proportions:
//   Position: an offset added to the rest position (metres);
//   Rotation: Euler degrees turned on top of the rest rotation;
//   Scale:    factors multiplied into the rest scale.
// Between keys a curve eases (Catmull-Rom through the neighbouring keys) or
// runs straight; before the first key and after the last it holds them. A
// looping clip wraps its curves, so a walk cycle closes when its last key
// repeats its first.
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
    float normalizedTime = 0.f;  // 0..1 within one pass of the clip
    std::string name;            // operation name called on the animator's object
};

enum class CurveProperty { Position, Rotation, Scale };
enum class CurveInterpolation { Smooth, Linear, Step };

struct Keyframe {
    float time = 0.f;  // seconds into the clip
    glm::vec3 value{0.f};
};

struct TransformCurve {
    std::string path;
    CurveProperty property = CurveProperty::Rotation;
    CurveInterpolation interpolation = CurveInterpolation::Smooth;
    std::vector<Keyframe> keys;  // sorted by time

    // The value at t seconds; with no keys, the property's neutral value.
    glm::vec3 Evaluate(float t) const;
    static glm::vec3 Neutral(CurveProperty p) { return p == CurveProperty::Scale ? glm::vec3(1.f) : glm::vec3(0.f); }
};

class AnimationClip {
public:
    // A clip shorter than a millisecond is stretched to one so time always advances.
    static std::shared_ptr<AnimationClip> Create(std::string name, float lengthSeconds, bool loop = false);

    std::string name;
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<TransformCurve> curves;

    float length() const { return length_; }
    void SetLength(float seconds);
    AnimationClip& AddEvent(float normalizedTime, std::string eventName);
    // An event at a clip time in seconds.
    AnimationClip& AddEventAt(float seconds, std::string eventName);
    // Keys are sorted by time; a second curve on the same path and property
    // replaces the first.
    AnimationClip& AddCurve(std::string path, CurveProperty property, std::vector<Keyframe> keys,
                            CurveInterpolation interpolation = CurveInterpolation::Smooth);
    const TransformCurve* FindCurve(std::string_view path, CurveProperty property) const;

private:
    float length_ = 1.f;
};

}  // namespace engine
