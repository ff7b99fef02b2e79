/*
 * Simulates a banner and app-open ad network on top of AdSimulation. Loads return at once and
 * their outcome arrives later through AdSimulation::After, as a callback or an event, with delays,
 * fill and revenue read from the settings when needed. A banner lives in the per-runtime state and
 * writes its place and visibility into an AdFrame, which the simulation draws. An app-open ad
 * belongs to the caller who loaded it and is shown once, through the simulation's single
 * full-screen slot.
 */
#include "engine/sdk/AdmobSdk.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/Screen.h"
#include "engine/sdk/AdSimulation.h"

namespace engine::sdk {
namespace {

struct AdmobState {
    bool initStarted = false, initialized = false;
    std::vector<std::function<void()>> waiting;
    bool mainThreadEvents = false;
    RequestConfiguration config;
    // The network owns every view until it is destroyed.
    std::vector<std::shared_ptr<BannerView>> banners;
    int appOpenLoads = 0;
    int responses = 0;
};

AdmobState& S() {
    return AdSimulation::Get().State<AdmobState>();
}

double Control(const char* unit, const char* name, double fallback) {
    return AdSimulation::UnitNumber("admob", unit, name, fallback);
}

ResponseInfo NewResponse(const char* unit) {
    return {"SimulatedAdapter", fmt::format("sim-{}-{}", unit, ++S().responses)};
}

long long RevenueMicros(const char* unit, double fallbackUsd) {
    // Rounded, not cut: 0.0003 USD becomes 300 micros even if the product falls just short of 300.
    return std::llround(Control(unit, "revenue", fallbackUsd) * 1e6);
}

LoadAdError Failure(const char* unit) {
    LoadAdError e;
    e.code = int(Control(unit, "errorCode", 3));
    e.message = AdSimulation::UnitText("admob", unit, "error", "No fill.");
    return e;
}

}  // namespace

std::string ResponseInfo::ToString() const {
    if (responseId.empty()) return {};
    return fmt::format("{{ \"Response ID\": \"{}\", \"Mediation Adapter Class Name\": \"{}\" }}", responseId,
                       mediationAdapterClassName);
}

const char* AdPositionName(AdPosition p) {
    switch (p) {
        case AdPosition::Top: return "Top";
        case AdPosition::Bottom: return "Bottom";
        case AdPosition::TopLeft: return "TopLeft";
        case AdPosition::TopRight: return "TopRight";
        case AdPosition::BottomLeft: return "BottomLeft";
        case AdPosition::BottomRight: return "BottomRight";
        case AdPosition::Center: return "Center";
    }
    return "Bottom";
}

AdSize AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(int width) {
    // Phones get about a sixth of the width, within the network's 50..90 points.
    const bool landscape = Screen::width() > Screen::height();
    const float share = landscape ? 0.08f : 0.15f;
    // In portrait a width of 360 gives 54, while 320 gives 48 and is raised to 50. In landscape
    // 800 gives 64, while 1200 gives 96 and is cut to 90.
    return {width, std::clamp(int(std::lround(width * share)), 50, 90)};
}

void MobileAds::Initialize(std::function<void()> onComplete) {
    auto& s = S();
    if (s.initialized) {
        AdSimulation::Get().After(0, std::move(onComplete));
        return;
    }
    s.waiting.push_back(std::move(onComplete));
    if (s.initStarted) return;
    s.initStarted = true;
    AdSimulation::Get().After(AdSimulation::Number("sdk.admob.initDelay", 0.3), [] {
        auto& st = S();
        // Set before the waiting callbacks run, so an Initialize made inside one is answered by
        // After(0) and does not join a list already taken.
        st.initialized = true;
        auto waiting = std::move(st.waiting);
        st.waiting.clear();
        for (auto& fn : waiting)
            if (fn) fn();
    });
}

bool MobileAds::IsInitialized() { return S().initialized; }
void MobileAds::SetRaiseAdEventsOnMainThread(bool on) { S().mainThreadEvents = on; }
bool MobileAds::raiseAdEventsOnMainThread() { return S().mainThreadEvents; }
void MobileAds::SetRequestConfiguration(const RequestConfiguration& config) { S().config = config; }
const RequestConfiguration& MobileAds::requestConfiguration() { return S().config; }
void MobileAds::SetiOSAppPauseOnBackground(bool pause) { AdSimulation::Get().pauseOnIos = pause; }
float MobileAds::GetDeviceScale() { return AdSimulation::Density(); }

std::shared_ptr<BannerView> BannerView::Create(const std::string& adUnitId, AdSize size, AdPosition position) {
    // Sync needs weak_from_this, which is empty until a shared_ptr owns the view, so it is called
    // here and not in the constructor. The entry in banners keeps the view alive if the caller
    // drops its pointer.
    auto view = std::make_shared<BannerView>(adUnitId, size, position);
    S().banners.push_back(view);
    // Like the network's own view, a new banner is on screen as soon as it has an ad.
    view->Sync();
    return view;
}

BannerView::BannerView(const std::string& adUnitId, AdSize size, AdPosition position)
    : adUnitId_(adUnitId), size_(size), position_(position) {}

BannerView::~BannerView() = default;

void BannerView::LoadAd() {
    if (destroyed_) return;
    ++loads_;
    if (loading_) return;
    loading_ = true;
    std::weak_ptr<BannerView> self = weak_from_this();
    AdSimulation::Get().After(Control("banner", "loadDelay", 0.5), [self] {
        auto v = self.lock();
        if (!v || v->destroyed_) return;
        v->loading_ = false;
        // A failed load leaves hasAd_ as it was, so a banner already showing an ad keeps it.
        if (!AdSimulation::Get().Roll(Control("banner", "fill", 1.0))) {
            v->OnBannerAdLoadFailed.Invoke(Failure("banner"));
            return;
        }
        v->hasAd_ = true;
        v->Sync();
        v->OnBannerAdLoaded.Invoke();
        // Checked after the loaded event, so a handler that hides or destroys the view stops the
        // impression and the revenue.
        if (v->isVisible()) {
            v->OnAdImpressionRecorded.Invoke();
            v->OnAdPaid.Invoke({RevenueMicros("banner", 0.0003), "USD"});
        }
    });
}

void BannerView::Show() {
    if (destroyed_) return;
    shown_ = true;
    Sync();
}

void BannerView::Hide() {
    if (destroyed_) return;
    shown_ = false;
    Sync();
}

void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    if (frame_) AdSimulation::Get().RemoveFrame(frame_);
    frame_ = 0;
    // Done last: the list may hold the last owning pointer, and then erasing it deletes this view.
    auto& list = S().banners;
    std::erase_if(list, [this](const auto& p) { return p.get() == this; });
}

