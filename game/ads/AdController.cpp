/*
 * Drives interstitial and rewarded ads through the MAX SDK and chooses between AdMob and MAX for
 * banners. Awake registers the methods that timers call by name, StartAdController starts the SDK,
 * and OnSdkInitialized then sets up the ad formats. From there each full-screen format runs in a
 * loop of load, show, close and load again, driven by its SDK listeners, with growing pauses after
 * failed loads. Showing an ad hides banners, mutes the game and sets resume flags in AdConstants;
 * the close and display-failure listeners bring banners and sound back. Waiting times between ads
 * are measured from time stamps that those listeners renew.
 */
#include "game/ads/AdController.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/Screen.h"
#include "engine/platform/Application.h"
#include "engine/platform/NativeAlert.h"
#include "engine/prefs/Prefs.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdsIds.h"
#include "game/ads/InappReviewManager.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/services/DeviceSettingsManager.h"
#include "game/services/ZuAnalysisManager.h"

namespace game {

using engine::Log;
using engine::WallClock;
using engine::sdk::MaxSdk;

namespace {

// The end of the wait is exclusive: with a start of 10:00:00 and 2 seconds, 10:00:01 is still
// before it and 10:00:02 is not, so an ad may show at exactly the limit.
bool Before(AdController::TimePoint now, AdController::TimePoint start, double seconds) {
    return now < engine::AddSeconds(start, seconds);
}

}  // namespace

// The delay doubles with each failure: attempt 1 gives 2, attempt 3 gives 8, and attempt 6 or
// higher gives 64. The clamp also keeps the shift count from going negative or too large.
float AdController::RetryDelay(int attempt) {
    return float(1 << std::clamp(attempt, 0, 6));
}

// A missing controller is logged, not created, so the result can be empty and callers must test
// it.
engine::Ref<AdController> AdController::Instance() {
    if (!instance)
        Log::Error("AdController instance is null. Make sure the instance is initialized before accessing it.");
    return instance;
}

void AdController::Awake() {
    Log::Info("ID: " + engine::Application::deviceUniqueIdentifier());
    // Set after the ID line so that line is still logged. The Info lines further on appear only if
    // something widens the filter again.
    Log::SetFilter(engine::LogFilter::WarningsAndErrors);
    // Only a controller whose claim succeeds is kept across scene loads. The rest of Awake runs
    // either way, so the launch count rises with every controller that wakes.
    if (instance.Claim(*this) && dontDestroyOnLoad) engine::DontDestroyOnLoad(gameObject());
    MaxSdk::SetHasUserConsent(true);
    MaxSdk::SetDoNotSell(false);
    AdConstants::CountGameSession();

    // Invoke and CancelInvoke look methods up by these strings, so a name must match its use in
    // the timer calls exactly; renaming one means changing both places.
    RegisterMethod("LoadInterstitial", [this] { LoadInterstitial(); });
    RegisterMethod("LoadRewardedAd", [this] { LoadRewardedAd(); });
    RegisterMethod("resetRewardedAdisbeingLoaded", [this] { resetRewardedAdisbeingLoaded(); });
    RegisterMethod("LoadBanner", [this] { LoadBanner(); });
    RegisterMethod("LoadAdmobBanner", [this] { LoadAdmobBanner(); });
    RegisterMethod("reloadAppOpen", [this] { reloadAppOpen(); });
}

void AdController::OnDestroy() {
    // Every handler goes: one left on the SDK would reach a controller that no longer exists.
    for (auto* group : {&interstitialHandlers, &rewardedHandlers, &bannerHandlers, &mrecHandlers, &appOpenHandlers,
                        &admobBannerHandlers}) {
        for (auto& c : *group) c.Disconnect();
        group->clear();
    }
    initHandler.Disconnect();
    pauseHandler.Disconnect();
    if (admobBannerView) admobBannerView->Destroy();
}

void AdController::StartAdController() {
    // The SDK's own logging follows the game's filter, so it stays quiet under the filter that
    // Awake sets.
    MaxSdk::SetExtraParameter("disable_all_logs",
                              Log::filter() == engine::LogFilter::All ? "false" : "true");
    // The old value must be read before the 1 is written. The first launch reads 0 and leaves the
    // flag false; later launches read 1 and turn it true. In the other order it would be true from
    // the start.
    const int splash = engine::Prefs::GetInt("AppOpenSplash", 0);
    engine::Prefs::SetInt("AppOpenSplash", 1);
    showMaxOpenAdOnSplashSecondTime = splash != 0;
    engine::Screen::SetSleepTimeout(-1);
    iapInstance = gameObject().GetComponent<InappReviewManager>();
    if (!iapInstance) iapInstance = &gameObject().AddComponent<InappReviewManager>();
    // Device settings come before the SDK starts because the set-up in OnSdkInitialized reads the
    // AdConstants switches they may change.
    if (auto* device = gameObject().GetComponent<DeviceSettingsManager>()) device->ApplyDeviceSettings();
    // The guard keeps a repeated call from adding a second pause listener, which would handle each
    // pause twice.
    if (!pauseHandler.connected())
        pauseHandler = engine::Application::pauseChanged().AddListener([this](bool p) { OnApplicationPause(p); });
    // Dropping the old connection first leaves one init listener however often this runs. It is
    // attached before InitializeSdk so that an event raised during that call is not missed.
    initHandler.Disconnect();
    initHandler = MaxSdk::OnSdkInitializedEvent().AddListener(
        [this](const engine::sdk::MaxSdkConfiguration& c) { OnSdkInitialized(c); });
    MaxSdk::InitializeSdk();
}

// The order matters. isSdkInitialized comes first because the ready-to-load checks refuse
// everything while it is false, and the country must be stored before InitializeAdsByRegion reads
// it.
void AdController::OnSdkInitialized(const engine::sdk::MaxSdkConfiguration& config) {
    isSdkInitialized = true;
    AdConstants::PlayerCountryCode = config.countryCode;
    Log::Info("MAX SDK Initialized | Country: " + AdConstants::PlayerCountryCodeDisplay());
    InitializeMRecAds();
    InitializeInterstitialAds();
    InitializeRewardedAds();
    // From the second launch on, app-open ads are set up ahead of the added listeners and the
    // region's banners; on the first launch they wait until all of that is done.
    if (showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
    maxSdkInitializationAddition.Invoke();
    InitializeAdsByRegion();
    if (maxAdStatus == AdStatus::Test) ShowMaxDebugger();
    MaxSdk::SetExtraParameter("pisw", "true");
    if (!showMaxOpenAdOnSplashSecondTime) InitializeAppOpenAds();
    // Set last, so code that looks at this flag finds the formats above already set up.
    AdConstants::isMaxSdkReady = true;
}

void AdController::ShowMaxDebugger() {
    MaxSdk::ShowMediationDebugger();
}

// AdMob is used only if MAX is not forced and the country is not restricted. "RU" therefore gives
// MAX with the default list, while an unknown country counts as unrestricted and gives AdMob. MAX
// app-open ads are set up by OnSdkInitialized whichever way this goes.
void AdController::InitializeAdsByRegion() {
    const bool restricted = AdConstants::IsRestrictedRegion();
    const bool useAdmob = !forceMaxAds && !restricted;
    Log::Info("[AdController] InitializeAdsByRegion | Country: " + AdConstants::PlayerCountryCodeDisplay() + " " +
              fmt::format("| Restricted: {0} | ForceMAX: {1} ", restricted ? "True" : "False",
                          forceMaxAds ? "True" : "False") +
              "=> Using: " + (useAdmob ? "AdMob" : "MAX"));
    if (useAdmob) {
        if (useAdmobBanner)
            InitializeAdmobBannerAds();
        else
            InitializeBannerAds(false);
        InitializeAdmobAppOpen();
    } else {
        InitializeBannerAds(true);
    }
}

// Both rewarded types share one path and both interstitial types another. Only the interstitial
// path depends on shouldDisplayAds, so rewarded ads go on after ads are removed. A null reward is
// logged but the ad still shows, and for other types the action is ignored.
void AdController::ShowAd(AdType type, const std::string& adPlacement, RewardAction rewardAction) {
    switch (type) {
        case AdType::REWARDED:
        case AdType::REWARDED_INTERSTITIAL:
            if (!rewardAction) Log::Info("Your Reward Action is null User will not Get any Reward");
            ShowRewardedAd(std::move(rewardAction), adPlacement);
            break;
        case AdType::STATIC:
        case AdType::INTERSTITIAL:
            if (AdConstants::shouldDisplayAds()) ShowInterstitial(adPlacement);
            break;
        default:
            break;
    }
}

void AdController::LoadAd(AdType type) {
    switch (type) {
        case AdType::REWARDED:
        case AdType::REWARDED_INTERSTITIAL:
            LoadRewardedAd();
            break;
        case AdType::STATIC:
        case AdType::INTERSTITIAL:
            if (AdConstants::shouldDisplayAds()) LoadInterstitial();
            break;
        default:
            break;
    }
}

// The unit id is tested first, so the SDK is never asked about an empty one. The adDelay wait runs
// from the last ResetInterstitialTime.
bool AdController::IsInterstitialAdAvailable() {
    const auto id = AdsIds::InterstitialAdUnitId();
    return !id.empty() && MaxSdk::IsInterstitialReady(id) && AdConstants::shouldDisplayAds() &&
           AdConstants::showInterstitialAd && isSdkInitialized &&
           !Before(WallClock::Now(), currentTime_Interstitial, AdConstants::adDelay);
}

// Asks whether a request may be sent, not whether an ad is already there. The loading flag keeps a
// second request from going out while one is pending.
bool AdController::IsInterstitialReadyToLoad() {
    return !AdsIds::InterstitialAdUnitId().empty() && AdConstants::shouldDisplayAds() &&
           AdConstants::showInterstitialAd && !isInterstitialAdisbeingLoaded && isSdkInitialized;
}

bool AdController::IsRewardedAdAvailable() {
    const auto id = AdsIds::RewardedAdUnitId();
    return !id.empty() && MaxSdk::IsRewardedAdReady(id) && AdConstants::showRewardedAd &&
           !Before(WallClock::Now(), currentTime_Rewarded, AdConstants::AdDelayReward) && isSdkInitialized;
}

bool AdController::IsRewardedAdReadyToLoad() {
    return !AdsIds::RewardedAdUnitId().empty() && AdConstants::showRewardedAd && !isRewardedAdisbeingLoaded &&
           isSdkInitialized;
}

// Nothing loads while an interstitial is on screen. The close and display-failure listeners
// therefore clear isIntersitialOpened before they call this, or their reload would be refused.
void AdController::LoadInterstitial() {
    if (isIntersitialOpened || !IsInterstitialReadyToLoad()) return;
    // Raised before the SDK call, so a result delivered during that call can clear it and is not
    // overwritten afterwards.
    isInterstitialAdisbeingLoaded = true;
    MaxSdk::LoadInterstitial(AdsIds::InterstitialAdUnitId());
}

void AdController::LoadRewardedAd() {
    if (!IsRewardedAdReadyToLoad()) return;
    isRewardedAdisbeingLoaded = true;
    // If neither a loaded nor a failed event arrives, the flag clears itself after 60 seconds so
    // later requests are not blocked for good. The timer only clears the flag; it does not start a
    // load.
    Invoke("resetRewardedAdisbeingLoaded", 60.f);
    MaxSdk::LoadRewardedAd(AdsIds::RewardedAdUnitId());
}

void AdController::resetRewardedAdisbeingLoaded() {
    isRewardedAdisbeingLoaded = false;
}

// Restarts the adDelay wait that IsInterstitialAdAvailable checks. interstitialCappingTime is a
// separate clock, checked by ShowInterstitial against the remote adDelayTime_sdk.
void AdController::ResetInterstitialTime() {
    currentTime_Interstitial = WallClock::Now();
}

void AdController::ResetRewardedTime() {
    currentTime_Rewarded = WallClock::Now();
}

// Analytics are optional: without a manager the report is dropped and the ad flow carries on.
void AdController::ReportAd(AdType type) {
    if (ZuAnalysisManager::Instance) ZuAnalysisManager::Instance->AdAnalysis(type);
}

void AdController::ReportAd(BannerAdTypes type) {
    if (ZuAnalysisManager::Instance) ZuAnalysisManager::Instance->AdAnalysis(type);
}

void AdController::ReportPaid(const MaxAdInfo& info) {
    if (ZuAnalysisManager::Instance) ZuAnalysisManager::Instance->PaidAdAnalytics(info.adFormat, info);
}

// If ads are removed, the switch is off or there is no unit id, neither listeners nor a load are
// set up. Otherwise listeners come before the first load so its result is caught, and the adDelay
// wait starts now.
void AdController::InitializeInterstitialAds() {
    if (!IsInterstitialReadyToLoad()) return;
    Log::Info("-------- Initializing interstitial Ad --------");
    ResetInterstitialTime();
    SubscribeInterstitial();
    LoadInterstitial();
}

void AdController::SubscribeInterstitial() {
    auto& ev = MaxSdk::Interstitial();
    // Old connections go first; a second set-up would otherwise leave two listeners answering each
    // event.
    for (auto& c : interstitialHandlers) c.Disconnect();
    interstitialHandlers = {
        ev.OnAdLoadedEvent.AddListener([this](const std::string&, const MaxAdInfo&) {
            Log::Info("-------- Interstitial loaded --------");
            isInterstitialAdisbeingLoaded = false;
            // A success ends the run of failures, so the next failure starts again at the shortest
            // delay.
            interstitialRetryAttempt = 0;
        }),
        ev.OnAdLoadFailedEvent.AddListener([this](const std::string&, const MaxErrorInfo& e) {
            // Counted before the delay is worked out, so the first failure waits 2 seconds, the
            // second 4, and so on up to 64.
            ++interstitialRetryAttempt;
            const float delay = RetryDelay(interstitialRetryAttempt);
            Log::Info(std::string("-------- Interstitial failed to load with error code: ") +
                      engine::sdk::MaxErrorCodeName(e.code) + " --------");
            // Must be cleared before the retry fires, because LoadInterstitial refuses while a
            // load counts as pending.
            isInterstitialAdisbeingLoaded = false;
            Invoke("LoadInterstitial", delay);
        }),
        ev.OnAdDisplayFailedEvent.AddListener([this](const std::string&, const MaxErrorInfo& e, const MaxAdInfo&) {
            // Undoes what ShowInterstitial did before the SDK call: the resume flags, the hidden
            // banners, the muted sound and the opened mark.
            AdConstants::resumeFromAds = false;
            AdConstants::isFullScreenAdResuming = false;
            Log::Info(std::string("-------- Interstitial failed to display with error code: ") +
                      engine::sdk::MaxErrorCodeName(e.code) + " --------");
            ToggleBannerVisibility(true);
            UpdateGameSound(true);
            isIntersitialOpened = false;
            LoadInterstitial();
        }),
        ev.OnAdHiddenEvent.AddListener([this](const std::string&, const MaxAdInfo&) {
            AdConstants::resumeFromAds = true;
            AdConstants::isFullScreenAdResuming = true;
            Log::Info("-------- Interstitial dismissed --------");
            ResetInterstitialTime();
            // Closing restarts the capping wait as well as the adDelay wait, and also stamps the
            // time used for app-open capping.
            interstitialCappingTime = WallClock::Now();
            appOpenCappingTime = WallClock::Now();
            ToggleBannerVisibility(true);
            UpdateGameSound(true);
            isIntersitialOpened = false;
            LoadInterstitial();
            Log::Info(fmt::format(
                "-------- Checking if we should show App Open after Interstitial. ShowAppOpenAfterInterstitial={0} "
                "--------",
                ZuRemoteConfig::ShowAppOpenAfterInterstitial ? "True" : "False"));
            if (ZuRemoteConfig::ShowAppOpenAfterInterstitial) ShowAppOpen("AfterInterstitial");
        }),
        ev.OnAdRevenuePaidEvent.AddListener([this](const std::string&, const MaxAdInfo& info) {
            Log::Info("-------- Interstitial revenue paid --------");
            AdConstants::IsAdWasShowing = true;
            ReportPaid(info);
        }),
    };
}

// Two waits must both be over. If adDelayTime_sdk were 30 and adDelay 1, an ad closed at 12:00:00
// would hold back the next until 12:00:30. During the capping wait the call just returns; it does
// not ask for a load either.
void AdController::ShowInterstitial(const std::string& adPlacement) {
    if (Before(WallClock::Now(), interstitialCappingTime, ZuRemoteConfig::adDelayTime_sdk)) {
        Log::Info("--------Not Showing Inter Due To Time Capping.--------");
        return;
    }
    if (IsInterstitialAdAvailable()) {
        ReportAd(AdType::INTERSTITIAL);
        // Banners, sound and flags change before the SDK is called, so that a display failure
        // reported at once still finds them set and can undo them.
        ToggleBannerVisibility(false);
        UpdateGameSound(false);
        AdConstants::resumeFromAds = true;
        isIntersitialOpened = true;
        AdConstants::isFullScreenAdResuming = true;
        MaxSdk::ShowInterstitial(AdsIds::InterstitialAdUnitId(), adPlacement);
    } else {
        Log::Info("-------- Interstitial Ad is not ready yet --------");
        LoadInterstitial();
    }
}

// Works like the interstitial set-up, but does not look at the removed-ads flag, since
// IsRewardedAdReadyToLoad leaves it out.
void AdController::InitializeRewardedAds() {
    if (!IsRewardedAdReadyToLoad()) return;
    Log::Info("-------- Initializing Rewarded Ad --------");
    ResetRewardedTime();
    SubscribeRewarded();
    LoadRewardedAd();
}

void AdController::SubscribeRewarded() {
    auto& ev = MaxSdk::Rewarded();
    for (auto& c : rewardedHandlers) c.Disconnect();
    rewardedHandlers = {
        ev.OnAdLoadedEvent.AddListener([this](const std::string&, const MaxAdInfo&) {
            Log::Info("-------- Rewarded ad loaded --------");
            isRewardedAdisbeingLoaded = false;
            // Without this, the 60-second timer of a finished load could fire during a later one
            // and clear its flag while that request is still pending.
            CancelInvoke("resetRewardedAdisbeingLoaded");
            rewardedRetryAttempt = 0;
        }),
        ev.OnAdLoadFailedEvent.AddListener([this](const std::string&, const MaxErrorInfo& e) {
            ++rewardedRetryAttempt;
            const float delay = RetryDelay(rewardedRetryAttempt);
            Log::Info(std::string("-------- Rewarded ad failed to load with error code: ") +
                      engine::sdk::MaxErrorCodeName(e.code) + " --------");
            isRewardedAdisbeingLoaded = false;
            CancelInvoke("resetRewardedAdisbeingLoaded");
            Invoke("LoadRewardedAd", delay);
        }),
        ev.OnAdDisplayFailedEvent.AddListener([this](const std::string&, const MaxErrorInfo& e, const MaxAdInfo&) {
            AdConstants::resumeFromAds = false;
            AdConstants::isFullScreenAdResuming = false;
            Log::Info(std::string("-------- Rewarded ad failed to display with error code: ") +
                      engine::sdk::MaxErrorCodeName(e.code) + " --------");
            ToggleBannerVisibility(true);
            UpdateGameSound(true);
            NoAdAvailable();
            LoadRewardedAd();
        }),
        ev.OnAdDisplayedEvent.AddListener([](const std::string&, const MaxAdInfo&) {
            Log::Info("-------- Rewarded ad displayed --------");
            AdConstants::IsAdWasShowing = true;
            AdConstants::isFullScreenAdResuming = true;
        }),
        ev.OnAdClickedEvent.AddListener(
            [](const std::string&, const MaxAdInfo&) { Log::Info("-------- Rewarded ad clicked --------"); }),
        ev.OnAdReceivedRewardEvent.AddListener([](const std::string&, const engine::sdk::MaxReward&, const MaxAdInfo&) {
            Log::Info("-------- Rewarded ad received reward --------");
            // Only notes that the reward was earned. The action itself runs from the close
            // listener, through DecideReward, once the ad is gone.
            AdConstants::sawRewarded = true;
        }),
        ev.OnAdHiddenEvent.AddListener([this](const std::string&, const MaxAdInfo&) {
            AdConstants::resumeFromAds = false;
            Log::Info("-------- Rewarded ad dismissed --------");
            ResetRewardedTime();
            // A rewarded ad also restarts the interstitial capping wait, so an interstitial cannot
            // follow directly on its heels while adDelayTime_sdk is above zero.
            interstitialCappingTime = WallClock::Now();
            ToggleBannerVisibility(true);
            UpdateGameSound(true);
            AdConstants::IsAdWasShowing = true;
            // Runs after banners and sound are back, so the reward action starts in the normal
            // game state. The reward event must have come before this one for the action to be
            // granted.
            DecideReward();
            LoadRewardedAd();
        }),
        ev.OnAdRevenuePaidEvent.AddListener([this](const std::string&, const MaxAdInfo& info) {
            Log::Info("-------- Rewarded ad revenue paid --------");
            AdConstants::IsAdWasShowing = true;
            ReportPaid(info);
        }),
    };
}

void AdController::ShowRewardedAd(RewardAction rewardAction, const std::string& adPlacement) {
    // Replaces any action left from an earlier request. Clearing sawRewarded with it keeps a
    // reward earned on an earlier ad from paying out the new action.
    gaveRewardAction = std::move(rewardAction);
    AdConstants::sawRewarded = false;
    if (IsRewardedAdAvailable()) {
        ReportAd(AdType::REWARDED);
        ToggleBannerVisibility(false);
        UpdateGameSound(false);
        AdConstants::resumeFromAds = true;
        AdConstants::isFullScreenAdResuming = true;
        MaxSdk::ShowRewardedAd(AdsIds::RewardedAdUnitId(), adPlacement);
    } else {
        Log::Info("-------- Rewarded Ad is not ready yet --------");
        // The player is told at once and a load is requested for the next try; the ad does not
        // show by itself when that load finishes.
        NoAdAvailable();
        LoadRewardedAd();
    }
}

// The pending action runs at most once: it is taken out before it runs, so a
// second close (or a later ad closed after a reward) cannot grant it again.
void AdController::DecideReward() {
    if (AdConstants::sawRewarded) {
        // The close listener has already restarted the capping wait; what this option adds is a
        // restart of the adDelay wait.
        if (shouldResetIntersititialTimeOnReward) {
            ResetInterstitialTime();
            interstitialCappingTime = WallClock::Now();
        }
        Log::Info("-------- Gave Reward --------");
        AdConstants::sawRewarded = false;
        // Because the member is emptied first, an action that itself calls ShowRewardedAd can
        // store a new action without having it wiped on return. A null action is simply passed
        // over.
        if (auto action = std::exchange(gaveRewardAction, nullptr)) action();
    } else {
        Log::Info("-------- Reward Skipped --------");
        cancelRewardedAdMethod.Invoke();
    }
}

// Shared by a request with no ad ready and by a failed display. Listeners are called right after
// the alert is requested, without using its button callback.
void AdController::NoAdAvailable() {
    Log::Info("-------- No Rewarded Ad Available --------");
    alert = engine::NativeAlert::Show("Try Later", "Ad is Not Available right now.", "OK", [] {});
    noRewardedVideoMethod.Invoke();
}

// Does nothing once userHasRatedApp has stored its 0. The prompt needs the component that
// StartAdController finds or adds; before that, only the MRec is hidden. The argument is not used.
void AdController::PromptRateMenu(bool) {
    if (!AdConstants::shouldDisplayRateMenu()) return;
    HideMRec();
    if (instance && instance->iapInstance) instance->iapInstance->StartRoutine(instance->iapInstance->requireRate());
}

void AdController::OnFirebaseCompleteFetching(const std::map<std::string, std::string>& values) {
    if (onFirebaseRemoteConfigSuccess.listenerCount() > 0) onFirebaseRemoteConfigSuccess.Invoke(values);
}

// Touches no audio itself: it raises the event, and the listeners do the muting. False is sent
// before a full-screen ad and true after it.
void AdController::UpdateGameSound(bool status) {
    Log::Info(std::string("-------- Game Sound => ") + (status ? "ON" : "OFF") + " --------");
    updateGameSoundMethod.Invoke(status);
}

void AdController::UpdateGame_Sounds_Banners(bool status) {
    ToggleBannerVisibility(status);
    UpdateGameSound(status);
}

}  // namespace game
