/*
 * Counts hits on objects tagged "HitCharacter" and closes the prank task on the third. OnContact
 * does the work: hitCh_ admits one hit at a time, the total is kept through PreferenceManager, and
 * the hit character's PlayHitEffects reacts. Update calls HitValueSet when the object is picked up
 * again after a hit, provided rearmOnPick is set.
 */
#include "game/pranks/BananaHitCount.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collision.h"
#include "engine/render/Outline.h"
#include "engine/ui/Text.h"
#include "game/interaction/PersistentEnableState.h"
#include "game/interaction/PickableObject.h"
#include "game/pranks/ObjectiveDisplay.h"
#include "game/pranks/PlayHitEffects.h"
#include "game/pranks/TaskController.h"
#include "game/state/MG_UIManager.h"
#include "game/state/PreferenceManager.h"

namespace game {

void BananaHitCount::Start() {
    instance = this;
}

void BananaHitCount::Update() {
    if (!rearmOnPick || !hitCh_) return;
    if (auto* pickable = GetComponent<PickableObject>(); pickable && pickable->isPicked) HitValueSet();
}

void BananaHitCount::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject) OnContact(*collision.gameObject);
}

void BananaHitCount::OnContact(engine::GameObject& other) {
    // hitCh_ is set by the first counted contact, so bouncing off the character again adds
    // nothing.
    if (!other.CompareTag("HitCharacter") || hitCh_) return;
    auto* pickable = GetComponent<PickableObject>();
    // Touching the character while the object is still held does not count. An object without a
    // PickableObject counts on any contact.
    if (pickable && pickable->isPicked) return;
    if (glassses)
        if (auto* state = glassses->GetComponent<PersistentEnableState>()) state->SetEnableState(0);
    hitCh_ = true;
    PreferenceManager::SetHitBananaCount(PreferenceManager::GetHitBananaCount() + 1);
    // Read back after the write, so the text and the test below use the stored total.
    const int count = PreferenceManager::GetHitBananaCount();
    if (hitText) hitText->text = std::to_string(count);
    auto* effects = other.GetComponent<PlayHitEffects>();
    if (effects) {
        effects->StartRoutine(effects->DisableParticles());
        effects->PlayIdleHit1();
    }
    // Totals of 1 and 2 end here with the text and the idle reaction; so does anything above 3,
    // which keeps the finishing steps from repeating.
    if (count != 3) return;
    other.SetActive(true);
    if (hitBar) hitBar->SetActive(false);
    if (outlineCh)
        if (auto* outline = outlineCh->GetComponent<engine::Outline>()) outline->SetEnabled(false);
    if (arrowCh) arrowCh->SetActive(false);
    SetEnabled(false);
    if (MG_UIManager::instance) {
        if (MG_UIManager::instance->claimBtn) MG_UIManager::instance->claimBtn->SetEnabled(false);
        MG_UIManager::instance->DisplayElsaText(5);
        MG_UIManager::instance->DisplayText(16);
    }
    if (TaskController::Instance) TaskController::Instance->NextTask();
    if (ObjectiveDisplay::Instance) ObjectiveDisplay::Instance->UnlockTask(7);
    // Comes after PlayIdleHit1, which the third hit also plays, so the dead reaction is the last
    // one requested.
    if (effects) effects->PlayDead();
}

}  // namespace game
