/*
 * Looks up ad service identifiers in the engine settings by name. Each getter hands its own key to
 * Id, and nothing is cached here, so every call asks the settings again.
 */
#include "game/ads/AdsIds.h"

#include "engine/core/Settings.h"

namespace game {
namespace {
// The prefix is joined here alone: "SDKKey" is looked up as "ads.ids.SDKKey", so a key's spelling
// must match its setting.
std::string Id(const char* name) {
    return engine::Settings::GetString(std::string("ads.ids.") + name);
}
}  // namespace

std::string AdsIds::SDKKey() {
    return Id("SDKKey");
}
std::string AdsIds::InterstitialAdUnitId() {
    return Id("InterstitialAdUnitId");
}
std::string AdsIds::RewardedAdUnitId() {
    return Id("RewardedAdUnitId");
}
std::string AdsIds::BannerAdUnitId() {
    return Id("BannerAdUnitId");
}
std::string AdsIds::MRECBannerAdUnitId() {
    return Id("MRECBannerAdUnitId");
}
std::string AdsIds::AppOpenAdUnitId_MAX() {
    return Id("AppOpenAdUnitId_MAX");
}
std::string AdsIds::AdmobAppOpenAdUnitId() {
    return Id("AdmobAppOpenAdUnitId");
}
std::string AdsIds::AdmobBannerAdUnitId() {
    return Id("AdmobBannerAdUnitId");
}
std::string AdsIds::AdmobAppId() {
    return Id("AdmobAppId");
}
std::string AdsIds::TenjinKey() {
    return Id("TenjinKey");
}

}  // namespace game
