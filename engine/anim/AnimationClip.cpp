/*
 * Builds animation clips and samples their curves. Curves and events are sorted by time as they
 * are added, and sampling relies on that order because it finds the surrounding keys by binary
 * search. Event times are stored as fractions of the clip's length, so the length must be set
 * before events are added in seconds.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

namespace engine {

namespace {
// Passes through p1 at u = 0 and p2 at u = 1; p0 and p3 only shape the slopes, so values between
// may overshoot both keys.
glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3,
                     float u) {
    const float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.f * p1) + (-p0 + p2) * u + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * u2 +
                   (-p0 + 3.f * p1 - 3.f * p2 + p3) * u3);
}
}  // namespace

glm::vec3 TransformCurve::Evaluate(float t) const {
    if (keys.empty()) return Neutral(property);
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // Finds the first key later than t. The returns above leave t strictly inside the range, so a
    // key exists on both sides. With keys at 0, 1, 1 and 2, t = 1 picks the second key at 1 as the
    // start.
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float v, const Keyframe& k) { return v < k.time; });
    const size_t i1 = size_t(next - keys.begin());
    const size_t i0 = i1 - 1;
    const Keyframe& a = keys[i0];
    const Keyframe& b = keys[i1];
    const float span = b.time - a.time;
    const float u = span > 0.f ? (t - a.time) / span : 1.f;
    switch (interpolation) {
        case CurveInterpolation::Step:
            return a.value;
        case CurveInterpolation::Linear:
            return glm::mix(a.value, b.value, u);
        case CurveInterpolation::Smooth:
            break;
    }
    // The end keys act as their own outer neighbours, which flattens the ends.
    const glm::vec3& before = i0 > 0 ? keys[i0 - 1].value : a.value;
    const glm::vec3& after = i1 + 1 < keys.size() ? keys[i1 + 1].value : b.value;
    return CatmullRom(before, a.value, b.value, after, u);
}

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float lengthSeconds, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    clip->loop = loop;
    clip->SetLength(lengthSeconds);
    return clip;
}

void AnimationClip::SetLength(float seconds) {
    // The floor keeps the division in AddEventAt finite for a zero or negative length.
    length_ = std::max(seconds, 0.001f);
}

AnimationClip& AnimationClip::AddEvent(float normalizedTime, std::string eventName) {
    events.push_back({std::clamp(normalizedTime, 0.f, 1.f), std::move(eventName)});
    // Stable, so events at the same time stay in the order they were added.
    std::stable_sort(events.begin(), events.end(), [](const AnimationEvent& a, const AnimationEvent& b) {
        return a.normalizedTime < b.normalizedTime;
    });
    return *this;
}

AnimationClip& AnimationClip::AddEventAt(float seconds, std::string eventName) {
    // Uses the length of this moment: 1 s in a 2 s clip is stored as 0.5, and after SetLength(4)
    // it falls at 2 s.
    return AddEvent(seconds / length_, std::move(eventName));
}

AnimationClip& AnimationClip::AddCurve(std::string path, CurveProperty property, std::vector<Keyframe> keys,
                                       CurveInterpolation interpolation) {
    std::stable_sort(keys.begin(), keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    TransformCurve curve{std::move(path), property, interpolation, std::move(keys)};
    // A path and property pair has one curve here, so adding it again replaces the old keys. The
    // search reads curve.path because path has been moved from.
    auto same = std::find_if(curves.begin(), curves.end(), [&](const TransformCurve& c) {
        return c.path == curve.path && c.property == property;
    });
    if (same != curves.end())
        *same = std::move(curve);
    else
        curves.push_back(std::move(curve));
    return *this;
}

const TransformCurve* AnimationClip::FindCurve(std::string_view path, CurveProperty property) const {
    for (auto& c : curves)
        if (c.path == path && c.property == property) return &c;
    return nullptr;
}

}  // namespace engine
