/*
 * Runs simulated ads on timers, settings and engine UI objects. Work comes in through After and
 * Post, and BeginFrame runs it at the start of a frame: posted callbacks first, then the timers
 * that are due, then SyncView. OpenFullScreen stores the ad and queues its pause, reward and
 * automatic close; Earn and CloseFullScreen change that stored ad and call back into the SDK that
 * showed it. Banner frames are plain data in frames_, and SyncView turns them and the full-screen
 * ad into visible objects. Only the queue behind Post is locked, so the other entry points belong
 * on the main thread.
 */
#include "engine/sdk/AdSimulation.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Settings.h"
#include "engine/platform/AppLifecycle.h"
#include "engine/platform/Application.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::sdk {
namespace {

// Joins the parts into a settings key: "admob", "banner", "fill" give "sdk.admob.banner.fill", and
// "admob", "fill" alone give "sdk.admob.fill".
std::string Key(std::string_view a, std::string_view b, std::string_view c = {}) {
    std::string k = "sdk.";
    k += a;
    k += '.';
    k += b;
    if (!c.empty()) {
        k += '.';
        k += c;
    }
    return k;
}

GameObject& Rect(Transform& parent, const char* name) {
    auto& go = GameObject::Create(name, &parent);
    go.layer = parent.gameObject().layer;
    go.AddComponent<RectTransform>();
    return go;
}

Text& Label(Transform& parent, const char* name, int size, glm::vec4 color) {
    auto& go = Rect(parent, name);
    auto& t = go.AddComponent<Text>();
    t.fontSize = size;
    t.color = color;
    t.alignment = TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return t;
}

void Place(GameObject& go, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
    auto* rt = go.GetComponent<RectTransform>();
    // With both anchors on one point, sizeDelta is the size itself and not a difference from the
    // parent's size. The object must already have a RectTransform, as those made by Rect do.
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
}

}  // namespace

// An ad still up when its runtime ends leaves the game paused no longer.
AdSimulation::~AdSimulation() {
    // covers_ counts only covers already applied: one still waiting in timed_ has not raised it,
    // so there is nothing to undo for it.
    for (; covers_ > 0; --covers_) AppLifecycle::UncoverFullScreenAd();
}

bool AdSimulation::PausesApp(std::string_view network) const {
    if (!Flag("sdk.ads.pauseApp", true)) return false;
    // iOS pauses only under the direct network's ads, and only when the app asked it to.
    if (Application::platform() == RuntimePlatform::IPhonePlayer) return network == "AdMob" && pauseOnIos;
    return true;
}

// Found on the current runtime each time, so nested runtimes (tests) each have their own.
AdSimulation& AdSimulation::Get() {
    auto& rt = Runtime::Current();
    if (auto* s = rt.GetSystem<AdSimulation>()) return *s;
    return rt.AddSystem<AdSimulation>();
}

double AdSimulation::now() const {
    return Runtime::Current().clock.unscaledTime;
}

void AdSimulation::After(double seconds, std::function<void()> fn) {
    // Even a delay of 0 does not run fn here but in a BeginFrame. The order number settles ties:
    // timers due at the same time run in the order they were added, which the full-screen ad code
    // relies on. A negative delay counts as 0.
    timed_.push_back({now() + std::max(0.0, seconds), order_++, std::move(fn)});
}

void AdSimulation::Post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

double AdSimulation::Number(std::string_view key, double fallback) {
    auto j = Settings::GetJson(key);
    if (!j || j->is_null()) return fallback;
    if (j->is_number()) return j->get<double>();
    if (j->is_boolean()) return j->get<bool>() ? 1.0 : 0.0;
    Log::Warning("Ad simulation control '{}' is not a number; using {}", key, fallback);
    return fallback;
}

std::string AdSimulation::Text(std::string_view key, std::string_view fallback) {
    auto j = Settings::GetJson(key);
    if (!j || j->is_null()) return std::string(fallback);
    if (j->is_string()) return j->get<std::string>();
    return j->dump();
}

// Any number but 0 is true. Words must match exactly in lower case: "on" is true, while "On" warns
// and gives the fallback.
bool AdSimulation::Flag(std::string_view key, bool fallback) {
    auto j = Settings::GetJson(key);
    if (!j || j->is_null()) return fallback;
    if (j->is_boolean()) return j->get<bool>();
    if (j->is_number()) return j->get<double>() != 0.0;
    if (j->is_string()) {
        const auto s = j->get<std::string>();
        if (s == "true" || s == "on" || s == "yes") return true;
        if (s == "false" || s == "off" || s == "no") return false;
    }
    Log::Warning("Ad simulation control '{}' is not true or false; using {}", key, fallback);
    return fallback;
}

