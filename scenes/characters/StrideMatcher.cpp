/*
 * Turns the distance moved between two LateUpdate calls into a walk-cycle rate, eased in pace_ and
 * then handed to the animator.
 */
#include "scenes/characters/StrideMatcher.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace scenes::characters {

void StrideMatcher::Start() {
    last_ = transform().position();
}

void StrideMatcher::LateUpdate() {
    const float dt = engine::Time::deltaTime();
    const glm::vec3 now = transform().position();
    glm::vec3 step = now - last_;
    // Stored before the early return, so movement in a zero-length frame is dropped, not added to
    // the next step.
    last_ = now;
    if (dt <= 0.f) return;
    step.y = 0.f;
    const float stride = strideMetres * transform().lossyScale().y;
    // With 1.35 m at scale 1, 2.7 m/s gives 2 cycles.
    const float target = std::max(minPace, glm::length(step) / dt / std::max(stride, 0.01f));
    // Eased, so a teleport or a one-frame hitch does not make the legs spin.
    pace_ += (std::min(target, 3.f) - pace_) * std::min(1.f, dt * 8.f);
    auto* animator = GetComponent<engine::Animator>();
    if (animator && animator->runtimeAnimatorController() && animator->HasParameter("WalkPace"))
        animator->SetFloat("WalkPace", pace_);
}

}  // namespace scenes::characters
