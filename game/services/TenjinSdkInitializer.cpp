/*
 * Connects the attribution SDK when the component starts and passes ad unit ids on to it. The
 * subscription methods differ only in the kind text they hand to Subscribe, which reaches the SDK
 * through the shared initializer pointer.
 */
#include "game/services/TenjinSdkInitializer.h"

#include "game/ads/AdsIds.h"

namespace game {

void TenjinSdkInitializer::Awake() {
    // The instance that woke last receives the subscriptions.
    initializer = this;
}

void TenjinSdkInitializer::Start() {
    TenjinConnect();
}

void TenjinSdkInitializer::TenjinConnect() {
    sdk_ = engine::sdk::AttributionSdk::GetInstance(AdsIds::TenjinKey());
    // With no SDK instance nothing is connected, and later subscriptions are dropped by the check
    // in Subscribe.
    if (!sdk_) return;
    sdk_->SetAppStoreType(engine::sdk::AppStoreType::GooglePlay);
    sdk_->Connect();
    sdk_->SubscribeMediationRevenue();
}

// An id that arrives before TenjinConnect has set sdk_ is dropped, not queued, so callers must
// subscribe after Start.
void TenjinSdkInitializer::Subscribe(const char* kind, const std::string& adUnitId) {
    if (initializer && initializer->sdk_) initializer->sdk_->SubscribeAdUnit(kind, adUnitId);
}

void TenjinSdkInitializer::AdmobBannerSubscription(const std::string& id) { Subscribe("banner", id); }
void TenjinSdkInitializer::AdmobAdaptiveBannerViewSubscription(const std::string& id) { Subscribe("adaptive_banner", id); }
void TenjinSdkInitializer::AdmobAppOpenSubscription(const std::string& id) { Subscribe("app_open", id); }
void TenjinSdkInitializer::AdmobMRecSubscription(const std::string& id) { Subscribe("mrec", id); }
void TenjinSdkInitializer::AdmobInterstitialStaticSubscription(const std::string& id) { Subscribe("interstitial_static", id); }
void TenjinSdkInitializer::AdmobInterstitialVideoSubscription(const std::string& id) { Subscribe("interstitial_video", id); }
void TenjinSdkInitializer::AdmobRewardedSubscription(const std::string& id) { Subscribe("rewarded", id); }
void TenjinSdkInitializer::AdmobRewardedInterstitialSubscription(const std::string& id) { Subscribe("rewarded_interstitial", id); }

}  // namespace game
