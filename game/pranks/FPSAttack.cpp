/*
 * Turns a button press into a timed window in which the bat's contacts count as hits.
 * PlayHitAnimation opens the window and starts the EndAttack routine that closes it. Trigger and
 * collision callbacks both feed OnContact, which checks the window and the tag before passing the
 * hit to the target's CollisionHandler. Start has to run first, since it binds the button and
 * looks for an animator if none is set.
 */
#include "game/pranks/FPSAttack.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "game/pranks/CollisionHandler.h"

namespace game {

void FPSAttack::Start() {
    if (!objectAnimator) objectAnimator = GetComponent<engine::Animator>();
    if (attackBtn)
        click_ = attackBtn->onClick.AddListener([self = engine::Ref<FPSAttack>(this)] {
            if (self) self->PlayHitAnimation();
        });
    else
        engine::Log::Warning("FPSAttack on {}: no attack button to bind", gameObject().name);
}

void FPSAttack::OnDestroy() {
    click_.Disconnect();
}

float FPSAttack::SwingLength() const {
    if (objectAnimator)
        if (auto length = objectAnimator->GetClipLength(hitAnimationName)) return *length;
    return 0.5f;
}

void FPSAttack::PlayHitAnimation() {
    if (!objectAnimator || hitAnimationName.empty()) return;
    if (!objectAnimator->enabled()) objectAnimator->SetEnabled(true);
    isAttacking_ = true;
    objectAnimator->Play(hitAnimationName, -1, 0.f);
    StartRoutine(EndAttack(++swing_, SwingLength()));
}

engine::Routine FPSAttack::EndAttack(uint64_t swing, float delay) {
    co_await engine::Seconds(delay);
    co_await engine::Seconds(1.5f);
    // An earlier swing's end must not cut a later swing short.
    if (swing != swing_) co_return;
    isAttacking_ = false;
    engine::Log::Info("🔵 Attack animation finished — collisions will now be ignored.");
}

void FPSAttack::OnTriggerEnter(engine::Collider& other) {
    engine::GameObject* target = &other.gameObject();
    // A collider on a child part stands for its rigidbody's object, where the tag and the
    // CollisionHandler are looked up.
    if (auto* body = other.attachedRigidbody()) target = &body->gameObject();
    OnContact(*target);
}

void FPSAttack::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) OnContact(*collision.gameObject);
}

void FPSAttack::OnContact(engine::GameObject& other) {
    if (!isAttacking_ || !other.CompareTag("HitCharacter")) return;
    engine::Log::Info("⚾ Bat hit a character!");
    if (auto* handler = other.GetComponent<CollisionHandler>()) handler->CheckAttackCount();
}

}  // namespace game