bool BannerView::isVisible() const {
    return !destroyed_ && shown_ && hasAd_;
}

float BannerView::GetHeightInPixels() const {
    return float(size_.height) * AdSimulation::Density();
}

float BannerView::GetWidthInPixels() const {
    const float d = AdSimulation::Density();
    // The safe area is already in pixels, so a full-width banner skips the density; 320 points at
    // a density of 2 are 640 pixels.
    return size_.width == AdSize::FullWidth ? Screen::safeArea().width : float(size_.width) * d;
}

void BannerView::Sync() {
    if (destroyed_) return;
    auto& sim = AdSimulation::Get();
    const auto safe = Screen::safeArea();
    const float w = GetWidthInPixels(), h = GetHeightInPixels();
    // The safe area counts y from the bottom and frames from the top. With a screen height of
    // 2000, safe.y 60 and safe.height 1840, top is 100; a bottom banner 100 high then gets y 1840
    // and ends at 1940, 60 above the screen's lower edge.
    const float top = float(Screen::height()) - safe.y - safe.height;
    float x = safe.x + (safe.width - w) / 2, y = top + safe.height - h;
    switch (position_) {
        case AdPosition::Top: y = top; break;
        case AdPosition::Bottom: break;
        case AdPosition::TopLeft: x = safe.x, y = top; break;
        case AdPosition::TopRight: x = safe.x + safe.width - w, y = top; break;
        case AdPosition::BottomLeft: x = safe.x; break;
        case AdPosition::BottomRight: x = safe.x + safe.width - w; break;
        case AdPosition::Center: y = top + (safe.height - h) / 2; break;
    }
    AdFrame f;
    const float d = AdSimulation::Density();
    f.label = fmt::format("Banner ad {}x{} (AdMob)", int(std::lround(w / d)), int(std::lround(h / d)));
    f.x = x, f.y = y, f.width = w, f.height = h;
    f.visible = isVisible();
    std::weak_ptr<BannerView> self = weak_from_this();
    f.onClick = [self] {
        if (auto v = self.lock()) v->OnAdClicked.Invoke();
    };
    if (!frame_)
        frame_ = sim.AddFrame(std::move(f));
    else if (auto* fr = sim.frame(frame_))
        *fr = std::move(f);
}

