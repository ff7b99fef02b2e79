#pragma once
// MaxSdk: a local simulation of the ad-mediation SDK ("MAX"): consent,
// extra parameters, initialisation that reports a country code, the
// mediation debugger, and interstitial, rewarded, banner, MREC and app-open
// ad units with their events. Behaviour comes from the "sdk.ads.*" settings
// (see engine/sdk/README.md): fill rate, load delay and error code per unit,
// the country, revenue values, how a rewarded ad ends.
//
// Every event is raised on the main thread at the start of a frame, never
// inside the call that caused it. Main thread only for the calls.
#include <map>
#include <string>

#include "engine/core/Event.h"

namespace engine::sdk {

enum class MaxErrorCode {
    Unspecified = -1,
    NoFill = 204,
    AdLoadFailed = -5001,
    NetworkError = -1000,
    NetworkTimeout = -1001,
    NoNetwork = -1009,
    FullscreenAdAlreadyShowing = -23,
    FullscreenAdNotReady = -24,
    DontKeepActivitiesEnabled = -5602,
};
// "NoFill", "NetworkError", ...; ParseMaxErrorCode reads those names back (Unspecified when unknown).
const char* MaxErrorCodeName(MaxErrorCode code);
MaxErrorCode ParseMaxErrorCode(const std::string& name);

struct MaxErrorInfo {
    MaxErrorCode code = MaxErrorCode::Unspecified;
    std::string message;
};

// What the SDK tells about one ad: who served it and what it earned.
struct MaxAdInfo {
    std::string adUnitIdentifier;
    std::string adFormat;  // "INTER", "REWARDED", "BANNER", "MREC", "APPOPEN"
    std::string networkName;
    std::string networkPlacement;
    std::string placement;
    double revenue = 0;  // USD
    std::string revenuePrecision = "exact";
};

struct MaxReward {
    std::string label = "coins";
    int amount = 1;
};

struct MaxSdkConfiguration {
    std::string countryCode;
    bool isSuccessfullyInitialized = true;
};

enum class MaxAdViewPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};

// The events of one ad format; not every format raises every event
// (banners and MRECs have no displayed, hidden or reward events).
struct MaxAdEvents {
    Event<const std::string&, const MaxAdInfo&> OnAdLoadedEvent;
    Event<const std::string&, const MaxErrorInfo&> OnAdLoadFailedEvent;
    Event<const std::string&, const MaxAdInfo&> OnAdDisplayedEvent;
    Event<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> OnAdDisplayFailedEvent;
    Event<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
    Event<const std::string&, const MaxAdInfo&> OnAdHiddenEvent;
    Event<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
    Event<const std::string&, const MaxReward&, const MaxAdInfo&> OnAdReceivedRewardEvent;
};

struct MaxRect {
    float x = 0, y = 0, width = 0, height = 0;  // points, origin at the top-left of the screen
};

class MaxSdk {
public:
    static void SetHasUserConsent(bool consent);
    static void SetDoNotSell(bool doNotSell);
    static bool hasUserConsent();
    static bool doNotSell();
    static void SetExtraParameter(const std::string& key, const std::string& value);
    static std::string extraParameter(const std::string& key);  // empty when unset

    // Raises OnSdkInitializedEvent after "sdk.ads.initDelay" seconds with the
    // country "sdk.ads.country". A call while that is pending adds nothing; a
    // call after it reports the initialisation again on the next frame.
    static void InitializeSdk();
    static bool IsInitialized();
    static Event<const MaxSdkConfiguration&>& OnSdkInitializedEvent();

    static void ShowMediationDebugger();
    static int debuggerShownCount();

    static MaxAdEvents& Interstitial();
    static MaxAdEvents& Rewarded();
    static MaxAdEvents& Banner();
    static MaxAdEvents& MRec();
    static MaxAdEvents& AppOpen();

    static void LoadInterstitial(const std::string& adUnitId);
    static bool IsInterstitialReady(const std::string& adUnitId);
    static void ShowInterstitial(const std::string& adUnitId, const std::string& placement = "");

    static void LoadRewardedAd(const std::string& adUnitId);
    static bool IsRewardedAdReady(const std::string& adUnitId);
    static void ShowRewardedAd(const std::string& adUnitId, const std::string& placement = "");

    static void LoadAppOpenAd(const std::string& adUnitId);
    static bool IsAppOpenAdReady(const std::string& adUnitId);
    static void ShowAppOpenAd(const std::string& adUnitId, const std::string& placement = "");

    // Banners: 320 points wide unless told, 50 high; hidden until shown.
    static void CreateBanner(const std::string& adUnitId, MaxAdViewPosition position);
    static void SetBannerWidth(const std::string& adUnitId, float width);
    static void SetBannerPlacement(const std::string& adUnitId, const std::string& placement);
    static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
    static void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b, float a);
    static void LoadBanner(const std::string& adUnitId);
    // Shows the banner, loading it first when it has no ad yet.
    static void ShowBanner(const std::string& adUnitId);
    static void HideBanner(const std::string& adUnitId);
    static MaxRect GetBannerLayout(const std::string& adUnitId);  // zero size before creation

    // MRECs: 300 x 250 points, at a named position or at a point.
    static void CreateMRec(const std::string& adUnitId, MaxAdViewPosition position);
    static void CreateMRec(const std::string& adUnitId, float x, float y);
    static void SetMRecPlacement(const std::string& adUnitId, const std::string& placement);
    static void ShowMRec(const std::string& adUnitId);
    static void HideMRec(const std::string& adUnitId);
    static MaxRect GetMRecLayout(const std::string& adUnitId);

    // Pixels per point, "sdk.ads.density" (default 2).
    static float GetScreenDensity();

    // For tests and scenarios: what the SDK was asked.
    static int loadRequests(const std::string& adUnitId);
    static bool IsAdViewVisible(const std::string& adUnitId);  // shown and holding an ad
};

}  // namespace engine::sdk
