#pragma once
// AdConstants: the process-wide ad state (switches per ad type, capping
// intervals, resume flags, the player's country) and the persistent ad flags
// of the preference store. Plain static memory, main thread only; the
// defaults hold from process start and nothing resets them while it lives.
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace game {

// Orders strings by their ASCII letters without regard to case, so "ru" and "RU" are one entry.
struct OrdinalIgnoreCaseLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const;
};

class AdConstants {
public:
    AdConstants() = delete;

    enum class States {
        OnGameOver = 0,
        OnPlaying = 1,
        OnBecomeActive = 2,
        OnPause = 3,
        OnMainMenu = 4,
        OnMoreGames = 5,
        OnHalfSummaryMenu = 6,
        Default = 7,
        OnRewarded = 8,
        OnRewardedInterstitial = 9,
    };
    enum class RewardedAdsShowState { None = 0, Rewarded = 1, RewardedInterstitial = 2 };

    // Preference keys owned by the ad layer.
    static constexpr const char* ADS_KEY = "ADS_KEY";          // 1: ads may show; 0: ads removed
    static constexpr const char* RATE_KEY = "RATE_KEY";        // 1: the rating prompt may show
    static constexpr const char* GameSession = "GameSession";  // ad-controller creations
    static constexpr const char* CP_Menu = "CP_Menu";

    static States currentState;
    static bool shouldShowRateMenu;
    static bool isfirstTime;
    static std::string PlayerCountryCode;  // as reported by the mediation SDK; empty until then
    // Countries whose banner and app-open ads come from the mediation SDK.
    static std::set<std::string, OrdinalIgnoreCaseLess> RestrictedRegions;
    static bool isAdmobSDKInitilized;
    static bool isMaxSdkReady;
    static bool isLowEndDevice;
    static bool limitAds;
    static bool showBannerAd;
    static bool showAdaptiveBannerAd;
    static bool showNativeBannerAd;
    static bool showStaticAd;
    static bool showInterstitialAd;
    static bool showRewardedAd;
    static bool showRewardedInterstitialAd;
    static bool showApplovinAppOpen;
    static bool showAdmobAppOpen;
    static std::int32_t adDelay;        // seconds after the last interstitial reset
    static std::int32_t AdDelayReward;  // seconds after the last rewarded reset
    static bool sawRewarded;
    static bool resumeFromAds;
    static bool IsAdWasShowing;
    static bool isFullScreenAdResuming;
    static bool isUiOverNgui;
    static bool showAppOpenAfterAd;
    static std::int32_t firstAppOpenSession;  // divisor of CanShowFirstAppOpen

    // The store package identifier, a setting ("ads.packageName").
    static std::string packageName();

    // False while the country is unknown.
    static bool IsRestrictedRegion();
    // The country code, or "Unknown" while it is empty.
    static std::string PlayerCountryCodeDisplay();
    // Reachable through the carrier's data network or a local-area network.
    static bool isInternetReachable();
    static bool GetInternetStatus();

    // The launch count is a multiple of firstAppOpenSession (never with a divisor of 0 or less).
    static bool CanShowFirstAppOpen();
    static int getGameSession();
    static void CountGameSession();  // pending until the next save

    static bool shouldDisplayAds();
    static void disableAds();  // saves; also drops the banner of the ad controller
    static void EnableAds();   // saves
    static bool shouldDisplayRateMenu();
    static void userHasRatedApp();  // saves
    static bool shouldDisplayCPMenu();

    // Rich-text colour markup for the services' log lines.
    static std::string Colorize(std::string_view text, std::string_view color, bool bold);

    // Tests only: puts every field back to its process-start value, since
    // static state otherwise leaks from one test into the next.
    static void ResetForTests();
};

}  // namespace game
