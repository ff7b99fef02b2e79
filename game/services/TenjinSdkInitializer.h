#pragma once
// TenjinSdkInitializer: the game's glue to the install-attribution SDK. When
// the scene starts it connects the SDK (key from the settings) for the
// Google Play store and subscribes it to the mediation SDK's ad revenue; the
// direct-network manager subscribes each ad object it creates by ad unit id.
#include <string>

#include "engine/core/Engine.h"
#include "engine/sdk/AttributionSdk.h"

namespace game {

class TenjinSdkInitializer : public engine::Behaviour {
public:
    inline static engine::Ref<TenjinSdkInitializer> initializer;

    void TenjinConnect();

    // Each is a no-op until an initializer connected the SDK.
    static void AdmobBannerSubscription(const std::string& adUnitId);
    static void AdmobAdaptiveBannerViewSubscription(const std::string& adUnitId);
    static void AdmobAppOpenSubscription(const std::string& adUnitId);
    static void AdmobMRecSubscription(const std::string& adUnitId);
    static void AdmobInterstitialStaticSubscription(const std::string& adUnitId);
    static void AdmobInterstitialVideoSubscription(const std::string& adUnitId);
    static void AdmobRewardedSubscription(const std::string& adUnitId);
    static void AdmobRewardedInterstitialSubscription(const std::string& adUnitId);

    engine::sdk::AttributionSdk* sdk() const { return sdk_; }

    void Awake() override;
    void Start() override;

private:
    static void Subscribe(const char* kind, const std::string& adUnitId);
    engine::sdk::AttributionSdk* sdk_ = nullptr;
};

}  // namespace game