double AdSimulation::UnitNumber(std::string_view sdk, std::string_view unit, std::string_view name,
                                double fallback) {
    const auto unitKey = Key(sdk, unit, name);
    // The unit's key wins by being present. If its value cannot be read, Number returns the
    // fallback and the SDK-wide key is not tried.
    if (Settings::Has(unitKey)) return Number(unitKey, fallback);
    return Number(Key(sdk, name), fallback);
}

std::string AdSimulation::UnitText(std::string_view sdk, std::string_view unit, std::string_view name,
                                   std::string_view fallback) {
    const auto unitKey = Key(sdk, unit, name);
    if (Settings::Has(unitKey)) return Text(unitKey, fallback);
    return Text(Key(sdk, name), fallback);
}

bool AdSimulation::Roll(double probability) {
    // Certain outcomes take no number from rng_, so a unit with a fill of 1 or 0 does not shift
    // the results of the others.
    if (probability >= 1.0) return true;
    if (probability <= 0.0) return false;
    return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < probability;
}

float AdSimulation::Density() {
    const double d = Number("sdk.ads.density", 2.0);
    return float(d);
}

// The caller sets rewardAt as a time on now()'s clock, not as a delay; id and shownAt are
// overwritten here. The ad counts as up at once, while its pause starts with a queued cover.
bool AdSimulation::OpenFullScreen(FullScreenAd ad) {
    if (fullScreen_) return false;
    ad.id = nextId_++;
    ad.shownAt = now();
    // Timers cannot be cancelled, so they carry the id: one left over from an ad closed early
    // finds no ad or another id and does nothing.
    const int id = ad.id;
    const bool rewarded = ad.rewardAt >= 0;
    fullScreen_ = std::move(ad);
    // The ad's own screen covers the game, which the phone reports as a
    // pause: game time and sound stop until it closes.
    if (PausesApp(fullScreen_->network)) {
        fullScreen_->pausesApp = true;
        // Queued before any uncover of the same ad, so even an ad opened and closed within one
        // frame raises covers_ before it is lowered.
        After(0, [this] {
            ++covers_;
            AppLifecycle::CoverWithFullScreenAd();
        });
    }
    if (rewarded) After(fullScreen_->rewardAt - fullScreen_->shownAt, [this, id] { Earn(id); });

    const double autoClose = Number("sdk.ads.autoClose", 3.0);
    if (autoClose > 0) {
        const bool skip = rewarded && Text("sdk.ads.closeWith", "reward") == "skip";
        double closeIn = autoClose;
        if (rewarded) {
            // With an autoClose of 3 and a reward after 5 seconds, a watched ad closes at 5 and a
            // skipped one at 3. With a reward after 2 seconds they close at 3 and 1.75.
            const double rewardIn = fullScreen_->rewardAt - fullScreen_->shownAt;
            // A watched ad closes after its reward; a skipped one just before it.
            closeIn = skip ? std::min(autoClose, std::max(0.0, rewardIn - 0.25)) : std::max(autoClose, rewardIn);
        }
        // A watched ad can have its close and its reward due at the same moment. The reward was
        // queued first and so runs first; the Earn inside CloseFullScreen then finds it already
        // given.
        After(closeIn, [this, id, skip] {
            if (fullScreen_ && fullScreen_->id == id) CloseFullScreen(!skip);
        });
    }
    SyncView();
    return true;
}

void AdSimulation::Earn(int id) {
    if (!fullScreen_ || fullScreen_->id != id || fullScreen_->rewardEarned) return;
    // Set before onReward runs, so a second Earn for this ad, from the timer or from
    // CloseFullScreen, stops at the check above.
    fullScreen_->rewardEarned = true;
    if (fullScreen_->onReward) fullScreen_->onReward();
    SyncView();
}

// Without withReward, as from the X button, an ad closed before its reward time gives nothing, and
// the pending Earn later finds it gone. For an ad with no reward the argument has no effect.
std::string AdSimulation::CloseFullScreen(std::optional<bool> withReward) {
    if (!fullScreen_) return "no full-screen ad is showing";
    const bool rewarded = fullScreen_->rewardAt >= 0;
    if (withReward && rewarded) {
        if (*withReward)
            Earn(fullScreen_->id);
        else if (fullScreen_->rewardEarned)
            return "the reward was already given; the ad can no longer be skipped";
    }
    // What is still needed is taken out before the ad is cleared. onClosed then runs with no ad
    // up, so it can open the next one.
    auto closed = std::move(fullScreen_->onClosed);
    const bool pausedApp = fullScreen_->pausesApp;
    fullScreen_.reset();
    SyncView();
    if (closed) closed();
    // The SDK's closed event comes first, then the game is back in front
    // (each ad that paused the app resumes it, whatever the controls say now).
    if (pausedApp)
        After(0, [this] {
            --covers_;
            AppLifecycle::UncoverFullScreenAd();
        });
    return {};
}

