#include "game/interaction/PlayerHandController.h"

namespace game {

void PlayerHandController::Awake() {
    if (!animator) animator = GetComponent<engine::Animator>();
}

void PlayerHandController::OnEnable() {
    instance = this;
}

void PlayerHandController::OnDisable() {
    // Deactivation ends the pick routine; its fall back to idle must not be lost.
    pick = false;
}

void PlayerHandController::FixedUpdate() {
    if (!moveJoystick || !moveJoystick->isActiveAndEnabled()) return;
    if (moveJoystick->opacity > engine::MoveJoystick::kInUseOpacity)
        PlayWalk();
    else
        PlayIdle();
}

void PlayerHandController::Swap(const std::shared_ptr<engine::AnimatorController>& controller) {
    if (!animator || !controller) return;
    // Assigning restarts the controller's entry state; asking for the
    // animation that already plays must not restart it every step.
    if (animator->runtimeAnimatorController() == controller) return;
    animator->SetRuntimeAnimatorController(controller);
}

void PlayerHandController::PlayIdle() {
    if (pick) return;
    Swap(idleController);
}

void PlayerHandController::PlayWalk() {
    Swap(walkController);
}

void PlayerHandController::PlayPick() {
    if (!animator || !pickController) return;
    pick = true;
    // A new pick starts its animation over.
    animator->SetRuntimeAnimatorController(pickController);
    StartRoutine(PickRoutine());
}

engine::Routine PlayerHandController::PickRoutine() {
    const auto clips = pickController ? pickController->animationClips()
                                      : std::vector<std::shared_ptr<engine::AnimationClip>>{};
    const float length = clips.empty() || !clips.front() ? 1.f : clips.front()->length();
    co_await engine::Seconds(length);
    pick = false;
    PlayIdle();
}

}  // namespace game
