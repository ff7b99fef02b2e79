#pragma once
// AdController: the one persistent owner of the ad SDKs. Full-screen ads
// (interstitial, rewarded) with their capping timers and retries come from
// the mediation SDK; banners and app-open ads come from the direct network
// outside the restricted regions, else from the mediation SDK; the MREC
// always from the mediation SDK. The gateway (AdsManager, MG_AdController)
// and the ad components call it.
//
// Start-up waits for StartAdController (the analytics start-up has ended);
// until the mediation SDK reports its initialisation every availability
// query is false and every load is refused. SDK events arrive on the main
// thread. Date-times are the device's wall clock (engine::WallClock), zero
// until first set, so nothing is capped at first. Retries and the 60 s
// rewarded safety reset are named delayed calls on this component.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/SceneInstance.h"
#include "engine/platform/WallClock.h"
#include "engine/render/Rect.h"
#include "engine/sdk/AdmobSdk.h"
#include "engine/sdk/MaxSdk.h"
#include "game/ads/AdTypes.h"

namespace game {

class InappReviewManager;

class AdController : public engine::Behaviour {
public:
    using AdType = game::AdType;
    using BannerAdTypes = game::BannerAdTypes;
    using TimePoint = engine::WallClock::TimePoint;
    using MaxAdInfo = engine::sdk::MaxAdInfo;
    using MaxErrorInfo = engine::sdk::MaxErrorInfo;
    using BannerPosition = engine::sdk::MaxAdViewPosition;

    enum class AdStatus { Test = 0, Live = 1 };
    enum class CustomMrecPos { Top = 0, Bottom = 1 };

    static constexpr const char* AdmobBannerLog = "-------- Admob Banner";
    static constexpr const char* AdmobAppOpenLog = "-------- Admob App Open";

    // The single controller; absent until one is created, and again once it is destroyed.
    inline static engine::SceneInstance<AdController> instance;
    // `instance`, with an error line when it is absent.
    static engine::Ref<AdController> Instance();
    // The pending reward action: the one of the latest rewarded request.
    inline static RewardAction gaveRewardAction;

    // Raised for the ad components and tests; see the operations below.
    inline static engine::Event<> maxSdkInitializationAddition;
    inline static engine::Event<> noRewardedVideoMethod;
    inline static engine::Event<> cancelRewardedAdMethod;
    inline static engine::Event<const std::map<std::string, std::string>&> onFirebaseRemoteConfigSuccess;
    inline static engine::Event<bool> updateGameSoundMethod;
    inline static engine::Event<> reviewDialogMethod;  // never raised

    // --- tunables (set by the scene) ---
    AdStatus maxAdStatus = AdStatus::Live;
    AdStatus admobAdStatus = AdStatus::Live;
    bool forceMaxAds = false;
    bool useBannerAd = true;
    bool useAdmobBanner = false;
    bool isSmartBanner = false;
    bool isAdaptiveBanner = false;
    bool showBannerOnIntialization = false;
    bool shouldHaveBannerBg = false;
    BannerPosition bannerPosition = BannerPosition::BottomCenter;
    bool customMrecPosition = false;
    BannerPosition NativeBannerPos = BannerPosition::Centered;
    CustomMrecPos MrecPosition = CustomMrecPos::Bottom;
    bool useBannerHeightForMrecOffset = false;
    float mrecOffset = 70.f;
    bool shouldResetIntersititialTimeOnReward = false;
    bool dontDestroyOnLoad = true;
    std::vector<std::string> admobBannerTestDeviceIds;

    // --- state ---
    bool isSdkInitialized = false;
    int bannerRetryAttempt = 0, mRecRetryAttempt = 0, appOpenRetryAttempt = 0, admobBannerRetryAttempt = 0;
    int interstitialRetryAttempt = 0;
    TimePoint currentTime_banner{}, currentTime_Interstitial{}, currentTime_Rewarded{};
    TimePoint currentTime_AppOpenAd{}, appOpenCappingTime{}, interstitialCappingTime{};
    bool isBannerAdRequestedVisible = false, isBannerAdShowing = false, isMRECBannerAdShowing = false;
    bool isBannerAdisbeingLoaded = false, isMRECBannerAdisbeingLoaded = false, isAppOpenAdisbeingLoaded = false;
    bool isInterstitialAdisbeingLoaded = false, isRewardedAdisbeingLoaded = false;
    bool isIntersitialOpened = false;
    engine::Ref<InappReviewManager> iapInstance;
    std::vector<std::string> adaptersUsed;
    std::shared_ptr<engine::sdk::BannerView> admobBannerView;
    bool isAdmobBannerShowing = false, isAdmobBannerLoading = false, isAdmobBannerRequestedVisible = false;
    std::shared_ptr<engine::sdk::AppOpenAd> admobAppOpenAd;
    TimePoint admobAppOpenLoadTime{};  // UTC
    bool isAdmobAppOpenShowing = false, isAdmobAppOpenLoading = false;
    int alert = 0;  // the id of the open "Try Later" alert, 0 when none

