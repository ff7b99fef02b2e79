/*
 * Turns test buttons into calls on the ad controller and mirrors log output into a label.
 * Controller calls go through WithController, while the analytics test uses its own manager. The
 * log subscription lasts from enable to disable, so lines logged as a result of a button press
 * reach the label too.
 */
#include "game/ads/TestingAds.h"

#include "game/ads/AdController.h"
#include "game/services/ZuAnalysisManager.h"

namespace game {
namespace {

// Every test button does nothing without a controller.
template <typename F>
void WithController(F&& f) {
    // The controller is looked up at each press, so the panel also works with one that appears
    // after it was enabled.
    if (auto c = AdController::instance) f(*c);
}

}  // namespace

void TestingAds::OnEnable() {
    if (debugText) textSize = debugText->fontSize;
    // The callback captures this, so log_ must not outlive the panel; OnDisable drops it and the
    // next enable subscribes again.
    log_ = engine::Log::Subscribe([this](engine::LogLevel, const std::string& line) { OnLogLine(line); });
}

void TestingAds::OnDisable() {
    log_.Disconnect();
}

// A line logged while one is being shown (the warning below, or anything a
// label change might log) is dropped instead of coming back here for ever.
void TestingAds::OnLogLine(const std::string& line) {
    if (inLogLine_) return;
    inLogLine_ = true;
    if (debugText)
        debugText->text = "\n" + line;
    else
        engine::Log::Warning("[TestingAds] debugText is not set; the log line is not shown");
    inLogLine_ = false;
}

void TestingAds::ShowAppOpen() {
    // Same placement text as the AdMob button below; only the controller method differs.
    WithController([](AdController& c) { c.ShowAppLovinAppOpen("app_open_test"); });
}
void TestingAds::ShowAdmobAppOpen() {
    WithController([](AdController& c) { c.ShowAdmobAppOpen("app_open_test"); });
}
void TestingAds::ShowDebugger() {
    WithController([](AdController& c) { c.ShowMaxDebugger(); });
}
void TestingAds::ShowBanner() {
    WithController([](AdController& c) { c.ShowBannerAd(BannerAdTypes::BANNER, "Test Banner"); });
}
void TestingAds::HideBanner() {
    WithController([](AdController& c) { c.HideBannerAd(BannerAdTypes::BANNER); });
}
void TestingAds::DestroyBanner() {
    WithController([](AdController& c) { c.DestroyBannerAd(BannerAdTypes::BANNER); });
}
void TestingAds::ShowAdaptiveBanner() {
    WithController([](AdController& c) { c.ShowBannerAd(BannerAdTypes::ADAPTIVE, "Test Adaptive"); });
}
void TestingAds::HideAdaptiveBanner() {
    WithController([](AdController& c) { c.HideBannerAd(BannerAdTypes::ADAPTIVE); });
}
void TestingAds::DestroyAdaptiveBanner() {
    WithController([](AdController& c) { c.DestroyBannerAd(BannerAdTypes::ADAPTIVE); });
}
void TestingAds::ShowNativeBanner() {
    WithController([](AdController& c) { c.ShowBannerAd(BannerAdTypes::NATIVE, "Test Mrec"); });
}
void TestingAds::HideNativeBanner() {
    WithController([](AdController& c) { c.HideNativeBannerAd(); });
}
void TestingAds::DestroyNativeBanner() {
    // Makes the same call as HideNativeBanner, while the other two banner kinds go through
    // DestroyBannerAd.
    WithController([](AdController& c) { c.HideNativeBannerAd(); });
}
void TestingAds::RequestStaticAd() {
    WithController([](AdController& c) { c.LoadAd(AdType::STATIC); });
}
void TestingAds::ShowStaticAd() {
    WithController([](AdController& c) { c.ShowAd(AdType::STATIC, "interstitial_test", nullptr); });
}
void TestingAds::RequestInterstitilAd() {
    WithController([](AdController& c) { c.LoadAd(AdType::INTERSTITIAL); });
}
void TestingAds::ShowInterstitilAd() {
    // Shares its placement text with the static ad button, so the ad type alone tells the two
    // requests apart.
    WithController([](AdController& c) { c.ShowAd(AdType::INTERSTITIAL, "interstitial_test", nullptr); });
}
void TestingAds::RequestRewardedAd() {
    WithController([](AdController& c) {
        // A press while a rewarded ad is ready requests nothing.
        if (!c.IsRewardedAdAvailable()) c.LoadRewardedAd();
    });
}
void TestingAds::ShowRewardedAd() {
    WithController([](AdController& c) {
        // The callback only logs, and that line also reaches the label through OnLogLine while the
        // panel is enabled.
        c.ShowAd(AdType::REWARDED, "reward_test", [] { engine::Log::Info("Rewarded Ad Watched"); });
    });
}
void TestingAds::RequestRewardedInterstitialAd() {
    WithController([](AdController& c) { c.LoadRewardedAd(); });
}
void TestingAds::ShowRewardedInterstitialAd() {
    WithController([](AdController& c) {
        // Both rewarded buttons use the "reward_test" placement; the differing log text shows
        // which callback ran.
        c.ShowAd(AdType::REWARDED_INTERSTITIAL, "reward_test",
                 [] { engine::Log::Info("Rewarded Interstitial Ad Watched"); });
    });
}
void TestingAds::ShowRateUs() {
    // Passes the same argument as MG_AdController::ShowRateUs, so both buttons enter the prompt
    // the same way.
    WithController([](AdController& c) { c.PromptRateMenu(false); });
}
void TestingAds::CheckAndShowRewardedAd() {
    WithController([](AdController& c) {
        // Reports availability only; no ad is loaded or shown.
        engine::Log::Info(c.IsRewardedAdAvailable() ? "========== Rewarded Ad Available =========="
                                                    : "========== No Rewarded Ad Available ==========");
    });
}
void TestingAds::TestEvent() {
    // Needs no ad controller, so it bypasses WithController and tests the analytics manager
    // instead.
    if (auto a = ZuAnalysisManager::instance()) a->CustomEvent("Test Event Sent");
}

}  // namespace game
