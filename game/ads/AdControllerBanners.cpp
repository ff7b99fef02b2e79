// AdController, second half: banners, the MREC and app-open ads.
#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Screen.h"
#include "engine/platform/WallClock.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdController.h"
#include "game/ads/AdsIds.h"
#include "game/ads/ZuRemoteConfig.h"

namespace game {

using engine::Log;
using engine::WallClock;
using engine::sdk::AdPosition;
using engine::sdk::AdSize;
using engine::sdk::MaxSdk;
using engine::sdk::MobileAds;

namespace {

AdPosition AdmobPosition(AdController::BannerPosition p) {
    using P = AdController::BannerPosition;
    switch (p) {
        case P::TopLeft: return AdPosition::TopLeft;
        case P::TopCenter: return AdPosition::Top;
        case P::TopRight: return AdPosition::TopRight;
        case P::BottomLeft: return AdPosition::BottomLeft;
        case P::BottomRight: return AdPosition::BottomRight;
        default: return AdPosition::Bottom;
    }
}

constexpr double kAdmobAppOpenMaxAgeSeconds = 4 * 3600.0;

}  // namespace

bool AdController::UsesAdmobBannerPath() const {
    return useAdmobBanner && !forceMaxAds && !AdConstants::IsRestrictedRegion();
}

bool AdController::UsesAdmobAppOpenPath() const {
    return !forceMaxAds && !AdConstants::IsRestrictedRegion();
}

// --- routing ---

void AdController::ShowBannerAd(BannerAdTypes type, const std::string& adPlacement) {
    if (!AdConstants::shouldDisplayAds() || !useBannerAd) return;
    if (type == BannerAdTypes::NATIVE || type == BannerAdTypes::IDLE_NATIVE)
        ShowMRec(adPlacement);
    else if (UsesAdmobBannerPath())
        ShowAdmobBanner(adPlacement);
    else
        ShowBanner(adPlacement);
}

void AdController::HideBannerAd(BannerAdTypes type) {
    if (type == BannerAdTypes::NATIVE || type == BannerAdTypes::IDLE_NATIVE)
        HideMRec();
    else if (UsesAdmobBannerPath())
        HideAdmobBanner();
    else
        HideBanner();
}

void AdController::DestroyBannerAd(BannerAdTypes type) {
    HideBannerAd(type);
}

void AdController::ShowNativeBannerAd(const std::string& adPlacement) {
    if (AdConstants::shouldDisplayAds()) ShowMRec(adPlacement);
}

void AdController::HideNativeBannerAd() {
    HideMRec();
}

void AdController::ToggleBannerVisibility(bool show) {
    if (!useBannerAd || !AdConstants::shouldDisplayAds()) return;
    if (UsesAdmobBannerPath()) {
        if (!admobBannerView || !isAdmobBannerRequestedVisible) return;
        if (show)
            admobBannerView->Show();
        else
            admobBannerView->Hide();
        return;
    }
    if (!isBannerAdShowing || !isBannerAdRequestedVisible) return;
    if (show)
        MaxSdk::ShowBanner(AdsIds::BannerAdUnitId());
    else
        MaxSdk::HideBanner(AdsIds::BannerAdUnitId());
}

void AdController::ToggleMRecVisibility(bool show) {
    if (!isMRECBannerAdShowing) return;
    if (show)
        MaxSdk::ShowMRec(AdsIds::MRECBannerAdUnitId());
    else
        MaxSdk::HideMRec(AdsIds::MRECBannerAdUnitId());
}

// --- availability ---

bool AdController::IsBannerAdAvailable() {
    return !AdsIds::BannerAdUnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showBannerAd &&
           isSdkInitialized && !isBannerAdisbeingLoaded;
}
bool AdController::IsBannerAdReadyToLoad() {
    return !AdsIds::BannerAdUnitId().empty() && AdConstants::shouldDisplayAds() && AdConstants::showBannerAd &&
           isSdkInitialized;
}
bool AdController::IsMRecBannerAdAvailable() {
    return !AdsIds::MRECBannerAdUnitId().empty() && AdConstants::shouldDisplayAds() &&
           AdConstants::showNativeBannerAd && isSdkInitialized && !isMRECBannerAdisbeingLoaded;
}
bool AdController::IsMRecBannerAdReadToLoad() {
    return !AdsIds::MRECBannerAdUnitId().empty() && AdConstants::shouldDisplayAds() &&
           AdConstants::showNativeBannerAd && isSdkInitialized;
}
bool AdController::IsAppOpenAdAvailable() {
    const auto id = AdsIds::AppOpenAdUnitId_MAX();
    return !id.empty() && AdConstants::shouldDisplayAds() && AdConstants::showApplovinAppOpen && isSdkInitialized &&
           MaxSdk::IsAppOpenAdReady(id) &&
           WallClock::Now() >= engine::AddSeconds(currentTime_AppOpenAd, AdConstants::adDelay);
}
bool AdController::IsAppOpenAdReadyToLoad() {
    return !AdsIds::AppOpenAdUnitId_MAX().empty() && AdConstants::shouldDisplayAds() &&
           AdConstants::showApplovinAppOpen && isSdkInitialized && !isAppOpenAdisbeingLoaded;
}

void AdController::ResetAppOpenTime() {
    currentTime_AppOpenAd = WallClock::Now();
}
void AdController::ResetBannerTime() {
    currentTime_banner = WallClock::Now();
}

// --- mediation banner ---

void AdController::InitializeBannerAds(bool forceMax) {
    if (!useBannerAd || (useAdmobBanner && !forceMax) || !IsBannerAdReadyToLoad()) return;
    Log::Info("-------- Initializing Banner ad --------");
    SubscribeBanner();
    const auto id = AdsIds::BannerAdUnitId();
    const float d = std::max(0.01f, MaxSdk::GetScreenDensity());
    const float width = isSmartBanner ? engine::Screen::safeArea().width / d : 320.f;
    isBannerAdShowing = false;
    MaxSdk::CreateBanner(id, bannerPosition);
    MaxSdk::SetBannerWidth(id, width);
    MaxSdk::SetBannerPlacement(id, "Banner");
    if (isAdaptiveBanner) MaxSdk::SetBannerExtraParameter(id, "adaptive_banner", "true");
    if (shouldHaveBannerBg)
        MaxSdk::SetBannerBackgroundColor(id, 0, 0, 0, 1);
    else
        MaxSdk::SetBannerBackgroundColor(id, 0, 0, 0, 0);
    if (showBannerOnIntialization) LoadBanner();
}

void AdController::SubscribeBanner() {
    auto& ev = MaxSdk::Banner();
    for (auto& c : bannerHandlers) c.Disconnect();
    bannerHandlers = {
        ev.OnAdLoadedEvent.AddListener([this](const std::string&, const MaxAdInfo&) {
            ReportAd(BannerAdTypes::BANNER);
            Log::Info("-------- Banner ad loaded --------");
            isBannerAdisbeingLoaded = false;
            isBannerAdShowing = true;
            bannerRetryAttempt = 0;
            if (showBannerOnIntialization) {
                isBannerAdRequestedVisible = true;
                ShowBannerAd(BannerAdTypes::BANNER, "BannerOnStart");
            }
            showBannerOnIntialization = false;
        }),
        ev.OnAdLoadFailedEvent.AddListener([this](const std::string&, const MaxErrorInfo& e) {
            Log::Info(std::string("-------- Banner ad failed to load with error code: ") +
                      engine::sdk::MaxErrorCodeName(e.code) + " --------");
            isBannerAdisbeingLoaded = false;
            isBannerAdShowing = false;
            ++bannerRetryAttempt;
            Invoke("LoadBanner", RetryDelay(bannerRetryAttempt));
            showBannerOnIntialization = false;
        }),
        ev.OnAdClickedEvent.AddListener(
            [](const std::string&, const MaxAdInfo&) { Log::Info("-------- Banner ad clicked --------"); }),
        ev.OnAdRevenuePaidEvent.AddListener([this](const std::string&, const MaxAdInfo& info) {
            Log::Info("-------- Banner ad revenue paid --------");
            ReportPaid(info);
        }),
    };
}

void AdController::LoadBanner() {
    Log::Info("-------- Loading Banner ad --------");
    isBannerAdisbeingLoaded = true;
    MaxSdk::LoadBanner(AdsIds::BannerAdUnitId());
}

void AdController::ShowBanner(const std::string& placement) {
    Log::Info("-------- Showing Banner ad --------");
    isBannerAdisbeingLoaded = true;
    isBannerAdRequestedVisible = true;
    const auto id = AdsIds::BannerAdUnitId();
    MaxSdk::SetBannerPlacement(id, placement);
    MaxSdk::ShowBanner(id);
}

void AdController::HideBanner() {
    isBannerAdRequestedVisible = false;
    isBannerAdShowing = false;
    Log::Info("-------- Hiding Banner ad --------");
    MaxSdk::HideBanner(AdsIds::BannerAdUnitId());
}

// --- MREC ---

AdController::Point AdController::CustomMrecPoint() const {
    const auto safe = engine::Screen::safeArea();
    float d = MaxSdk::GetScreenDensity();
    // A density of 0 or less would divide by zero (or mirror the point); the SDK's own unit is 1.
    if (!(d > 0)) d = 1.f;
    float banner = MaxSdk::GetBannerLayout(AdsIds::BannerAdUnitId()).height;
    if (banner == 0) banner = 60.f;
    const float x = (safe.width - 300.f * d) / 2.f / d;
    const float offset = useBannerHeightForMrecOffset ? 1.3f * banner : mrecOffset;
    const float y = MrecPosition == CustomMrecPos::Top ? offset : (safe.height - 250.f * d) / d - offset;
    return {x, y};
}

void AdController::InitializeMRecAds() {
    const auto id = AdsIds::MRECBannerAdUnitId();
    if (id.empty()) return;
    Log::Info("-------- Initializing MRec Banner Ad  --------");
    auto& ev = MaxSdk::MRec();
    for (auto& c : mrecHandlers) c.Disconnect();
    mrecHandlers = {
        ev.OnAdLoadedEvent.AddListener([this](const std::string&, const MaxAdInfo&) {
            ReportAd(BannerAdTypes::NATIVE);
            Log::Info("-------- MRec ad loaded --------");
            isMRECBannerAdisbeingLoaded = false;
            isMRECBannerAdShowing = true;
            mRecRetryAttempt = 0;
        }),
        ev.OnAdLoadFailedEvent.AddListener([this](const std::string&, const MaxErrorInfo& e) {
            Log::Info(std::string("-------- MRec ad failed to load with error code: ") +
                      engine::sdk::MaxErrorCodeName(e.code) + " --------");
            isMRECBannerAdisbeingLoaded = false;
            isMRECBannerAdShowing = false;
            ++mRecRetryAttempt;
        }),
        ev.OnAdClickedEvent.AddListener(
            [](const std::string&, const MaxAdInfo&) { Log::Info("-------- MRec ad clicked --------"); }),
        ev.OnAdRevenuePaidEvent.AddListener([this](const std::string&, const MaxAdInfo& info) {
            Log::Info("-------- MRec ad revenue paid --------");
            ReportPaid(info);
        }),
    };
    isMRECBannerAdShowing = false;
    if (customMrecPosition) {
        const auto p = CustomMrecPoint();
        MaxSdk::CreateMRec(id, p.x, p.y);
    } else {
        MaxSdk::CreateMRec(id, NativeBannerPos);
    }
    MaxSdk::SetMRecPlacement(id, "MRec");
}

void AdController::ShowMRec(const std::string& placement) {
    const auto id = AdsIds::MRECBannerAdUnitId();
    if (id.empty()) return;
    isMRECBannerAdShowing = false;
    isMRECBannerAdisbeingLoaded = true;
    Log::Warning("$$Tag: Showing MRec ");
    MaxSdk::SetMRecPlacement(id, placement);
    MaxSdk::ShowMRec(id);
}

std::optional<engine::Rect> AdController::MRecScreenRect() const {
    const auto id = AdsIds::MRECBannerAdUnitId();
    if (id.empty() || !MaxSdk::IsAdViewVisible(id)) return std::nullopt;
    const auto r = MaxSdk::GetMRecLayout(id);
    const float d = MaxSdk::GetScreenDensity();
    // The SDK places views in points from the top-left.
    return engine::Rect(r.x * d, float(engine::Screen::height()) - (r.y + r.height) * d, r.width * d, r.height * d);
}

void AdController::HideMRec() {
    isMRECBannerAdShowing = false;
    MaxSdk::HideMRec(AdsIds::MRECBannerAdUnitId());
}

void AdController::LoadMRec() {
    const auto id = AdsIds::MRECBannerAdUnitId();
    if (id.empty()) return;
    isMRECBannerAdShowing = false;
    isMRECBannerAdisbeingLoaded = true;
    MaxSdk::ShowMRec(id);
}

// --- direct-network banner ---

void AdController::InitializeAdmobBannerAds() {
    if (!useBannerAd || !useAdmobBanner || !AdConstants::shouldDisplayAds()) return;
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    if (admobAdStatus == AdStatus::Test && !admobBannerTestDeviceIds.empty())
        MobileAds::SetRequestConfiguration({admobBannerTestDeviceIds});
    if (AdConstants::isAdmobSDKInitilized) {
        Log::Info("-------- Admob Banner - Admob SDK already initialized, creating banner directly --------");
        CreateAdmobBanner();
        return;
    }
    engine::Ref<AdController> self = this;
    MobileAds::Initialize([self] {
        AdConstants::isAdmobSDKInitilized = true;
        Log::Info("-------- Admob Banner - Admob SDK Initialized --------");
        if (self) self->CreateAdmobBanner();
    });
}

void AdController::CreateAdmobBanner() {
    if (admobBannerView) {
        admobBannerView->Destroy();
        admobBannerView.reset();
    }
    for (auto& c : admobBannerHandlers) c.Disconnect();
    AdSize size = AdSize::Banner();
    if (isAdaptiveBanner) {
        const float d = std::max(0.01f, MobileAds::GetDeviceScale());
        size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(
            int(engine::Screen::safeArea().width / d));
    } else if (isSmartBanner) {
        size = AdSize::SmartBanner();
    }
    const AdPosition pos = AdmobPosition(bannerPosition);
    const std::string unit =
        admobAdStatus == AdStatus::Test ? std::string(AdsIds::AdmobBannerTestAdUnitId) : AdsIds::AdmobBannerAdUnitId();
    Log::Info(fmt::format("{0} - Creating (ID: {1}, size: {2}x{3}, pos: {4}) --------", AdmobBannerLog, unit,
                          size.width, size.height, engine::sdk::AdPositionName(pos)));
    admobBannerView = engine::sdk::BannerView::Create(unit, size, pos);
    auto& v = *admobBannerView;
    admobBannerHandlers = {
        v.OnBannerAdLoaded.AddListener([this] {
            isAdmobBannerLoading = false;
            admobBannerRetryAttempt = 0;
            Log::Info("-------- Admob Banner - Loaded --------");
            if (showBannerOnIntialization) {
                isAdmobBannerRequestedVisible = true;
                isAdmobBannerShowing = true;
                showBannerOnIntialization = false;
            } else if (isAdmobBannerRequestedVisible) {
                isAdmobBannerShowing = true;
            } else {
                admobBannerView->Hide();
                isAdmobBannerShowing = false;
            }
        }),
        v.OnBannerAdLoadFailed.AddListener([this](const engine::sdk::LoadAdError& e) {
            isAdmobBannerShowing = false;
            isAdmobBannerLoading = false;
            ++admobBannerRetryAttempt;
            Log::Info(fmt::format("{0} - Load failed ({1}), retrying in {2}s --------", AdmobBannerLog, e.message,
                                  admobBannerRetryAttempt));
            Invoke("LoadAdmobBanner", float(admobBannerRetryAttempt));
        }),
        v.OnAdClicked.AddListener([] { Log::Info("-------- Admob Banner - Clicked --------"); }),
        v.OnAdPaid.AddListener([](const engine::sdk::AdValue& value) {
            Log::Info(fmt::format("{0} - Revenue paid ({1} {2}) --------", AdmobBannerLog, value.currencyCode,
                                  value.value));
        }),
    };
    LoadAdmobBanner();
}

void AdController::LoadAdmobBanner() {
    if (!admobBannerView || isAdmobBannerLoading) return;
    isAdmobBannerLoading = true;
    Log::Info("-------- Admob Banner - Loading --------");
    admobBannerView->LoadAd();
}

void AdController::ShowAdmobBanner(const std::string& placement) {
    if (!AdConstants::shouldDisplayAds()) return;
    isAdmobBannerRequestedVisible = true;
    if (!admobBannerView) {
        CreateAdmobBanner();
        return;
    }
    Log::Info("-------- Admob Banner - Showing (" + placement + ") --------");
    admobBannerView->Show();
    isAdmobBannerShowing = true;
}

void AdController::HideAdmobBanner() {
    if (!admobBannerView) return;
    isAdmobBannerRequestedVisible = false;
    Log::Info("-------- Admob Banner - Hiding --------");
    admobBannerView->Hide();
    isAdmobBannerShowing = false;
}

// --- mediation app-open ---

void AdController::InitializeAppOpenAds() {
    if (!IsAppOpenAdReadyToLoad()) return;
    Log::Info("-------- Initializing App Open Ad --------");
    ResetAppOpenTime();
    auto& ev = MaxSdk::AppOpen();
    for (auto& c : appOpenHandlers) c.Disconnect();
    appOpenHandlers = {
        ev.OnAdHiddenEvent.AddListener([this](const std::string&, const MaxAdInfo&) {
            if (!IsAppOpenAdReadyToLoad()) return;
            Log::Info("=============> Closed App Open Ads <===============");
            ResetAppOpenTime();
            appOpenCappingTime = WallClock::Now();
            interstitialCappingTime = WallClock::Now();
            isAppOpenAdisbeingLoaded = true;
            reloadAppOpen();
        }),
        ev.OnAdLoadedEvent.AddListener([this](const std::string&, const MaxAdInfo&) {
            isAppOpenAdisbeingLoaded = false;
            Log::Info("=============> Loaded App Open Ads <===============");
            TryShowAppOpenOnLoad(true);
        }),
        ev.OnAdLoadFailedEvent.AddListener([this](const std::string&, const MaxErrorInfo&) {
            isAppOpenAdisbeingLoaded = false;
            Log::Info("=============> Load Failed App Open Ads <===============");
            ++appOpenRetryAttempt;
            Invoke("reloadAppOpen", RetryDelay(appOpenRetryAttempt));
        }),
        ev.OnAdDisplayFailedEvent.AddListener([](const std::string&, const MaxErrorInfo&, const MaxAdInfo&) {
            Log::Info("=============> Display Failed App Open Ads <===============");
            AdConstants::IsAdWasShowing = false;
        }),
        ev.OnAdRevenuePaidEvent.AddListener([this](const std::string&, const MaxAdInfo& info) {
            Log::Info("=============> App Open Ads Renevue Paid <===============");
            ReportPaid(info);
        }),
    };
    reloadAppOpen();
}

void AdController::reloadAppOpen() {
    MaxSdk::LoadAppOpenAd(AdsIds::AppOpenAdUnitId_MAX());
}

void AdController::ShowAppLovinAppOpen(const std::string& placement) {
    if (!AdConstants::showApplovinAppOpen) return;
    if (WallClock::Now() < engine::AddSeconds(appOpenCappingTime, ZuRemoteConfig::adDelayTime_sdk)) {
        Log::Info("----- Not Showing App Open Ad due to Time Capping. ------");
        return;
    }
    if (!AdConstants::shouldDisplayAds()) return;
    const auto id = AdsIds::AppOpenAdUnitId_MAX();
    if (MaxSdk::IsAppOpenAdReady(id)) {
        ReportAd(AdType::OPEN_AD_MAX);
        AdConstants::IsAdWasShowing = true;
        MaxSdk::ShowAppOpenAd(id, placement);
    } else {
        Log::Info("Load App Open Ad");
        MaxSdk::LoadAppOpenAd(id);
    }
}

// --- direct-network app-open ---

void AdController::InitializeAdmobAppOpen() {
    if (!AdConstants::shouldDisplayAds() || !AdConstants::showAdmobAppOpen) return;
    MobileAds::SetRaiseAdEventsOnMainThread(true);
    MobileAds::SetiOSAppPauseOnBackground(true);
    if (AdConstants::isAdmobSDKInitilized) {
        Log::Info("-------- Admob App Open - Admob SDK already initialized, loading ad directly --------");
        LoadAdmobAppOpen();
        return;
    }
    engine::Ref<AdController> self = this;
    MobileAds::Initialize([self] {
        AdConstants::isAdmobSDKInitilized = true;
        Log::Info("-------- Admob App Open - Admob SDK Initialized --------");
        if (self) self->LoadAdmobAppOpen();
    });
}

std::string AdController::AdmobAppOpenAdUnitId(bool logSource) const {
    if (admobAdStatus == AdStatus::Test) return AdsIds::AdmobAppOpenTestAdUnitId;
    const bool remote = !ZuRemoteConfig::AdmobAppOpenAdUnitId.empty();
    const std::string id = remote ? ZuRemoteConfig::AdmobAppOpenAdUnitId : AdsIds::AdmobAppOpenAdUnitId();
    if (logSource)
        Log::Info("-------- Admob App Open - Using ad unit ID: " + id + " (source: " +
                  (remote ? "Remote Config" : "Default") + ") --------");
    return id;
}

void AdController::LoadAdmobAppOpen() {
    if (!AdConstants::shouldDisplayAds() || isAdmobAppOpenLoading) return;
    isAdmobAppOpenLoading = true;
    const std::string id = AdmobAppOpenAdUnitId(true);
    Log::Info("-------- Admob App Open - Loading (ID: " + id + ") --------");
    engine::Ref<AdController> self = this;
    engine::sdk::AppOpenAd::Load(id, [self](std::shared_ptr<engine::sdk::AppOpenAd> ad,
                                            const engine::sdk::LoadAdError* error) {
        if (!self) return;
        self->isAdmobAppOpenLoading = false;
        if (error || !ad) {
            Log::Info("-------- Admob App Open - Load failed: " + (error ? error->message : std::string()) +
                      " --------");
            return;
        }
        self->admobAppOpenAd = std::move(ad);
        self->admobAppOpenLoadTime = WallClock::UtcNow();
        Log::Info("-------- Admob App Open - Loaded --------");
        self->TryShowAppOpenOnLoad(false);
    });
}

bool AdController::IsAdmobAppOpenAvailable() const {
    return admobAppOpenAd &&
           engine::SecondsBetween(admobAppOpenLoadTime, WallClock::UtcNow()) < kAdmobAppOpenMaxAgeSeconds;
}

void AdController::ShowAdmobAppOpen(const std::string& placement) {
    if (!AdConstants::showAdmobAppOpen || !AdConstants::shouldDisplayAds() || isAdmobAppOpenShowing) return;
    if (!IsAdmobAppOpenAvailable()) {
        LoadAdmobAppOpen();
        return;
    }
    auto ad = admobAppOpenAd;
    ad->OnAdFullScreenContentOpened.RemoveAllListeners();
    ad->OnAdFullScreenContentClosed.RemoveAllListeners();
    ad->OnAdFullScreenContentFailed.RemoveAllListeners();
    ad->OnAdPaid.RemoveAllListeners();
    engine::Ref<AdController> self = this;
    ad->OnAdFullScreenContentOpened.AddListener([self] {
        if (!self) return;
        self->isAdmobAppOpenShowing = true;
        Log::Info("-------- Admob App Open - Opened --------");
        self->ReportAd(AdType::OPEN_AD);
    });
    ad->OnAdFullScreenContentClosed.AddListener([self] {
        if (!self) return;
        self->isAdmobAppOpenShowing = false;
        AdConstants::resumeFromAds = false;
        self->admobAppOpenAd.reset();
        Log::Info("-------- Admob App Open - Dismissed, reloading --------");
        self->LoadAdmobAppOpen();
    });
    ad->OnAdFullScreenContentFailed.AddListener([self](const engine::sdk::AdError& e) {
        if (!self) return;
        self->admobAppOpenAd.reset();
        self->isAdmobAppOpenShowing = false;
        Log::Info("-------- Admob App Open - Show failed: " + e.message + ", reloading --------");
        self->LoadAdmobAppOpen();
    });
    ad->OnAdPaid.AddListener([](const engine::sdk::AdValue& v) {
        Log::Info(fmt::format("{0} - Revenue paid ({1} {2}) --------", AdmobAppOpenLog, v.currencyCode, v.value));
    });
    Log::Info("-------- Admob App Open - Showing (" + placement + ") --------");
    AdConstants::resumeFromAds = true;
    ad->Show();
}

// --- app-open choice ---

void AdController::ShowAppOpen(const std::string& placement) {
    if (UsesAdmobAppOpenPath()) {
        Log::Info("=============> ShowAppOpen → AdMob (country: " + AdConstants::PlayerCountryCodeDisplay() +
                  ") <===============");
        ShowAdmobAppOpen(placement);
    } else {
        Log::Info(fmt::format("=============> ShowAppOpen → MAX (country: {0}, forceMAX: {1}) <===============",
                              AdConstants::PlayerCountryCodeDisplay(), forceMaxAds ? "True" : "False"));
        ShowAppLovinAppOpen(placement);
    }
}

void AdController::TryShowAppOpenOnLoad(bool usesMax) {
    if (!showAppOpenOnLoad || hasShownAppOpenOnLoad) return;
    const bool maxInUse = forceMaxAds || AdConstants::IsRestrictedRegion();
    if (usesMax != maxInUse) return;
    hasShownAppOpenOnLoad = true;
    Log::Info(fmt::format("[AdController] showAppOpenOnLoad — showing via mediator (usesMax: {0}).",
                          usesMax ? "True" : "False"));
    ShowAppOpen("AppOpenOnLoad");
}

void AdController::OnApplicationPause(bool paused) {
    if (paused) return;
    if (AdConstants::isFullScreenAdResuming) {
        Log::Info("=============> Skipping App Open (resume caused by full-screen ad) <===============");
    } else if (!AdConstants::resumeFromAds) {
        Log::Info("=============> Calling App Open On Resume <===============");
        ShowAppOpen("AppOpenOnResume");
    }
    AdConstants::resumeFromAds = false;
    AdConstants::isFullScreenAdResuming = false;
}

void AdController::TestAdmobBanner_Button() {
    ShowAdmobBanner("EditorTest");
}

void AdController::TestAdmobAppOpen_Button() {
    ShowAdmobAppOpen("EditorTest");
}

}  // namespace game
