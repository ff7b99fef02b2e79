/*
 * Runs AdMob banner and app open work from a queue. The load, show and hide calls only append an
 * action, and Pump, started in Awake, takes one per updateDelay, so calls take effect later but in
 * the order they were queued. RequestBanner and RequestAppOpen replace the held ad and attach its
 * listeners; a failed banner load, a closed app open ad or one that fails to open leads to a new
 * load through the same queue. queueMutex_ guards the queue alone, not the ad objects.
 */
#include "game/ads/ZuAdmob.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <fmt/format.h>

#include "engine/core/Screen.h"
#include "game/ads/AdConstants.h"
#include "game/ads/AdsManager.h"
#include "game/ads/ZuRemoteConfig.h"
#include "game/services/TenjinSdkInitializer.h"

namespace game {

using engine::Log;
using engine::sdk::AdSize;

void ZuAdmob::Awake() {
    if (!Instance) Instance = this;
    // Gives the retry in RequestBanner the name it passes to Invoke; the two strings must match.
    RegisterMethod("LoadBanner", [this] { LoadBanner(); });
    StartRoutine(Pump());
}

// The queue dies with the object, so a destruction queued here would never
// run and the banner would stay on screen: it goes now.
void ZuAdmob::OnDestroy() {
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
}

void ZuAdmob::Init() {
    // A Ref instead of a bare this, since initialization may finish after the object is destroyed.
    engine::Ref<ZuAdmob> self = this;
    engine::sdk::MobileAds::Initialize([self] {
        Log::Info("AdMob initialized.");
        if (!self) return;
        if (ZuRemoteConfig::use_admob_banner) self->LoadBanner();
        if (ZuRemoteConfig::use_admob_appOpen) self->LoadAppOpenAd();
    });
}

void ZuAdmob::EnqueueOnMainThread(std::function<void()> action) {
    std::lock_guard lock(queueMutex_);
    mainThreadQueue_.push_back(std::move(action));
}

std::size_t ZuAdmob::queuedActions() {
    std::lock_guard lock(queueMutex_);
    return mainThreadQueue_.size();
}

engine::Routine ZuAdmob::Pump() {
    for (;;) {
        std::function<void()> action;
        {
            // The lock covers only the removal. An action may queue another, as ShowAppOpenAd's
            // does, and running it under the lock would lock the same mutex twice on one thread.
            std::lock_guard lock(queueMutex_);
            if (!mainThreadQueue_.empty()) {
                action = std::move(mainThreadQueue_.front());
                mainThreadQueue_.pop_front();
            }
        }
        if (action) {
            // Logged here so that one failing action does not end the loop and strand those behind
            // it.
            try {
                action();
            } catch (const std::exception& e) {
                Log::Error(e.what());
            }
        }
        // Waits after each pass, even an empty one: of three queued actions, the third starts two
        // delays after the first. Real time keeps the queue moving while the game is frozen.
        co_await engine::Realtime{updateDelay};
    }
}

void ZuAdmob::LoadBanner() {
    EnqueueOnMainThread([this] { RequestBanner(); });
}

void ZuAdmob::ShowBanner() {
    EnqueueOnMainThread([this] {
        // Tested when the action runs, not when it is queued: a ShowBanner made right after
        // LoadBanner finds the view RequestBanner has created by then.
        if (bannerView) bannerView->Show();
    });
}

void ZuAdmob::HideBanner() {
    EnqueueOnMainThread([this] {
        if (bannerView) bannerView->Hide();
    });
}

// At a scale of 2.5, 50 gives 125, and 45 gives 112 because 112.5 goes to the even neighbour.
int ZuAdmob::GetBannerHeightDp(int desiredDp) const {
    // nearbyint rounds halves to even in the default rounding mode.
    return int(std::nearbyint(double(engine::sdk::MobileAds::GetDeviceScale()) * desiredDp));
}

void ZuAdmob::SetHeight(const std::string& height) {
    try {
        // Reads a leading number, so "60dp" gives 60. The new height has no effect on a banner
        // already made; the next custom height request uses it.
        anchoredBannerHeight = std::stof(height);
    } catch (const std::exception&) {
        Log::Warning("ZuAdmob: '{}' is not a banner height; keeping {}", height, anchoredBannerHeight);
    }
}

void ZuAdmob::RequestBanner() {
    Log::Info("admob banner request");
    // Each request replaces the held banner, so a retry does not leave the earlier one on screen.
    if (bannerView) bannerView->Destroy();
    bannerView.reset();
    // The lower bound keeps a zero scale from dividing by zero. A safe area 1080 wide at scale 3
    // gives a full width of 360.
    const float d = std::max(0.01f, engine::sdk::MobileAds::GetDeviceScale());
    const int fullWidth = int(engine::Screen::safeArea().width / d);
    // Stays in force for a bannerSize that the switch does not name.
    AdSize size = AdSize::Banner();
    switch (bannerSize) {
        case BannerType::MediumRectangleBanner: size = AdSize::MediumRectangle(); break;
        case BannerType::IABBanner: size = AdSize::IABBanner(); break;
        case BannerType::leaderBoardBanner: size = AdSize::Leaderboard(); break;
        case BannerType::AnchoredBannerAutoHeight:
            size = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(fullWidth);
            break;
        case BannerType::AnchoredBannerCustomHeight:
            // Only the width comes from the adaptive size; the configured height is cut to an int
            // before scaling, so 60.9 counts as 60.
            size.width = AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(fullWidth).width;
            size.height = GetBannerHeightDp(int(anchoredBannerHeight));
            Log::Info("Final Height: " + std::to_string(size.height));
            break;
        default: break;
    }
    Log::Info("admob banner ID: " + bannerId);
    bannerView = engine::sdk::BannerView::Create(bannerId, size, bannerPosition);
    // The attribution SDK follows each banner object; without its initializer this does nothing.
    if (bannerSize == BannerType::AnchoredBannerAutoHeight || bannerSize == BannerType::AnchoredBannerCustomHeight)
        TenjinSdkInitializer::AdmobAdaptiveBannerViewSubscription(bannerId);
    else
        TenjinSdkInitializer::AdmobBannerSubscription(bannerId);
    auto& v = *bannerView;
    // The listener is stored in the banner itself, so a shared pointer here would keep the banner
    // alive through its own listener.
    std::weak_ptr<engine::sdk::BannerView> weak = bannerView;
    v.OnBannerAdLoaded.AddListener([weak] {
        // The Max banner gives way only once AdMob has loaded; the failure listener asks for it
        // again while a retry is pending.
        AdsManager::HideMaxBanner();
        Log::Info("AdMob Ad Loaded");
        if (auto b = weak.lock()) Log::Info(fmt::format("Banner Height in pixels: {}", b->GetHeightInPixels()));
    });
    engine::Ref<ZuAdmob> self = this;
    v.OnBannerAdLoadFailed.AddListener([self](const engine::sdk::LoadAdError& e) {
        Log::Info("AdMob Ad Load Failed");
        AdsManager::ShowMaxBanner();
        Log::Info(fmt::format("[GMA][BANNER] Failed code={0} ", e.code) + "domain=" + e.domain + " msg=" + e.message +
                  " " + fmt::format("adapter={0} ri={1}", e.responseInfo.mediationAdapterClassName,
                                    e.responseInfo.ToString()));
        // Retries after a fixed five seconds with no limit on attempts. The delay also keeps this
        // banner from being destroyed inside its own event.
        if (self) self->Invoke("LoadBanner", 5.f);
    });
    v.OnAdPaid.AddListener([](const engine::sdk::AdValue&) { Log::Info("AdMob Ad Paid"); });
    v.OnAdImpressionRecorded.AddListener([] { Log::Info("AdMob Ad Impression"); });
    v.OnAdClicked.AddListener([] { Log::Info("Clicked"); });
    v.OnAdFullScreenContentOpened.AddListener([] { Log::Info("opend"); });
    v.OnAdFullScreenContentClosed.AddListener([] { Log::Info("closed"); });
    // Comes after the listeners are attached, so that no early event is missed.
    v.LoadAd();
}

void ZuAdmob::LoadAppOpenAd() {
    EnqueueOnMainThread([this] { RequestAppOpen(); });
}

float ZuAdmob::AppOpenRetryDelay(int count) {
    // Capped like the controller's retries; without a cap the wait doubles past any sensible time.
    return float(1 << std::clamp(count, 0, 6));
}

void ZuAdmob::RequestAppOpen() {
    // From here until a load succeeds, IsAppOpenAvailable returns false.
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd.reset();
    Log::Info("admob appopen ID: " + appOpenID);
    Log::Info("Loading the app open ad.");
    engine::Ref<ZuAdmob> self = this;
    engine::sdk::AppOpenAd::Load(appOpenID, [self](std::shared_ptr<engine::sdk::AppOpenAd> ad,
                                                   const engine::sdk::LoadAdError* error) {
        // A failed load schedules no retry; the next attempt comes with another LoadAppOpenAd
        // call, such as the one in ShowAppOpenAd.
        if (error || !ad) {
            Log::Error("app open ad failed to load an ad with error : " + (error ? error->message : std::string("none")));
            return;
        }
        Log::Info("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
        if (!self) return;
        self->appOpenAd = ad;
        TenjinSdkInitializer::AdmobAppOpenSubscription(self->appOpenID);
        ad->OnAdPaid.AddListener([](const engine::sdk::AdValue& v) {
            Log::Info(fmt::format("App open ad paid {0} {1}.", v.value, v.currencyCode));
        });
        ad->OnAdImpressionRecorded.AddListener([] { Log::Info("App open ad recorded an impression."); });
        ad->OnAdClicked.AddListener([] { Log::Info("App open ad was clicked."); });
        ad->OnAdFullScreenContentOpened.AddListener([self] {
            Log::Info("App open ad full screen content opened.");
            // An opening ends the run of failures, so the next failure waits 2 seconds again.
            if (self) self->appOpenRetryCount = 0;
        });
        ad->OnAdFullScreenContentClosed.AddListener([self] {
            // Queued instead of run here, because RequestAppOpen destroys the ad whose event is
            // still being handled.
            if (self) self->LoadAppOpenAd();
            Log::Info("App open ad full screen content closed.");
        });
        ad->OnAdFullScreenContentFailed.AddListener([self](const engine::sdk::AdError& e) {
            AdConstants::IsAdWasShowing = false;
            Log::Error("App open ad failed to open full screen content with error : " + e.message);
            if (!self) return;
            // Raised before the delay is worked out, so the first failure waits 2 seconds, not 1.
            ++self->appOpenRetryCount;
            const float delay = AppOpenRetryDelay(self->appOpenRetryCount);
            Log::Info(fmt::format("  Retrying app open in {0}s...", delay));
            self->StartRoutine(self->DelayAction([self] {
                if (self) self->LoadAppOpenAd();
            }, delay));
        });
    });
}

void ZuAdmob::ShowAppOpenAd() {
    EnqueueOnMainThread([this] {
        // Judged when the action runs, so an ad that arrived since the call can be shown.
        // Otherwise this only starts a load; the ad is not shown on arrival.
        if (IsAppOpenAvailable()) {
            Log::Info("Showing app open ad.");
            appOpenAd->Show();
        } else {
            Log::Info("App open ad is not ready yet.");
            LoadAppOpenAd();
        }
    });
}

bool ZuAdmob::IsAppOpenAvailable() const {
    return appOpenAd && appOpenAd->CanShowAd();
}

engine::Routine ZuAdmob::DelayAction(std::function<void()> action, float delay) {
    // Real time, so a retry still comes due while the time scale is zero.
    co_await engine::Realtime{delay};
    if (action) action();
}

}  // namespace game
