#pragma once
// AnimationClip: a named stretch of animation time. There are no bones or
// curves: a clip is its length, whether it loops, and named events at
// normalized times that the animator raises as the clip plays. Renderers read
// the animator's state and normalized time to pose simple procedural motions.
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct AnimationEvent {
    float normalizedTime = 0.f;  // 0..1 within one pass of the clip
    std::string name;            // operation name called on the animator's object
};

class AnimationClip {
public:
    // A clip shorter than a millisecond is stretched to one so time always advances.
    static std::shared_ptr<AnimationClip> Create(std::string name, float lengthSeconds, bool loop = false);

    std::string name;
    bool loop = false;
    std::vector<AnimationEvent> events;

    float length() const { return length_; }
    void SetLength(float seconds);
    AnimationClip& AddEvent(float normalizedTime, std::string eventName);

private:
    float length_ = 1.f;
};

}  // namespace engine
