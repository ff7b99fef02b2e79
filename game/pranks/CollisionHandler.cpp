/*
 * Turns hits on a character into animation, sound, particles and hit stop, and brings in the next
 * character after a death. CheckAttackCount picks the reaction from the running count, and the
 * fourth hit goes to Die, which schedules the handover through RandomCharacterSpawner. The delayed
 * steps are routines that test their references again on waking, since objects may have gone
 * meanwhile.
 */
#include "game/pranks/CollisionHandler.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "game/pranks/HitStop.h"
#include "game/pranks/RandomCharacterSpawner.h"

namespace game {

void CollisionHandler::CheckAttackCount() {
    ++attackCount;
    switch (attackCount) {
        case 1:
            PlayIdleHit1();
            break;
        case 2:
            PlayIdleHit2();
            break;
        case 3:
            PlayIdleHit3();
            break;
        case 4:
            PlayFallDead();
            break;
        // Hits after the fourth still raise the count but return here, so a fallen character gives
        // no more effects.
        default:
            return;
    }
    PlayHitParticle();
    PlayAudioHit();
    if (attackCount == 4) engine::Log::Info("last Attack");
}

void CollisionHandler::PlayAudioHit() {
    if (!particleEffcetAudioSource) return;
    particleEffcetAudioSource->clip = hitAudio;
    particleEffcetAudioSource->Stop();
    particleEffcetAudioSource->Play();
}

void CollisionHandler::PlayHitParticle() {
    // Comes before the particle test, so the hit stop happens even on a character with no effect
    // object.
    HitStop::Hit();
    if (!particleEffcet) return;
    particleEffcet->SetActive(true);
    if (auto* ps = particleEffcet->GetComponent<engine::ParticleSystem>()) ps->Play();
    StartRoutine(DisableParticles());
}

engine::Routine CollisionHandler::DisableParticles() {
    co_await engine::Seconds(1.5f);
    if (particleEffcet) particleEffcet->SetActive(false);
}

void CollisionHandler::SetBatButton(bool interactable) {
    if (baseBallBtn)
        baseBallBtn->interactable = interactable;
    else
        engine::Log::Warning("⚠️ baseBallBtn reference is missing on {}", gameObject().name);
}

void CollisionHandler::PlayIdleHit(int n) {
    // Returning here also leaves the bat button alone; locking it without starting EndHit would
    // leave nothing to unlock it.
    if (!animator) return;
    animator->SetBool("IsHit" + std::to_string(n), true);
    SetBatButton(false);
    StartRoutine(EndHit(n));
}

engine::Routine CollisionHandler::EndHit(int n) {
    co_await engine::Seconds(1.5f);
    // Unlocks before the animator is tested, so losing the animator during the wait cannot keep
    // the button locked.
    SetBatButton(true);
    if (animator) animator->SetBool("IsHit" + std::to_string(n), false);
    engine::Log::Info(n == 1 ? "Hit1 eneded" : n == 2 ? "Hit2 eneded" : "Hit 3 eneded");
}

void CollisionHandler::Die(const char* parameter) {
    engine::Log::Info("💀 PlayDead called");
    if (!animator) {
        engine::Log::Warning("⚠️ Animator reference is missing on {}", gameObject().name);
        // Without an animator the handover is not scheduled either, and the body keeps its physics
        // settings.
        return;
    }
    if (auto* body = GetComponent<engine::Rigidbody>()) {
        body->constraints = engine::RigidbodyConstraints::None;
        // A kinematic body ignores forces and gravity, so physics does not push the character
        // about while the death animation plays.
        body->isKinematic = true;
    }
    animator->SetBool(parameter, true);
    if (randomCharacterSpawner)
        StartRoutine(DestroyCurrentCharacter());
    else
        engine::Log::Warning("⚠️ randomCharacterSpawner reference is missing on {}", gameObject().name);
}

engine::Routine CollisionHandler::DestroyCurrentCharacter() {
    co_await engine::Seconds(10.f);
    if (!randomCharacterSpawner) {
        engine::Log::Warning("⚠️ randomCharacterSpawner is missing on {}", gameObject().name);
        co_return;
    }
    RandomCharacterSpawner& spawner = *randomCharacterSpawner;
    // Takes the saved index plus one. With three characters, a saved 1 gives 2, which is
    // activated; a saved 2 gives 3, which is past the end, so the list starts again at 0.
    int index = engine::Prefs::GetInt(RandomCharacterSpawner::LastCharacterIndexKey, 0) + 1;
    if (index < int(spawner.characters.size())) {
        spawner.ActivateCharacter(index, true);
        engine::Log::Info("🧍 Next character activated (Index: {})", index);
    } else {
        engine::Log::Info("🔁 Last character reached. Resetting to index 0...");
        engine::Prefs::SetInt(RandomCharacterSpawner::LastCharacterIndexKey, 0);
        engine::Prefs::Save();
        // The lookup below uses index to find the character just shown, so it must follow the wrap
        // to 0.
        index = 0;
        spawner.ActivateCharacter(0, false);
    }
    // When the next character is this one (a list of one, or a wrap back to
    // it), it has just been shown again: hiding it now would empty the sandbox.
    const auto& next = spawner.characters[size_t(index)].characterObject;
    if (next.get() != &gameObject()) gameObject().SetActive(false);
}

void CollisionHandler::PlayWalk() {
    if (animator) animator->SetBool("isWalking", true);
}

void CollisionHandler::PlayIdle() {
    if (animator) animator->SetBool("isWalking", false);
}

}  // namespace game
