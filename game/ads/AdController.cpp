#include "game/ads/AdController.h"

namespace game {

engine::Ref<AdController> AdController::Instance() {
    if (!instance)
        engine::Log::Error(
            "AdController instance is null. Make sure the instance is initialized before accessing it.");
    return instance;
}

void AdController::ShowAd(AdType, const std::string&, RewardAction) {}
void AdController::ShowBannerAd(BannerAdTypes, const std::string&) {}
void AdController::HideBannerAd(BannerAdTypes) {}
void AdController::DestroyBannerAd(BannerAdTypes) {}
bool AdController::IsInterstitialAdAvailable() {
    return false;
}
bool AdController::IsRewardedAdAvailable() {
    return false;
}
void AdController::PromptRateMenu(bool) {}

void AdController::Awake() {
    if (!instance) instance = this;
}

}  // namespace game
