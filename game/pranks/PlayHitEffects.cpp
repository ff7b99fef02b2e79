/*
 * Drives a character's hit and death effects with routines that change objects or animator flags
 * after a delay. PlayHitParticle also asks for the hit-stop, PlayIdleHit1 raises its flag for 1.5
 * s, and PlayDead sets one that nothing here clears. Deactivate, registered by name, takes the
 * character away in two steps.
 */
#include "game/pranks/PlayHitEffects.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/interaction/PersistentEnableState.h"
#include "game/pranks/BananaHitCount.h"
#include "game/pranks/HitStop.h"

namespace game {

PlayHitEffects::PlayHitEffects() {
    // For the target's own animation to end the dead pose with.
    RegisterMethod("Deactivate", [this] { StartRoutine(Deactivate()); });
}

void PlayHitEffects::PlayHitParticle() {
    StartRoutine(DisableParticles());
}

engine::Routine PlayHitEffects::DisableParticles() {
    HitStop::Hit();
    if (particleEffcet) {
        particleEffcet->SetActive(true);
        if (auto* ps = particleEffcet->GetComponent<engine::ParticleSystem>()) ps->Play();
    }
    co_await engine::Seconds(1.5f);
    if (particleEffcet) particleEffcet->SetActive(false);
}

void PlayHitEffects::PlayIdleHit1() {
    if (!hitChAnimator) return;
    hitChAnimator->SetBool("IsHit1", true);
    StartRoutine(AddDelayInFirstHit());
}

engine::Routine PlayHitEffects::AddDelayInFirstHit() {
    co_await engine::Seconds(1.5f);
    if (hitChAnimator) hitChAnimator->SetBool("IsHit1", false);
}

void PlayHitEffects::PlayDead() {
    if (hitChAnimator) hitChAnimator->SetBool("IsDead", true);
}

engine::Routine PlayHitEffects::Deactivate() {
    co_await engine::Seconds(2.f);
    if (BananaHitCount::instance && BananaHitCount::instance->hitBar) BananaHitCount::instance->hitBar->SetActive(false);
    // Without its tag this object no longer passes the check in FPSAttack::OnContact, so bat
    // contacts with it stop counting 3 s before it disappears.
    if (hitChAnimator) hitChAnimator->gameObject().tag = "Untagged";
    co_await engine::Seconds(3.f);
    // Five seconds after the start, the state component is set to 0 before the objects are
    // switched off.
    if (hitCharacter)
        if (auto* state = hitCharacter->GetComponent<PersistentEnableState>()) state->SetEnableState(0);
    if (hitChAnimator) hitChAnimator->gameObject().SetActive(false);
    if (hitCharacter) hitCharacter->SetActive(false);
    engine::Log::Info("Deactivate");
}

}  // namespace game
