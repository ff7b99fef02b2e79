/*
 * Waits for the player to leave the trigger, then resets the native ad's fetch condition after a
 * delay. The impression listener only logs, and is disconnected on destroy.
 */
#include "game/ads/NativeAdExitHandler.h"

#include "engine/physics/Collider.h"

namespace game {

void NativeAdExitHandler::Awake() {
    nativeAdHolder = gameObject().GetComponent<engine::sdk::InWorldNativeAd>();
    if (nativeAdHolder)
        impression_ = nativeAdHolder->OnAdImpression.AddListener([] { engine::Log::Info("Ad impression event received!"); });
}

void NativeAdExitHandler::OnDestroy() {
    impression_.Disconnect();
}

void NativeAdExitHandler::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().tag == "Player") StartRoutine(ReArm());
}

engine::Routine NativeAdExitHandler::ReArm() {
    co_await engine::Seconds(15.f);
    engine::Log::Info("ResetTriggerByColliderAdFetchCondition");
    // Tested after the wait as well, since the component may be missing or gone by then.
    if (nativeAdHolder) nativeAdHolder->ResetTriggerByColliderAdFetchCondition();
}

}  // namespace game
