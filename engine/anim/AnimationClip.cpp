#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float lengthSeconds, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->loop = loop;
    clip->SetLength(lengthSeconds);
    return clip;
}

void AnimationClip::SetLength(float seconds) {
    length_ = std::max(seconds, 0.001f);
}

AnimationClip& AnimationClip::AddEvent(float normalizedTime, std::string eventName) {
    events.push_back({std::clamp(normalizedTime, 0.f, 1.f), std::move(eventName)});
    std::stable_sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
        return a.normalizedTime < b.normalizedTime;
    });
    return *this;
}

}  // namespace engine
