#pragma once
// AdmobSdk: a local simulation of the direct mobile-ads network ("AdMob"):
// initialisation with a completion, the request configuration (test
// devices), banner views with sizes and positions, and app-open ads. Its
// behaviour comes from the "sdk.admob.*" settings (see engine/sdk/README.md).
//
// Events and completions always arrive on the main thread at the start of a
// frame; SetRaiseAdEventsOnMainThread is recorded for the caller's sake.
// A banner view stays on screen until Destroy() is called, even when the
// caller drops its pointer: the network owns the view, as on a phone.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"

namespace engine::sdk {

struct AdValue {
    long long value = 0;  // micros of the currency
    std::string currencyCode = "USD";
};

struct AdError {
    int code = 0;
    std::string domain = "admob.simulated";
    std::string message;
};

struct ResponseInfo {
    std::string mediationAdapterClassName;
    std::string responseId;
    std::string ToString() const;
};

struct LoadAdError : AdError {
    ResponseInfo responseInfo;  // empty when the request never reached a network
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
const char* AdPositionName(AdPosition p);

struct AdSize {
    static constexpr int FullWidth = -1;
    int width = 320, height = 50;  // points; FullWidth spans the screen

    static AdSize Banner() { return {320, 50}; }
    static AdSize MediumRectangle() { return {300, 250}; }
    static AdSize IABBanner() { return {468, 60}; }
    static AdSize Leaderboard() { return {728, 90}; }
    static AdSize SmartBanner() { return {FullWidth, 50}; }
    // The adaptive height for this width (points) in the current orientation.
    static AdSize GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width);
};

struct RequestConfiguration {
    std::vector<std::string> testDeviceIds;
};

class MobileAds {
public:
    // The completion runs once, "sdk.admob.initDelay" seconds later; later calls complete at once (next frame).
    static void Initialize(std::function<void()> onComplete);
    static bool IsInitialized();
    static void SetRaiseAdEventsOnMainThread(bool on);
    static bool raiseAdEventsOnMainThread();
    static void SetRequestConfiguration(const RequestConfiguration& config);
    static const RequestConfiguration& requestConfiguration();
    static void SetiOSAppPauseOnBackground(bool pause);
    // Screen density (pixels per point) of the host activity, as MaxSdk reports it.
    static float GetDeviceScale();
};

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    static std::shared_ptr<BannerView> Create(const std::string& adUnitId, AdSize size, AdPosition position);

    void LoadAd();
    void Show();
    void Hide();
    // Takes the view off the screen for good; later calls do nothing.
    void Destroy();
    bool destroyed() const { return destroyed_; }
    bool isVisible() const;  // shown, holding an ad, not destroyed
    float GetHeightInPixels() const;
    float GetWidthInPixels() const;
    const std::string& adUnitId() const { return adUnitId_; }
    AdSize size() const { return size_; }
    AdPosition position() const { return position_; }
    int loadCount() const { return loads_; }

    Event<> OnBannerAdLoaded;
    Event<const LoadAdError&> OnBannerAdLoadFailed;
    Event<const AdValue&> OnAdPaid;
    Event<> OnAdClicked;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;

    BannerView(const std::string& adUnitId, AdSize size, AdPosition position);
    ~BannerView();

private:
    void Sync();
    std::string adUnitId_;
    AdSize size_;
    AdPosition position_;
    bool loading_ = false, hasAd_ = false, shown_ = true, destroyed_ = false;
    int loads_ = 0;
    int frame_ = 0;
};

class AppOpenAd : public std::enable_shared_from_this<AppOpenAd> {
public:
    using LoadCallback = std::function<void(std::shared_ptr<AppOpenAd> ad, const LoadAdError* error)>;
    // After "sdk.admob.appopen.loadDelay" seconds: the ad, or an error.
    static void Load(const std::string& adUnitId, LoadCallback done);

    // Not yet shown and not destroyed.
    bool CanShowAd() const;
    void Show();
    void Destroy();
    const std::string& adUnitId() const { return adUnitId_; }
    ResponseInfo GetResponseInfo() const { return response_; }

    Event<const AdValue&> OnAdPaid;
    Event<> OnAdImpressionRecorded;
    Event<> OnAdClicked;
    Event<> OnAdFullScreenContentOpened;
    Event<> OnAdFullScreenContentClosed;
    Event<const AdError&> OnAdFullScreenContentFailed;

    explicit AppOpenAd(std::string adUnitId);

private:
    std::string adUnitId_;
    ResponseInfo response_;
    bool shown_ = false, destroyed_ = false;
};

// For tests and scenarios: the banner views alive (not destroyed) in this runtime.
std::vector<std::shared_ptr<BannerView>> LiveAdmobBanners();
int AdmobAppOpenLoadRequests();

}  // namespace engine::sdk
