/*
 * Casts each new press as a ray from the main camera; when the hit collider sits on this very
 * transform, a click sounds and a routine plays the tween forward and, after the delay, back.
 */
#include "game/interaction/TapToInteract.h"

#include "engine/anim/Tween.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "game/interaction/PrimaryPointer.h"
#include "game/state/MG_GameHandler.h"

namespace game {

void TapToInteract::Update() {
    const auto at = PrimaryPointerDown();
    if (!at) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(cam->ScreenPointToRay(*at), hit) || !hit.collider) return;
    if (&hit.collider->transform() != &transform()) return;
    if (MG_GameHandler::instance) MG_GameHandler::instance->PlaySoundEffects(0);
    StartRoutine(TweenRoutine());
}

engine::Routine TapToInteract::TweenRoutine() {
    if (tweenObj)
        if (auto* tween = tweenObj->GetComponent<engine::Tween>()) tween->Restart(doTweenString);
    co_await engine::Seconds(delay);
    // Asked again because the object or its tween may have gone during the wait.
    if (tweenObj)
        if (auto* tween = tweenObj->GetComponent<engine::Tween>()) tween->PlayBackward(doTweenString);
}

}  // namespace game
