#pragma once
// InWorldNativeAd: a simulated in-world native ad (an ad board in the level).
// With fetchOnTrigger, the first time the player ("Player" tag) enters its
// trigger it fetches an ad ("sdk.ads.native.fill", "sdk.ads.native.loadDelay")
// and, once filled, raises OnAdImpression; then it stays quiet until
// ResetTriggerByColliderAdFetchCondition() re-arms it.
#include "engine/core/Engine.h"

namespace engine {
class Collider;
}

namespace engine::sdk {

class InWorldNativeAd : public Behaviour {
public:
    bool fetchOnTrigger = true;
    Event<> OnAdImpression;

    bool armed() const { return armed_; }
    int impressions() const { return impressions_; }
    void ResetTriggerByColliderAdFetchCondition();

    void OnTriggerEnter(Collider& other) override;

private:
    bool armed_ = true;
    int impressions_ = 0;
};

}  // namespace engine::sdk
