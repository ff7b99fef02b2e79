/*
 * Passes scene button calls on to the ad, analytics and rating services, keeping no state besides
 * Instance. A call whose service object is absent does nothing, except the interstitial request,
 * which goes to AdsManager without a check.
 */
#include "game/ads/MG_AdController.h"

#include "game/ads/AdController.h"
#include "game/ads/AdsManager.h"
#include "game/services/ZuAnalysisManager.h"

namespace game {

void MG_AdController::OnEnable() {
    Instance = this;
}

void MG_AdController::ShowAds(const std::string& placement) {
    // The controller is tested only for presence; the ad calls themselves go through AdsManager's
    // static functions.
    if (!AdController::instance) return;
    AdsManager::ShowBanner();
    AdsManager::ShowMrec(placement);
}

void MG_AdController::HideAds() {
    if (!AdController::instance) return;
    AdsManager::ShowBanner();
    AdsManager::HideMrec();
}

void MG_AdController::ShowAnalytics(const std::string& placement) {
    if (ZuAnalysisManager::Instance) ZuAnalysisManager::Instance->CustomEvent(placement);
}

void MG_AdController::ShowRateUs() {
    if (AdController::instance) AdController::instance->PromptRateMenu(false);
}

void MG_AdController::ShowInterAd(const std::string& placement) {
    AdsManager::ShowInterstitilAd(placement, true);
}

}  // namespace game
