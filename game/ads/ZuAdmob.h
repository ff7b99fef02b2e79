#pragma once
// ZuAdmob: a self-contained manager of the direct network's banner (used
// when the remote switch "use_admob_banner" is on; AdsManager routes
// ShowBanner/HideBanner here) and optional app-open ad. While its own banner
// fails it falls back to the mediation banner. All work on ad objects goes
// through its queue, which a routine drains one action per step on the main
// thread; EnqueueOnMainThread may be called from any thread.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/sdk/AdmobSdk.h"

namespace game {

class ZuAdmob : public engine::Behaviour {
public:
    enum class BannerType {
        SimpleBanner = 0,
        MediumRectangleBanner = 1,
        IABBanner = 2,
        leaderBoardBanner = 3,
        AnchoredBannerAutoHeight = 4,
        AnchoredBannerCustomHeight = 5,
    };

    // The first manager created; later ones do not replace it.
    inline static engine::Ref<ZuAdmob> Instance;

    std::string bannerId;
    engine::sdk::AdPosition bannerPosition = engine::sdk::AdPosition::Bottom;
    BannerType bannerSize = BannerType::SimpleBanner;
    float anchoredBannerHeight = 100.f;
    std::shared_ptr<engine::sdk::BannerView> bannerView;
    float updateDelay = 0.05f;
    std::string appOpenID;
    std::shared_ptr<engine::sdk::AppOpenAd> appOpenAd;
    int appOpenRetryCount = 0;

    // Starts the network; then loads the banner and the app-open ad as the remote switches say.
    void Init();
    void EnqueueOnMainThread(std::function<void()> action);
    void LoadBanner();
    virtual void ShowBanner();
    virtual void HideBanner();
    void LoadAppOpenAd();
    void ShowAppOpenAd();
    bool IsAppOpenAvailable() const;
    void SetHeight(const std::string& height);
    // density x dp, rounded to the nearest integer, halves to even.
    int GetBannerHeightDp(int desiredDp) const;
    engine::Routine DelayAction(std::function<void()> action, float delay);
    // Seconds before the next app-open load after this many failed shows: 2, 4, ... 64 at most.
    static float AppOpenRetryDelay(int count);
    std::size_t queuedActions();

    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine Pump();
    void RequestBanner();
    void RequestAppOpen();
    std::mutex queueMutex_;
    std::deque<std::function<void()>> mainThreadQueue_;
};

}  // namespace game
