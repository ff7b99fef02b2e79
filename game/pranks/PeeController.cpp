/*
 * Plays a timed particle effect on a button press and puts a rewarded ad in front of it when
 * peeCount_ is 1. Start finds the particle system and binds the button, so the button does nothing
 * if a needed part is absent. PeeRoutine and Advance then run together, either straight from the
 * press or from the reward callback.
 */
#include "game/pranks/PeeController.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/pranks/PrankCycle.h"

namespace game {

void PeeController::Start() {
    if (!peeButton || !peeEffectObject) {
        engine::Log::Warning("PeeButton or PeeEffectObject not assigned.");
        return;
    }
    peeParticle_ = peeEffectObject->GetComponentInChildren<engine::ParticleSystem>(true);
    if (!peeParticle_) {
        engine::Log::Warning("No ParticleSystem found on PeeEffectObject.");
        return;
    }
    peeEffectObject->SetActive(false);
    // A negative count would make a cycle of no presses at all.
    if (freePeeAfterAd < 0) engine::Log::Warning("freePeeAfterAd is {}; the pee cycle runs free", freePeeAfterAd);
    // With the default 2 the count runs 0, 1, 2, 0. With 0 or -1 the length is 1, so the count
    // stays 0 and no press asks for an ad.
    cycleLength_ = std::max(1, freePeeAfterAd + 1);
    if (watchVideoIcon) watchVideoIcon->SetActive(peeCount_ == 1);
    if (peepCountText) peepCountText->text = prank::LabelFor(0);
    click_ = peeButton->onClick.AddListener([self = engine::Ref<PeeController>(this)] {
        if (self) self->OnPeeButtonClicked();
    });
}

void PeeController::OnDestroy() {
    click_.Disconnect();
}

void PeeController::OnPeeButtonClicked() {
    if (peepCountText) peepCountText->text = prank::LabelFor(peeCount_);
    if (peeCount_ == 1) {
        if (watchVideoIcon) watchVideoIcon->SetActive(true);
        AdsManager::ShowRewardedAd("Pee_Watch_Video", [self = engine::Ref<PeeController>(this)] {
            if (!self) return;
            engine::Log::Info("Ad finished. Playing pee effect.");
            self->StartRoutine(self->PeeRoutine());
            self->Advance();
        });
        // The count moves only in the reward callback, so without a reward the next press asks for
        // the ad again.
        return;
    }
    StartRoutine(PeeRoutine());
    Advance();
}

void PeeController::Advance() {
    peeCount_ = peeCount_ + 1 >= cycleLength_ ? 0 : peeCount_ + 1;
    if (watchVideoIcon) watchVideoIcon->SetActive(peeCount_ == 1);
    engine::Prefs::SetInt("Pee_Count", prank::Stored(peeCount_));
}

engine::Routine PeeController::PeeRoutine() {
    // A press while the effect is showing starts no second one, though the count still advances.
    if (!peeEffectObject || peeEffectObject->activeSelf() || !peeParticle_) co_return;
    peeEffectObject->SetActive(true);
    peeParticle_->Play();
    co_await engine::Seconds(peeParticle_->main.duration);
    // Both references are checked again because the objects may be destroyed during the wait.
    if (peeParticle_) peeParticle_->Stop();
    if (peeEffectObject) peeEffectObject->SetActive(false);
}

}  // namespace game
