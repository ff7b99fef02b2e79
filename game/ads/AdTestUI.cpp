/*
 * Wires a panel of test buttons to ad requests on AdController. Start hides the panel, binds each
 * button to its handler, sets the labels and then waits for the SDK event that reveals the panel.
 * The two toggles each keep a flag that picks show or hide, and Relabel turns those flags into
 * button text.
 */
#include "game/ads/AdTestUI.h"

#include "game/ads/AdController.h"

namespace game {

void AdTestUI::Start() {
    if (buttonsPanel) buttonsPanel->SetActive(false);
    auto bind = [this](engine::Ref<engine::Button>& b, void (AdTestUI::*fn)()) {
        // Unassigned buttons are skipped. The listener copies fn but holds a raw this.
        if (b) b->onClick.AddListener([this, fn] { (this->*fn)(); });
    };
    bind(interstitialButton, &AdTestUI::OnInterstitial);
    bind(rewardedButton, &AdTestUI::OnRewarded);
    bind(bannerToggleButton, &AdTestUI::OnBannerToggle);
    bind(nativeToggleButton, &AdTestUI::OnNativeToggle);
    bind(appOpenButton, &AdTestUI::OnAppOpen);
    Relabel();
    engine::Ref<AdTestUI> self = this;
    // The listener holds a Ref and tests it before use. OnDestroy drops the connection.
    sdkReady_ = AdController::maxSdkInitializationAddition.AddListener([self] {
        if (self && self->buttonsPanel) self->buttonsPanel->SetActive(true);
    });
    // Covers an SDK that finished starting before this listener was added.
    if (AdController::instance && AdController::instance->isSdkInitialized && buttonsPanel)
        buttonsPanel->SetActive(true);
}

void AdTestUI::OnDestroy() {
    sdkReady_.Disconnect();
}

void AdTestUI::Relabel() {
    // The label names the next action: with isBannerVisible true it reads "Hide Banner".
    if (bannerButtonLabel) bannerButtonLabel->text = isBannerVisible ? BannerHideText : BannerShowText;
    if (nativeButtonLabel) nativeButtonLabel->text = isNativeVisible ? NativeHideText : NativeShowText;
}

void AdTestUI::OnInterstitial() {
    if (auto c = AdController::instance) c->ShowAd(AdType::INTERSTITIAL, PlacementName, nullptr);
}

void AdTestUI::OnRewarded() {
    auto c = AdController::instance;
    if (!c) return;
    if (!c->IsRewardedAdAvailable()) {
        engine::Log::Info("[AdTestUI] Rewarded ad is not available yet.");
        return;
    }
    // The callback only logs, so a test reward changes no player data.
    c->ShowAd(AdType::REWARDED, PlacementName, [] { engine::Log::Info("[AdTestUI] Reward granted to the player."); });
}

void AdTestUI::OnBannerToggle() {
    if (auto c = AdController::instance) {
        if (isBannerVisible)
            c->HideBannerAd(BannerAdTypes::BANNER);
        else
            c->ShowBannerAd(BannerAdTypes::BANNER, PlacementName);
    }
    isBannerVisible = !isBannerVisible;
    Relabel();
}

void AdTestUI::OnNativeToggle() {
    if (auto c = AdController::instance) {
        if (isNativeVisible)
            c->HideNativeBannerAd();
        else
            c->ShowNativeBannerAd(PlacementName);
    }
    isNativeVisible = !isNativeVisible;
    Relabel();
}

void AdTestUI::OnAppOpen() {
    if (auto c = AdController::instance) c->ShowAppOpen(PlacementName);
}

}  // namespace game
