/*
 * Routes static ad calls to AdController or ZuAdmob, checking on each call that the target exists.
 * Banners choose their path by a remote flag, while interstitial, rewarded and MREC calls go to
 * the controller. Event names take a separate path to analytics, or to the log when there is none.
 */
#include "game/ads/AdsManager.h"

#include <algorithm>

#include "game/ads/AdController.h"
#include "game/ads/ZuAdmob.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/services/ZuAnalysisManager.h"

namespace game {

void AdsManager::Awake() {
    if (!instance) instance = this;
    engine::DontDestroyOnLoad(gameObject());
}

void AdsManager::ShowBanner() {
    // The flag is read on each call, so it may differ between a show and the later hide;
    // HideBanner therefore does not consult it.
    if (ZuRemoteConfig::use_admob_banner) {
        // The mediation banner is not a fallback here: without the direct network no banner shows.
        if (ZuAdmob::Instance) ZuAdmob::Instance->ShowBanner();
        return;
    }
    ShowMaxBanner();
}

void AdsManager::HideBanner() {
    if (ZuAdmob::Instance) ZuAdmob::Instance->HideBanner();
    HideMaxBanner();
}

void AdsManager::ShowMaxBanner() {
    if (AdController::instance) AdController::instance->ShowBannerAd(BannerAdTypes::BANNER, "Banner");
}

void AdsManager::HideMaxBanner() {
    if (AdController::instance) AdController::instance->HideBannerAd(BannerAdTypes::BANNER);
}

bool AdsManager::IsInterstitialAvailable() {
    return AdController::instance && AdController::instance->IsInterstitialAdAvailable();
}

void AdsManager::ShowInterstitilAd(const std::string& placement, bool showAdBreak) {
    // With showAdBreak false, the request reaches the controller even when no interstitial is
    // ready.
    if (showAdBreak && !IsInterstitialAvailable()) return;
    if (AdController::instance) AdController::instance->ShowAd(AdType::INTERSTITIAL, placement, nullptr);
}

engine::Routine AdsManager::ShowInterstitialAd(std::string placement) {
    // The routine suspends here, so placement is taken by value to outlive the caller's string.
    co_await engine::Realtime{0};
    ShowInterstitilAd(placement, false);
}

bool AdsManager::IsRewardedAvailable() {
    return AdController::instance && AdController::instance->IsRewardedAdAvailable();
}

void AdsManager::ShowRewardedAd(const std::string& placement, RewardAction rewardAction) {
    if (AdController::instance) {
        AdController::instance->ShowAd(AdType::REWARDED, placement, std::move(rewardAction));
        // Leaving here keeps the direct grant below to the case without a controller.
        return;
    }
    // Calling an empty std::function would throw, hence the test.
    if (rewardAction) rewardAction();
}

void AdsManager::ShowMrec(const std::string& placement) {
    engine::Log::Info("<color=yellow>ShowMrec</color>");
    if (AdController::instance) AdController::instance->ShowBannerAd(BannerAdTypes::NATIVE, placement);
}

void AdsManager::HideMrec() {
    engine::Log::Info("<color=yellow>hideMrec</color>");
    if (AdController::instance) AdController::instance->HideBannerAd(BannerAdTypes::NATIVE);
}

std::optional<engine::Rect> AdsManager::MrecOnScreen() {
    return AdController::instance ? AdController::instance->MRecScreenRect() : std::nullopt;
}

void AdsManager::SendFirebaseEevents(std::string eventName) {
    // Works on its own copy: "level 3 start" is sent as "level3start", or logged as
    // "Zu_level3start" without analytics.
    std::erase(eventName, ' ');
    if (auto analytics = ZuAnalysisManager::instance())
        analytics->CustomEvent(eventName);
    else
        engine::Log::Info("Zu_" + eventName);
}

}  // namespace game
