/*
 * Remembers the model's starting pose, then each frame sets it to that pose plus an offset
 * computed from the current clip's phase. Nothing accumulates, so the hand cannot drift.
 */
#include "game/interaction/HandPose.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace game {

namespace {
constexpr float kTau = 6.2831853f;
}

void HandPose::Start() {
    if (!model) return;
    rest_ = model->localPosition;
    restRotation_ = model->localRotation;
}

void HandPose::LateUpdate() {
    auto* animator = GetComponent<engine::Animator>();
    if (!model || !animator || !animator->currentState()) return;
    const std::string& state = animator->GetCurrentStateName();
    const float phase = animator->clipPhase();
    glm::vec3 offset(0.f);
    float tilt = 0.f;
    if (state.find("Pick") != std::string::npos) {
        // Out and back once over the clip.
        const float reach = std::sin(phase * kTau * 0.5f);
        offset = {-0.05f * reach, 0.06f * reach, -pickReach * reach};
        tilt = -35.f * reach;
    } else if (state.find("Walk") != std::string::npos) {
        // The absolute value makes the hand dip twice per clip while it sways sideways once.
        offset = {walkBob * 0.5f * std::sin(phase * kTau), -walkBob * std::abs(std::sin(phase * kTau)), 0.f};
    } else {
        offset = {0.f, idleSway * std::sin(phase * kTau), 0.f};
    }
    model->localPosition = rest_ + offset;
    model->localRotation = restRotation_ * engine::QuatFromEuler({tilt, 0.f, 0.f});
}

}  // namespace game
