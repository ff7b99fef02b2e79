/*
 * Simulates loading a native ad when the player enters a trigger, counting an impression if the
 * fill roll succeeds.
 */
#include "engine/sdk/InWorldNativeAd.h"

#include "engine/physics/Collider.h"
#include "engine/sdk/AdSimulation.h"

namespace engine::sdk {

void InWorldNativeAd::ResetTriggerByColliderAdFetchCondition() {
    armed_ = true;
}

void InWorldNativeAd::OnTriggerEnter(Collider& other) {
    if (!fetchOnTrigger || !armed_ || other.gameObject().tag != "Player") return;
    // Disarmed before the delay, so re-entering cannot start a second load; even an unfilled one
    // needs the reset call.
    armed_ = false;
    Ref<InWorldNativeAd> self = this;
    auto& sim = AdSimulation::Get();
    sim.After(AdSimulation::UnitNumber("ads", "native", "loadDelay", 0.5), [self] {
        if (!self || !AdSimulation::Get().Roll(AdSimulation::UnitNumber("ads", "native", "fill", 1.0))) return;
        ++self->impressions_;
        self->OnAdImpression.Invoke();
    });
}

}  // namespace engine::sdk
