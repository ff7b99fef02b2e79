#pragma once
// TestingAds: the second ad test panel: one operation per test button, and
// a label that shows the latest log line while the panel is enabled.
#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace game {

class TestingAds : public engine::Behaviour {
public:
    engine::Ref<engine::Text> debugText;
    int textSize = 0;

    void ShowAppOpen();
    void ShowAdmobAppOpen();
    void ShowDebugger();
    void ShowBanner();
    void HideBanner();
    void DestroyBanner();
    void ShowAdaptiveBanner();
    void HideAdaptiveBanner();
    void DestroyAdaptiveBanner();
    void ShowNativeBanner();
    void HideNativeBanner();
    void DestroyNativeBanner();
    void ShowIdleNativeBanner() {}
    void HideIdleNativeBanner() {}
    void RequestStaticAd();
    void ShowStaticAd();
    void RequestInterstitilAd();
    void ShowInterstitilAd();
    void RequestRewardedAd();
    void ShowRewardedAd();
    void RequestRewardedInterstitialAd();
    void ShowRewardedInterstitialAd();
    void ShowRateUs();
    void CheckAndShowRewardedAd();
    void TestEvent();

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnLogLine(const std::string& line);
    engine::Connection log_;
    bool inLogLine_ = false;
};

}  // namespace game