    // --- full-screen ads ---
    void StartAdController();
    virtual void ShowAd(AdType type, const std::string& adPlacement, RewardAction rewardAction);
    void LoadAd(AdType type);
    virtual bool IsInterstitialAdAvailable();
    bool IsInterstitialReadyToLoad();
    virtual bool IsRewardedAdAvailable();
    bool IsRewardedAdReadyToLoad();
    void LoadInterstitial();
    void LoadRewardedAd();
    void ShowInterstitial(const std::string& adPlacement);
    void ShowRewardedAd(RewardAction rewardAction, const std::string& adPlacement);
    void ResetInterstitialTime();
    void ResetRewardedTime();
    virtual void PromptRateMenu(bool ratePopUp);
    void OnFirebaseCompleteFetching(const std::map<std::string, std::string>& values);
    void UpdateGameSound(bool status);
    void UpdateGame_Sounds_Banners(bool status);
    void NoAdAvailable();
    void resetRewardedAdisbeingLoaded();
    void ShowMaxDebugger();

    // --- banners, MREC, app-open ---
    virtual void ShowBannerAd(BannerAdTypes type, const std::string& adPlacement);
    virtual void HideBannerAd(BannerAdTypes type);
    virtual void DestroyBannerAd(BannerAdTypes type);
    void ShowNativeBannerAd(const std::string& adPlacement);
    void HideNativeBannerAd();
    void ToggleBannerVisibility(bool show);
    void ToggleMRecVisibility(bool show);
    void ShowAppOpen(const std::string& placement);
    void ShowAppLovinAppOpen(const std::string& placement);
    void ShowAdmobAppOpen(const std::string& placement);
    bool IsBannerAdAvailable();
    bool IsBannerAdReadyToLoad();
    bool IsMRecBannerAdAvailable();
    bool IsMRecBannerAdReadToLoad();
    bool IsAppOpenAdAvailable();
    bool IsAppOpenAdReadyToLoad();
    bool IsAdmobAppOpenAvailable() const;
    void LoadBanner();
    void LoadMRec();
    void LoadAdmobBanner();
    void LoadAdmobAppOpen();
    void reloadAppOpen();
    void ResetAppOpenTime();
    void ResetBannerTime();
    void TestAdmobBanner_Button();
    void TestAdmobAppOpen_Button();
    void SwapToAdmobTestAppId() {}
    // The computed MREC point in points (x, y from the top-left); a density of
    // 0 or less counts as 1, so the point stays finite.
    struct Point {
        float x, y;
    };
    Point CustomMrecPoint() const;
    // Where the MREC stands on screen while it shows (pixels, origin at the
    // bottom-left), so the menus can keep their buttons out from under it.
    std::optional<engine::Rect> MRecScreenRect() const;

    // Seconds before the next load after this many failures in a row: 2, 4, 8, 16, 32, then 64 for ever.
    static float RetryDelay(int attempt);

    // The first controller becomes `instance`; a later one destroys its own object.
    void Awake() override;
    void OnDestroy() override;

private:
    void OnSdkInitialized(const engine::sdk::MaxSdkConfiguration& config);
    void InitializeAdsByRegion();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds(bool forceMax);
    void InitializeMRecAds();
    void InitializeAppOpenAds();
    void InitializeAdmobBannerAds();
    void InitializeAdmobAppOpen();
    void CreateAdmobBanner();
    void ShowBanner(const std::string& placement);
    void HideBanner();
    void ShowMRec(const std::string& placement);
    void HideMRec();
    void ShowAdmobBanner(const std::string& placement);
    void HideAdmobBanner();
    void TryShowAppOpenOnLoad(bool usesMax);
    void DecideReward();
    void ReportAd(AdType type);
    void ReportAd(BannerAdTypes type);
    void ReportPaid(const MaxAdInfo& info);
    bool UsesAdmobBannerPath() const;
    bool UsesAdmobAppOpenPath() const;
    std::string AdmobAppOpenAdUnitId(bool logSource) const;
    void OnApplicationPause(bool paused);
    void SubscribeInterstitial();
    void SubscribeRewarded();
    void SubscribeBanner();

    bool showMaxOpenAdOnSplashSecondTime = false;
    bool showAppOpenOnLoad = false;
    bool hasShownAppOpenOnLoad = false;
    int rewardedRetryAttempt = 0;
    int staticAdCount = 0;
    // Handler connections by group; the destructor's "unsubscribe" drops the
    // banner, interstitial and rewarded ones (the MREC and app-open ones stay, as
    // they would on the SDK; the SDK's events end with the runtime).
    std::vector<engine::Connection> interstitialHandlers, rewardedHandlers, bannerHandlers;
    std::vector<engine::Connection> mrecHandlers, appOpenHandlers, admobBannerHandlers;
    engine::Connection initHandler, pauseHandler;
};

}  // namespace game
