/*
 * Simulates ad units in memory. The public calls are mostly thin: they choose a Kind and hand over
 * to Load, Show, CreateView or SetVisible, which find the unit by its id, change it and report to
 * the listeners of that format. Consent, parameters, units and listeners share one MaxState held
 * by AdSimulation. Timed steps go through AdSimulation::After and capture the id instead of a unit
 * reference. Initialisation has to finish before a load can succeed, a full-screen unit needs a
 * filled load before Show, and a view has to be created before it can be made visible.
 */
#include "engine/sdk/MaxSdk.h"

#include <algorithm>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/sdk/AdSimulation.h"

namespace engine::sdk {
namespace {

// The kind selects the settings name, reported format, default revenue and event set, so a new
// value needs a case in each switch below.
enum class Kind { Interstitial, Rewarded, Banner, MRec, AppOpen };

const char* ControlName(Kind k) {
    switch (k) {
        case Kind::Interstitial: return "interstitial";
        case Kind::Rewarded: return "rewarded";
        case Kind::Banner: return "banner";
        case Kind::MRec: return "mrec";
        case Kind::AppOpen: return "appopen";
    }
    return "";
}

const char* FormatName(Kind k) {
    switch (k) {
        case Kind::Interstitial: return "INTER";
        case Kind::Rewarded: return "REWARDED";
        case Kind::Banner: return "BANNER";
        case Kind::MRec: return "MREC";
        case Kind::AppOpen: return "APPOPEN";
    }
    return "";
}

double DefaultRevenue(Kind k) {
    switch (k) {
        case Kind::Interstitial: return 0.012;
        case Kind::Rewarded: return 0.021;
        case Kind::Banner: return 0.0004;
        case Kind::MRec: return 0.0011;
        case Kind::AppOpen: return 0.008;
    }
    return 0;
}

// One record serves both families. A full-screen unit gives up its ad in Show, which clears ready;
// a view stays ready once filled, and hiding it only clears visible.
struct Unit {
    Kind kind = Kind::Interstitial;
    bool loading = false;
    bool ready = false;  // holds an ad (full-screen: not yet shown)
    bool showing = false;
    // Counts each load request, including those that Load turns away.
    int loads = 0;
    MaxAdInfo info;
    // Ad views (banner, MREC).
    bool created = false;
    // What the caller asked for; the view is on screen only while ready is true as well.
    bool visible = false;
    bool customPoint = false;
    MaxAdViewPosition position = MaxAdViewPosition::BottomCenter;
    // In points. A negative width stands for the full safe-area width, see Layout.
    float x = 0, y = 0, width = 320, height = 50;
    std::map<std::string, std::string> extras;
    // Handle from AddFrame; 0 means no frame has been added yet.
    int frame = 0;
};

struct MaxState {
    bool consent = false, doNotSell = false;
    std::map<std::string, std::string> extras;
    bool initStarted = false, initialized = false;
    Event<const MaxSdkConfiguration&> initializedEvent;
    int debugger = 0;
    MaxAdEvents interstitial, rewarded, banner, mrec, appOpen;
    // Inserting into a std::map leaves references to its other elements valid, which matters
    // because functions here hold a Unit& while calling others that may add units.
    std::map<std::string, Unit> units;
};

MaxState& S() {
    return AdSimulation::Get().State<MaxState>();
}

MaxAdEvents& EventsOf(Kind k) {
    auto& s = S();
    switch (k) {
        case Kind::Interstitial: return s.interstitial;
        case Kind::Rewarded: return s.rewarded;
        case Kind::Banner: return s.banner;
        case Kind::MRec: return s.mrec;
        case Kind::AppOpen: return s.appOpen;
    }
    return s.interstitial;
}

// Creates the unit on first use, so even a readiness query or a setter leaves an entry behind. The
// kind is rewritten on each call, so one id should stay with one format.
Unit& UnitOf(const std::string& id, Kind kind) {
    auto& u = S().units[id];
    u.kind = kind;
    if (u.info.adUnitIdentifier.empty()) {
        u.info.adUnitIdentifier = id;
        u.info.adFormat = FormatName(kind);
    }
    if (kind == Kind::MRec && !u.created) u.width = 300, u.height = 250;
    return u;
}

double Control(Kind k, const char* name, double fallback) {
    return AdSimulation::UnitNumber("ads", ControlName(k), name, fallback);
}

// Builds the info from scratch for each fill, so anything that must survive a reload has to be
// passed in, as the placement is. A banner unit "home" gets the network placement
// "sim-banner-home".
MaxAdInfo FreshInfo(const std::string& id, Kind k, const std::string& placement) {
    MaxAdInfo info;
    info.adUnitIdentifier = id;
    info.adFormat = FormatName(k);
    info.networkName = AdSimulation::UnitText("ads", ControlName(k), "network", "Simulated Network");
    info.networkPlacement = fmt::format("sim-{}-{}", ControlName(k), id);
    info.placement = placement;
    info.revenue = Control(k, "revenue", DefaultRevenue(k));
    return info;
}

bool IsView(Kind k) {
    return k == Kind::Banner || k == Kind::MRec;
}

// Where an ad view sits, in points over the safe area.
MaxRect Layout(const Unit& u) {
    // The floor keeps the divisions below from using a zero or negative density.
    const float d = std::max(0.01f, AdSimulation::Density());
    const auto safe = Screen::safeArea();
    // The safe area's origin is at the bottom-left; views are placed from the top-left.
    const float sw = safe.width / d, sh = safe.height / d;
    // Flips the vertical axis: with a screen 2000 pixels high, safe.y 100, a safe height of 1800
    // and density 2, top is (2000 - 100 - 1800) / 2 = 50 points.
    const float left = safe.x / d, top = (float(Screen::height()) - safe.y - safe.height) / d;
    const float w = u.width < 0 ? sw : u.width, h = u.height;
    // A custom point is an offset from the safe area's top-left corner, not the screen's, and is
    // not clamped to the area.
    if (u.customPoint) return {left + u.x, top + u.y, w, h};
    // Starts centred on both axes, and each case overrides only the axis that differs. A 320 x 50
    // banner at BottomCenter in a 400 x 800 safe area gets x = 40 from here and y = 750 from its
    // case.
    float x = (sw - w) / 2, y = (sh - h) / 2;
    switch (u.position) {
        case MaxAdViewPosition::TopLeft: x = 0, y = 0; break;
        case MaxAdViewPosition::TopCenter: y = 0; break;
        case MaxAdViewPosition::TopRight: x = sw - w, y = 0; break;
        case MaxAdViewPosition::Centered: break;
        case MaxAdViewPosition::CenterLeft: x = 0; break;
        case MaxAdViewPosition::CenterRight: x = sw - w; break;
        case MaxAdViewPosition::BottomLeft: x = 0, y = sh - h; break;
        case MaxAdViewPosition::BottomCenter: y = sh - h; break;
        case MaxAdViewPosition::BottomRight: x = sw - w, y = sh - h; break;
    }
    return {left + x, top + y, w, h};
}

// Rebuilds the on-screen frame from the unit. Call it after changing size, position, placement,
// visible or ready, since the frame holds copies. Before creation it does nothing, so earlier
// setters just store values that CreateView then draws.
void SyncFrame(const std::string& id) {
    auto& sim = AdSimulation::Get();
    auto& u = S().units[id];
    if (!u.created) return;
    const auto r = Layout(u);
    const float d = AdSimulation::Density();
    AdFrame f;
    f.label = fmt::format("{} ad {}x{} (MAX){}", u.kind == Kind::MRec ? "MREC" : "Banner", int(r.width),
                          int(r.height), u.info.placement.empty() ? "" : "\n" + u.info.placement);
    // Layout works in points while the frame takes pixels, hence the density factor.
    f.x = r.x * d, f.y = r.y * d, f.width = r.width * d, f.height = r.height * d;
    f.visible = u.visible && u.ready;
    // The unit is looked up at click time, so listeners get the info of the ad held then, not the
    // one held when the frame was built.
    f.onClick = [id, kind = u.kind] {
        auto& unit = S().units[id];
        EventsOf(kind).OnAdClickedEvent.Invoke(id, unit.info);
    };
    // The first sync adds the frame and keeps its handle; later ones overwrite it in place, so a
    // unit never owns two frames.
    if (!u.frame) u.frame = sim.AddFrame(std::move(f));
    else *sim.frame(u.frame) = std::move(f);
}

void Load(const std::string& id, Kind kind) {
    auto& u = UnitOf(id, kind);
    ++u.loads;
    // The refusal is posted instead of raised here, so a caller's listener does not run inside its
    // own load call.
    if (!S().initialized) {
        AdSimulation::Get().After(0, [id, kind] {
            EventsOf(kind).OnAdLoadFailedEvent.Invoke(id, {MaxErrorCode::Unspecified, "SDK not initialized"});
        });
        return;
    }
    // These requests are dropped without an event: one load at a time, and no reload of a
    // full-screen ad that has not been shown. A view may reload while it holds an ad, which is how
    // it refreshes.
    if (u.loading || (u.ready && !IsView(kind))) return;
    u.loading = true;
    const double delay = Control(kind, "loadDelay", 0.5);
    AdSimulation::Get().After(delay, [id, kind] {
        auto& unit = S().units[id];
        unit.loading = false;
        const double fill = Control(kind, "fill", 1.0);
        // The roll happens when the delay ends, not when the load starts. A miss leaves ready
        // alone, so a view whose refresh fails keeps its earlier ad.
        if (!AdSimulation::Get().Roll(fill)) {
            const auto code = ParseMaxErrorCode(AdSimulation::UnitText("ads", ControlName(kind), "error", "NoFill"));
            if (IsView(kind)) SyncFrame(id);
            EventsOf(kind).OnAdLoadFailedEvent.Invoke(id, {code, fmt::format("simulated {}", MaxErrorCodeName(code))});
            return;
        }
        // Must be read before ready is set; afterwards a first fill on a visible view would look
        // the same as a refresh.
        const bool wasShown = unit.ready && unit.visible;
        unit.ready = true;
        unit.info = FreshInfo(id, kind, unit.info.placement);
        // Runs after ready and info change, so the frame already shows the new ad when the loaded
        // listeners are called.
        if (IsView(kind)) SyncFrame(id);
        EventsOf(kind).OnAdLoadedEvent.Invoke(id, unit.info);
        // An ad view on screen earns with each new ad it shows.
        if (IsView(kind) && unit.visible && !wasShown) EventsOf(kind).OnAdRevenuePaidEvent.Invoke(id, unit.info);
    });
}

// Posts the failure for the next After pass; the ad info is read when the callback runs, not when
// the failure is found.
void DisplayFailed(const std::string& id, Kind kind, MaxErrorCode code) {
    AdSimulation::Get().After(0, [id, kind, code] {
        EventsOf(kind).OnAdDisplayFailedEvent.Invoke(id, {code, fmt::format("simulated {}", MaxErrorCodeName(code))},
                                                     S().units[id].info);
    });
}

// Checks in order: an ad is held, no other full-screen ad is open, no failure is forced by
// settings. A refusal by either of the first two leaves the unit unchanged, so an ad blocked by
// another one can still be shown later.
void Show(const std::string& id, Kind kind, const std::string& placement) {
    auto& sim = AdSimulation::Get();
    auto& u = UnitOf(id, kind);
    if (!u.ready) return DisplayFailed(id, kind, MaxErrorCode::FullscreenAdNotReady);
    if (sim.fullScreen()) return DisplayFailed(id, kind, MaxErrorCode::FullscreenAdAlreadyShowing);
    if (AdSimulation::Flag(fmt::format("sdk.ads.{}.displayFail", ControlName(kind)), false) ||
        AdSimulation::Flag("sdk.ads.displayFail", false)) {
        // A forced failure uses the ad up, so a new load is needed before the next attempt.
        u.ready = false;
        return DisplayFailed(id, kind, MaxErrorCode::AdLoadFailed);
    }
    // Cleared on opening, not on closing, so the next ad can be loaded while this one is still on
    // screen.
    u.ready = false;
    u.showing = true;
    u.info.placement = placement;
    FullScreenAd ad;
    ad.network = "MAX";
    ad.format = FormatName(kind);
    ad.adUnitId = id;
    ad.placement = placement;
    // Only rewarded ads get a reward time, on the simulation clock: opened at 10 with the default
    // 2 seconds, the reward is due at 12. Negative settings count as zero.
    if (kind == Kind::Rewarded) ad.rewardAt = sim.now() + std::max(0.0, Control(kind, "rewardSeconds", 2.0));
    ad.onReward = [id, kind] {
        auto& s = S().units[id];
        // The info is copied when the reward is granted, so a load finishing before delivery
        // cannot swap in the next ad's details.
        AdSimulation::Get().After(0, [id, kind, info = s.info] {
            EventsOf(kind).OnAdReceivedRewardEvent.Invoke(id, MaxReward{}, info);
        });
    };
    ad.onClick = [id, kind] {
        AdSimulation::Get().After(0, [id, kind] { EventsOf(kind).OnAdClickedEvent.Invoke(id, S().units[id].info); });
    };
    ad.onClosed = [id, kind] {
        S().units[id].showing = false;
        AdSimulation::Get().After(0, [id, kind] { EventsOf(kind).OnAdHiddenEvent.Invoke(id, S().units[id].info); });
    };
    sim.OpenFullScreen(std::move(ad));
    // Displayed comes before revenue, and both carry a copy of the info taken now, with this
    // show's placement.
    sim.After(0, [id, kind, info = u.info] {
        EventsOf(kind).OnAdDisplayedEvent.Invoke(id, info);
        EventsOf(kind).OnAdRevenuePaidEvent.Invoke(id, info);
    });
}

// Sets created first, because SyncFrame ignores units without it. Creating an existing view again
// moves it but keeps its ad and visibility; no load starts here.
void CreateView(const std::string& id, Kind kind) {
    auto& u = UnitOf(id, kind);
    u.created = true;
    SyncFrame(id);
}

void SetVisible(const std::string& id, Kind kind, bool visible) {
    auto& u = UnitOf(id, kind);
    if (!u.created) {
        Log::Warning("MAX: ad view '{}' was never created", id);
        return;
    }
    // Taken before visible changes, so that only a real change from off screen to on screen is
    // paid below.
    const bool wasOnScreen = u.visible && u.ready;
    u.visible = visible;
    SyncFrame(id);
    // Without an ad, showing starts a load, and the revenue event is then left to Load once it
    // fills.
    if (visible && !u.ready) Load(id, kind);
    // With an ad already held, show, hide, show pays twice, while two shows in a row pay once.
    if (visible && u.ready && !wasOnScreen) {
        AdSimulation::Get().After(0, [id, kind] { EventsOf(kind).OnAdRevenuePaidEvent.Invoke(id, S().units[id].info); });
    }
}

}  // namespace

// These names are also what ParseMaxErrorCode matches, so changing one changes which "error"
// setting is understood.
const char* MaxErrorCodeName(MaxErrorCode code) {
    switch (code) {
        case MaxErrorCode::Unspecified: return "Unspecified";
        case MaxErrorCode::NoFill: return "NoFill";
        case MaxErrorCode::AdLoadFailed: return "AdLoadFailed";
        case MaxErrorCode::NetworkError: return "NetworkError";
        case MaxErrorCode::NetworkTimeout: return "NetworkTimeout";
        case MaxErrorCode::NoNetwork: return "NoNetwork";
        case MaxErrorCode::FullscreenAdAlreadyShowing: return "FullscreenAdAlreadyShowing";
        case MaxErrorCode::FullscreenAdNotReady: return "FullscreenAdNotReady";
        case MaxErrorCode::DontKeepActivitiesEnabled: return "DontKeepActivitiesEnabled";
    }
    return "Unspecified";
}

// Matching is exact and case-sensitive: "nofill" gives Unspecified. Unspecified is not in the list
// because the fall-through returns it anyway; a new code must be added here as well as in
// MaxErrorCodeName.
MaxErrorCode ParseMaxErrorCode(const std::string& name) {
    for (auto c : {MaxErrorCode::NoFill, MaxErrorCode::AdLoadFailed, MaxErrorCode::NetworkError,
                   MaxErrorCode::NetworkTimeout, MaxErrorCode::NoNetwork, MaxErrorCode::FullscreenAdAlreadyShowing,
                   MaxErrorCode::FullscreenAdNotReady, MaxErrorCode::DontKeepActivitiesEnabled})
        if (name == MaxErrorCodeName(c)) return c;
    return MaxErrorCode::Unspecified;
}

void MaxSdk::SetHasUserConsent(bool consent) { S().consent = consent; }
void MaxSdk::SetDoNotSell(bool doNotSell) { S().doNotSell = doNotSell; }
bool MaxSdk::hasUserConsent() { return S().consent; }
bool MaxSdk::doNotSell() { return S().doNotSell; }

void MaxSdk::SetExtraParameter(const std::string& key, const std::string& value) { S().extras[key] = value; }
// Uses find so that reading an unset key does not add it; an unset key and an empty value look the
// same to the caller.
std::string MaxSdk::extraParameter(const std::string& key) {
    auto& e = S().extras;
    auto it = e.find(key);
    return it == e.end() ? std::string() : it->second;
}

void MaxSdk::InitializeSdk() {
    auto& s = S();
    auto report = [] {
        auto& st = S();
        // Set before the listeners run, so they can start loads straight from the initialised
        // event.
        st.initialized = true;
        MaxSdkConfiguration config;
        config.countryCode = AdSimulation::Text("sdk.ads.country", "US");
        st.initializedEvent.Invoke(config);
    };
    // Once started, the pending report reaches every listener; once done, a new call reports again.
    if (s.initialized) return AdSimulation::Get().After(0, report);
    if (s.initStarted) return;
    s.initStarted = true;
    AdSimulation::Get().After(AdSimulation::Number("sdk.ads.initDelay", 0.2), report);
}

bool MaxSdk::IsInitialized() { return S().initialized; }
Event<const MaxSdkConfiguration&>& MaxSdk::OnSdkInitializedEvent() { return S().initializedEvent; }

void MaxSdk::ShowMediationDebugger() {
    ++S().debugger;
    Log::Info("MAX mediation debugger opened (simulated: it lists the ad units and their fill controls)");
}
int MaxSdk::debuggerShownCount() { return S().debugger; }

MaxAdEvents& MaxSdk::Interstitial() { return S().interstitial; }
MaxAdEvents& MaxSdk::Rewarded() { return S().rewarded; }
MaxAdEvents& MaxSdk::Banner() { return S().banner; }
MaxAdEvents& MaxSdk::MRec() { return S().mrec; }
MaxAdEvents& MaxSdk::AppOpen() { return S().appOpen; }

void MaxSdk::LoadInterstitial(const std::string& id) { Load(id, Kind::Interstitial); }
bool MaxSdk::IsInterstitialReady(const std::string& id) { return UnitOf(id, Kind::Interstitial).ready; }
void MaxSdk::ShowInterstitial(const std::string& id, const std::string& p) { Show(id, Kind::Interstitial, p); }

void MaxSdk::LoadRewardedAd(const std::string& id) { Load(id, Kind::Rewarded); }
bool MaxSdk::IsRewardedAdReady(const std::string& id) { return UnitOf(id, Kind::Rewarded).ready; }
void MaxSdk::ShowRewardedAd(const std::string& id, const std::string& p) { Show(id, Kind::Rewarded, p); }

void MaxSdk::LoadAppOpenAd(const std::string& id) { Load(id, Kind::AppOpen); }
bool MaxSdk::IsAppOpenAdReady(const std::string& id) { return UnitOf(id, Kind::AppOpen).ready; }
void MaxSdk::ShowAppOpenAd(const std::string& id, const std::string& p) { Show(id, Kind::AppOpen, p); }

void MaxSdk::CreateBanner(const std::string& id, MaxAdViewPosition position) {
    auto& u = UnitOf(id, Kind::Banner);
    u.position = position;
    u.customPoint = false;
    CreateView(id, Kind::Banner);
}
// May be called before creation; the stored width is used once the banner is created.
void MaxSdk::SetBannerWidth(const std::string& id, float width) {
    UnitOf(id, Kind::Banner).width = width;
    SyncFrame(id);
}
void MaxSdk::SetBannerPlacement(const std::string& id, const std::string& placement) {
    UnitOf(id, Kind::Banner).info.placement = placement;
    SyncFrame(id);
}
void MaxSdk::SetBannerExtraParameter(const std::string& id, const std::string& key, const std::string& value) {
    UnitOf(id, Kind::Banner).extras[key] = value;
}
// The colour is ignored; the call only registers the unit.
void MaxSdk::SetBannerBackgroundColor(const std::string& id, float, float, float, float) { UnitOf(id, Kind::Banner); }
void MaxSdk::LoadBanner(const std::string& id) { Load(id, Kind::Banner); }
void MaxSdk::ShowBanner(const std::string& id) { SetVisible(id, Kind::Banner, true); }
void MaxSdk::HideBanner(const std::string& id) { SetVisible(id, Kind::Banner, false); }
MaxRect MaxSdk::GetBannerLayout(const std::string& id) {
    auto& u = UnitOf(id, Kind::Banner);
    return u.created ? Layout(u) : MaxRect{};
}

void MaxSdk::CreateMRec(const std::string& id, MaxAdViewPosition position) {
    auto& u = UnitOf(id, Kind::MRec);
    u.position = position;
    // Cancels a point set by the other overload, which would otherwise override the named position
    // in Layout.
    u.customPoint = false;
    CreateView(id, Kind::MRec);
}
void MaxSdk::CreateMRec(const std::string& id, float x, float y) {
    auto& u = UnitOf(id, Kind::MRec);
    u.customPoint = true;
    u.x = x, u.y = y;
    CreateView(id, Kind::MRec);
}
void MaxSdk::SetMRecPlacement(const std::string& id, const std::string& placement) {
    UnitOf(id, Kind::MRec).info.placement = placement;
    SyncFrame(id);
}
void MaxSdk::ShowMRec(const std::string& id) { SetVisible(id, Kind::MRec, true); }
void MaxSdk::HideMRec(const std::string& id) { SetVisible(id, Kind::MRec, false); }
MaxRect MaxSdk::GetMRecLayout(const std::string& id) {
    auto& u = UnitOf(id, Kind::MRec);
    return u.created ? Layout(u) : MaxRect{};
}

float MaxSdk::GetScreenDensity() { return AdSimulation::Density(); }

// Looks up without UnitOf, so asking about an unknown id gives 0 and does not create a unit.
int MaxSdk::loadRequests(const std::string& id) {
    auto& units = S().units;
    auto it = units.find(id);
    return it == units.end() ? 0 : it->second.loads;
}

bool MaxSdk::IsAdViewVisible(const std::string& id) {
    auto& units = S().units;
    auto it = units.find(id);
    return it != units.end() && it->second.visible && it->second.ready;
}

}  // namespace engine::sdk
