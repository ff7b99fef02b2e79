#pragma once
// AdTestUI: the ad test panel of builds made for testing: interstitial,
// rewarded, banner and native toggles, app-open. The panel shows once the
// mediation SDK has started.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace game {

class AdTestUI : public engine::Behaviour {
public:
    static constexpr const char* PlacementName = "AdTestUI";
    static constexpr const char* BannerShowText = "Show Banner";
    static constexpr const char* BannerHideText = "Hide Banner";
    static constexpr const char* NativeShowText = "Show Native Ad";
    static constexpr const char* NativeHideText = "Hide Native Ad";

    engine::Ref<engine::GameObject> buttonsPanel;
    engine::Ref<engine::Button> interstitialButton, rewardedButton, bannerToggleButton, nativeToggleButton,
        appOpenButton;
    engine::Ref<engine::Text> bannerButtonLabel, nativeButtonLabel;
    bool isBannerVisible = false;
    bool isNativeVisible = false;

    void OnInterstitial();
    void OnRewarded();
    void OnBannerToggle();
    void OnNativeToggle();
    void OnAppOpen();

    void Start() override;
    void OnDestroy() override;

private:
    void Relabel();
    engine::Connection sdkReady_;
};

}  // namespace game
