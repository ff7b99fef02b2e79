#include "engine/input/HeadBob.h"

#include <algorithm>
#include <cmath>

namespace engine {

void HeadBob::Advance(float steps, bool walking, float dt) {
    constexpr float kPi = 3.14159265f;
    phase_ = std::fmod(phase_ + std::max(steps, 0.f), 2.f);
    // Fade the sway in and out rather than snapping when walking starts or stops.
    const float target = walking ? 1.f : 0.f;
    weight_ += (target - weight_) * std::min(returnSpeed * dt, 1.f);
    // Lowest at each footfall (whole steps); one sideways sway per pair of steps.
    const float dip = -verticalAmplitude * std::abs(std::cos(kPi * phase_));
    const float sway = horizontalAmplitude * std::sin(kPi * phase_);
    offset_ = glm::vec3(sway, dip, 0.f) * weight_;
}

}  // namespace engine