void AdSimulation::ClickFullScreen() {
    if (fullScreen_ && fullScreen_->onClick) fullScreen_->onClick();
}

int AdSimulation::AddFrame(AdFrame f) {
    // Ids start at 1 and are shared with the full-screen ads, which leaves 0 free for callers to
    // mean no frame.
    const int id = nextId_++;
    frames_[id] = std::move(f);
    return id;
}

// The pointer goes into a std::map, so it stays valid while other frames come and go, until this
// id is removed.
AdFrame* AdSimulation::frame(int id) {
    auto it = frames_.find(id);
    return it == frames_.end() ? nullptr : &it->second;
}

void AdSimulation::RemoveFrame(int id) {
    frames_.erase(id);
}

void AdSimulation::BeginFrame() {
    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(postMutex_);
        // Swapped out so the callbacks run without the lock: one that calls Post would otherwise
        // lock the same mutex again. What it posts waits for the next frame.
        posted.swap(posted_);
    }
    for (auto& fn : posted) fn();

    // Callbacks scheduled while these run wait for a later frame.
    const double t = now();
    // Due timers are moved out before any of them runs, since a callback may call After and grow
    // timed_ under the loop. Posted callbacks ran earlier, so a delay of 0 they ask for is met in
    // this same frame. The 1e-9 absorbs rounding in the sums.
    std::vector<Timed> due;
    std::erase_if(timed_, [&](Timed& e) {
        if (e.due > t + 1e-9) return false;
        due.push_back(std::move(e));
        return true;
    });
    std::sort(due.begin(), due.end(),
              [](const Timed& a, const Timed& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
    for (auto& e : due) e.fn();
    SyncView();
}

// The view is built the first time there is something to show, so runs
// without ads never see its objects.
void AdSimulation::SyncView() {
    const bool anyFrame = std::any_of(frames_.begin(), frames_.end(), [](auto& f) { return f.second.visible; });
    if (!view_ && !fullScreen_ && !anyFrame) return;
    if (!view_) {
        auto& root = GameObject::Create("AdSimulationView");
        root.layer = LayerMask::NameToLayer("UI");
        auto& canvas = root.AddComponent<Canvas>();
        canvas.sortingOrder = CanvasOrder::AdView;
        canvas.fitSafeArea = false;
        canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
        DontDestroyOnLoad(root);
        view_ = &root;

        auto& overlay = Rect(root.transform(), "adOverlay");
        overlay.GetComponent<RectTransform>()->Stretch();
        auto& shade = overlay.AddComponent<Image>();
        shade.color = {0.06f, 0.07f, 0.10f, 1.f};
        overlay.AddComponent<Button>().onClick.AddListener([this] { ClickFullScreen(); });
        auto& card = Rect(overlay.transform(), "adOverlayCard");
        auto& cardImg = card.AddComponent<Image>();
        cardImg.color = {0.93f, 0.62f, 0.16f, 1.f};
        cardImg.sprite = Sprite::Builtin(BuiltinSprite::RoundedRect);
        cardImg.type = ImageType::Sliced;
        cardImg.raycastTarget = false;
        Label(card.transform(), "adOverlayTitle", 64, {0.1f, 0.08f, 0.05f, 1.f}).bold = true;
        Label(card.transform(), "adOverlayInfo", 30, {0.15f, 0.12f, 0.08f, 1.f});
        Label(overlay.transform(), "adOverlayCountdown", 36, {1.f, 1.f, 1.f, 1.f});
        auto& close = Rect(overlay.transform(), "adOverlayCloseBtn");
        auto& closeImg = close.AddComponent<Image>();
        closeImg.color = {0.85f, 0.85f, 0.88f, 1.f};
        closeImg.sprite = Sprite::Builtin(BuiltinSprite::Circle);
        close.AddComponent<Button>().onClick.AddListener([this] { CloseFullScreen(); });
        Label(close.transform(), "adOverlayCloseLabel", 44, {0.1f, 0.1f, 0.12f, 1.f}).text = "X";
        overlay.SetActive(false);
    }
    auto& root = *view_;
    const float h = float(Screen::height());
    const float unit = std::max(0.5f, h / 1080.f);  // the overlay's own sizes follow the screen height

    auto* overlay = root.transform().Find("adOverlay");
    if (overlay) {
        auto& go = overlay->gameObject();
        if (go.activeSelf() != bool(fullScreen_)) go.SetActive(bool(fullScreen_));
        if (fullScreen_) {
            const auto& ad = *fullScreen_;
            auto* card = overlay->Find("adOverlayCard");
            Place(card->gameObject(), {0.5f, 0.5f}, {0, 40 * unit}, {1100 * unit, 520 * unit});
            auto* title = card->Find("adOverlayTitle")->gameObject().GetComponent<engine::Text>();
            Place(title->gameObject(), {0.5f, 0.5f}, {0, 110 * unit}, {1040 * unit, 120 * unit});
            title->fontSize = int(64 * unit);
            const char* kind = ad.format == "REWARDED" ? "Rewarded video" : ad.format == "APPOPEN" ? "App-open ad" : "Interstitial ad";
            title->text = fmt::format("{} ({})", kind, ad.network);
            auto* info = card->Find("adOverlayInfo")->gameObject().GetComponent<engine::Text>();
            Place(info->gameObject(), {0.5f, 0.5f}, {0, -80 * unit}, {1040 * unit, 240 * unit});
            info->fontSize = int(30 * unit);
            info->text = fmt::format("Simulated advertisement\nplacement: {}\nad unit: {}\nTap the ad to click it.",
                                     ad.placement.empty() ? "-" : ad.placement, ad.adUnitId);
            auto* countdown = overlay->Find("adOverlayCountdown")->gameObject().GetComponent<engine::Text>();
            Place(countdown->gameObject(), {0.5f, 0.f}, {0, 90 * unit}, {1400 * unit, 80 * unit});
            countdown->fontSize = int(36 * unit);
            if (ad.rewardAt < 0)
                countdown->text = "Close the ad with X to go back to the game.";
            else if (ad.rewardEarned)
                countdown->text = "Reward granted. Close the ad with X.";
            else
                countdown->text = fmt::format("Reward in {} s (closing now gives no reward)",
                                              int(std::ceil(std::max(0.0, ad.rewardAt - now()))));
            auto* close = overlay->Find("adOverlayCloseBtn");
            Place(close->gameObject(), {1.f, 1.f}, {-80 * unit, -80 * unit}, {96 * unit, 96 * unit});
            auto* closeLabel = close->Find("adOverlayCloseLabel")->gameObject().GetComponent<engine::Text>();
            Place(closeLabel->gameObject(), {0.5f, 0.5f}, {0, 0}, {96 * unit, 96 * unit});
            closeLabel->fontSize = int(44 * unit);
        }
    }

    // One frame object per banner or MREC, kept in step with frames_.
    std::vector<GameObject*> stale;
    // The id is read back from the name after the 8 characters of "adFrame_", so no other child of
    // the root may use that prefix. Stale objects are gathered first so the child list is not
    // changed while it is walked.
    for (auto* child : root.transform().children()) {
        auto& go = child->gameObject();
        if (go.name.rfind("adFrame_", 0) != 0) continue;
        if (!frames_.contains(std::stoi(go.name.substr(8)))) stale.push_back(&go);
    }
    for (auto* go : stale) Destroy(*go);
    for (auto& [id, f] : frames_) {
        const std::string name = fmt::format("adFrame_{}", id);
        auto* t = root.transform().Find(name);
        if (!t) {
            if (!f.visible) continue;
            auto& go = Rect(root.transform(), name.c_str());
            auto& img = go.AddComponent<Image>();
            // Opaque, as a real creative is: the menu's clouds showed through the frame.
            img.color = {0.98f, 0.86f, 0.35f, 1.f};
            // Holds the id and not the frame, which may have been removed or replaced by the time
            // of a click.
            go.AddComponent<Button>().onClick.AddListener([this, id = id] {
                if (auto* fr = frame(id); fr && fr->onClick) fr->onClick();
            });
            Label(go.transform(), "adFrameLabel", 20, {0.1f, 0.1f, 0.1f, 1.f});
            t = &go.transform();
        }
        auto& go = t->gameObject();
        if (go.activeSelf() != f.visible) go.SetActive(f.visible);
        if (!f.visible) continue;
        auto* rt = go.GetComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.f, 0.f};
        rt->pivot = {0.f, 0.f};
        // Canvas units are pixels here, with the origin at the bottom-left.
        rt->anchoredPosition = {f.x, h - f.y - f.height};
        rt->sizeDelta = {f.width, f.height};
        auto* label = t->Find("adFrameLabel")->gameObject().GetComponent<engine::Text>();
        auto* lrt = label->gameObject().GetComponent<RectTransform>();
        lrt->Stretch();
        label->fontSize = std::max(10, int(std::min(f.height * 0.3f, 28.f * unit)));
        label->text = f.label;
    }
    // A full-screen ad covers the banners, as its own screen does on a phone.
    if (overlay) overlay->SetAsLastSibling();
}

}  // namespace engine::sdk