// done gets either an ad or an error, the other being null. The error is a local, so its pointer
// is good only during the call; the ad has no other owner, so the caller must keep it.
void AppOpenAd::Load(const std::string& adUnitId, LoadCallback done) {
    ++S().appOpenLoads;
    AdSimulation::Get().After(Control("appopen", "loadDelay", 0.5), [adUnitId, done = std::move(done)] {
        if (!AdSimulation::Get().Roll(Control("appopen", "fill", 1.0))) {
            const auto e = Failure("appopen");
            done(nullptr, &e);
            return;
        }
        auto ad = std::make_shared<AppOpenAd>(adUnitId);
        ad->response_ = NewResponse("appopen");
        done(ad, nullptr);
    });
}

AppOpenAd::AppOpenAd(std::string adUnitId) : adUnitId_(std::move(adUnitId)) {}

bool AppOpenAd::CanShowAd() const {
    return !shown_ && !destroyed_;
}

void AppOpenAd::Show() {
    auto& sim = AdSimulation::Get();
    std::weak_ptr<AppOpenAd> self = weak_from_this();
    // Failures come as an event, not from this call, and only if the ad still exists by then.
    // Being refused because another ad is up does not use this one up; the simulated display
    // failure does.
    auto failLater = [&sim, self](std::string message) {
        sim.After(0, [self, message] {
            if (auto a = self.lock()) a->OnAdFullScreenContentFailed.Invoke(AdError{1, "admob.simulated", message});
        });
    };
    if (!CanShowAd()) return failLater("The ad has already been shown or destroyed.");
    if (sim.fullScreen()) return failLater("Another full-screen ad is showing.");
    if (AdSimulation::Flag("sdk.admob.appopen.displayFail", false)) {
        shown_ = true;
        return failLater("The ad failed to show.");
    }
    shown_ = true;
    FullScreenAd ad;
    ad.network = "AdMob";
    ad.format = "APPOPEN";
    ad.adUnitId = adUnitId_;
    ad.onClick = [&sim, self] {
        sim.After(0, [self] {
            if (auto a = self.lock()) a->OnAdClicked.Invoke();
        });
    };
    // The caller may drop its pointer once the ad closes; keep it until the closed event is out.
    auto keep = shared_from_this();
    // The event is queued inside onClosed, ahead of the uncover that CloseFullScreen queues after
    // it, so listeners hear the close before the game resumes.
    ad.onClosed = [&sim, keep] { sim.After(0, [keep] { keep->OnAdFullScreenContentClosed.Invoke(); }); };
    sim.OpenFullScreen(std::move(ad));
    sim.After(0, [self] {
        if (auto a = self.lock()) {
            a->OnAdFullScreenContentOpened.Invoke();
            a->OnAdImpressionRecorded.Invoke();
            a->OnAdPaid.Invoke({RevenueMicros("appopen", 0.006), "USD"});
        }
    });
}

void AppOpenAd::Destroy() {
    // Only bars a later Show; an ad already on screen stays until it is closed and still sends its
    // closed event.
    destroyed_ = true;
}

std::vector<std::shared_ptr<BannerView>> LiveAdmobBanners() {
    // A copy: its pointers keep the views alive, and a Destroy during a walk over it does not
    // disturb the walk.
    return S().banners;
}

int AdmobAppOpenLoadRequests() {
    return S().appOpenLoads;
}

}  // namespace engine::sdk
