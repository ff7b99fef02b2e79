/*
 * Keeps the ad state that the whole process shares and answers the yes-or-no questions the ad code
 * asks about it. The switches are plain statics that start from the defaults below, while the
 * launch count and the ads, rating and CP_Menu flags live in the preference store and so outlast
 * the process. AdController counts each launch and fills in the country once the SDK reports it;
 * the readers here then combine those values on every call without caching. disableAds is the one
 * place that reaches back into the controller.
 */
#include "game/ads/AdConstants.h"

#include <algorithm>

#include "engine/core/Settings.h"
#include "engine/platform/Application.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdController.h"

namespace game {
namespace {
// Only a to z change; digits, punctuation and non-ASCII bytes pass through as they are, so the
// order does not depend on the locale.
char Upper(char c) {
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}
}  // namespace

bool OrdinalIgnoreCaseLess::operator()(std::string_view a, std::string_view b) const {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Upper(x) < Upper(y); });
}

// Keep these and ResetForTests in step.
AdConstants::States AdConstants::currentState = States::OnGameOver;
bool AdConstants::shouldShowRateMenu = false;
bool AdConstants::isfirstTime = false;
std::string AdConstants::PlayerCountryCode;
std::set<std::string, OrdinalIgnoreCaseLess> AdConstants::RestrictedRegions = {"RU", "BY"};
bool AdConstants::isAdmobSDKInitilized = false;
bool AdConstants::isMaxSdkReady = false;
bool AdConstants::isLowEndDevice = false;
bool AdConstants::limitAds = false;
bool AdConstants::showBannerAd = true;
bool AdConstants::showAdaptiveBannerAd = true;
bool AdConstants::showNativeBannerAd = true;
bool AdConstants::showStaticAd = true;
bool AdConstants::showInterstitialAd = true;
bool AdConstants::showRewardedAd = true;
bool AdConstants::showRewardedInterstitialAd = true;
bool AdConstants::showApplovinAppOpen = true;
bool AdConstants::showAdmobAppOpen = true;
std::int32_t AdConstants::adDelay = 1;
std::int32_t AdConstants::AdDelayReward = 2;
bool AdConstants::sawRewarded = false;
bool AdConstants::resumeFromAds = false;
bool AdConstants::IsAdWasShowing = false;
bool AdConstants::isFullScreenAdResuming = false;
bool AdConstants::isUiOverNgui = false;
bool AdConstants::showAppOpenAfterAd = false;
std::int32_t AdConstants::firstAppOpenSession = 2;

// Only the statics go back. The preference store is left alone, so the launch count and the
// ADS_KEY and RATE_KEY flags survive this call.
void AdConstants::ResetForTests() {
    currentState = States::OnGameOver;
    shouldShowRateMenu = false;
    isfirstTime = false;
    PlayerCountryCode.clear();
    RestrictedRegions = {"RU", "BY"};
    isAdmobSDKInitilized = false;
    isMaxSdkReady = false;
    isLowEndDevice = false;
    limitAds = false;
    showBannerAd = true;
    showAdaptiveBannerAd = true;
    showNativeBannerAd = true;
    showStaticAd = true;
    showInterstitialAd = true;
    showRewardedAd = true;
    showRewardedInterstitialAd = true;
    showApplovinAppOpen = true;
    showAdmobAppOpen = true;
    adDelay = 1;
    AdDelayReward = 2;
    sawRewarded = false;
    resumeFromAds = false;
    IsAdWasShowing = false;
    isFullScreenAdResuming = false;
    isUiOverNgui = false;
    showAppOpenAfterAd = false;
    firstAppOpenSession = 2;
}

std::string AdConstants::packageName() {
    return engine::Settings::GetString("ads.packageName");
}

bool AdConstants::IsRestrictedRegion() {
    if (PlayerCountryCode.empty()) return false;
    return RestrictedRegions.contains(PlayerCountryCode);
}

std::string AdConstants::PlayerCountryCodeDisplay() {
    return PlayerCountryCode.empty() ? std::string("Unknown") : PlayerCountryCode;
}

bool AdConstants::isInternetReachable() {
    const auto r = engine::Application::internetReachability();
    return r == engine::NetworkReachability::ReachableViaCarrierDataNetwork ||
           r == engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}
bool AdConstants::GetInternetStatus() {
    return isInternetReachable();
}

bool AdConstants::CanShowFirstAppOpen() {
    // A divisor of zero would fault; no launch count is a multiple of it.
    if (firstAppOpenSession <= 0) return false;
    // With a divisor of 2, launches 2, 4 and 6 pass while 1 and 3 do not. A count of 0 would pass
    // too, so CountGameSession has to run before this is asked; AdController::Awake does that.
    return getGameSession() % firstAppOpenSession == 0;
}

int AdConstants::getGameSession() {
    return engine::Prefs::GetInt(GameSession, 0);
}

void AdConstants::CountGameSession() {
    engine::Prefs::SetInt(GameSession, getGameSession() + 1);
}

bool AdConstants::shouldDisplayAds() {
    // A missing key reads as 1, so ads show until disableAds has stored a 0.
    return engine::Prefs::GetInt(ADS_KEY, 1) == 1;
}

// The flag is saved before the banner goes, so the choice is on record first. Interstitials stop
// because their checks read the flag on every call; rewarded ads do not consult it.
void AdConstants::disableAds() {
    engine::Prefs::SetInt(ADS_KEY, 0);
    engine::Prefs::Save();
    if (AdController::instance) AdController::instance->DestroyBannerAd(BannerAdTypes::BANNER);
}

// Only the flag changes; no banner is loaded from here.
void AdConstants::EnableAds() {
    engine::Prefs::SetInt(ADS_KEY, 1);
    engine::Prefs::Save();
}

bool AdConstants::shouldDisplayRateMenu() {
    return engine::Prefs::GetInt(RATE_KEY, 1) == 1;
}

void AdConstants::userHasRatedApp() {
    engine::Prefs::SetInt(RATE_KEY, 0);
    engine::Prefs::Save();
}

bool AdConstants::shouldDisplayCPMenu() {
    return engine::Prefs::GetInt(CP_Menu, 1) == 1;
}

// The bold pair is nested inside the colour pair, so the tags close in reverse order. The text
// goes in unescaped, so markup within it stays active.
std::string AdConstants::Colorize(std::string_view text, std::string_view color, bool bold) {
    std::string out = "<color=";
    out += color;
    out += ">";
    if (bold) out += "<b>";
    out += text;
    if (bold) out += "</b>";
    out += "</color>";
    return out;
}

}  // namespace game
