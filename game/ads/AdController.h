#pragma once
// AdController: the persistent owner of the ad SDKs, which serves
// full-screen, banner, MREC and app-open ads. The gateway (AdsManager,
// MG_AdController) talks to it only through the virtual operations below.
//
// This is the controller's seam: every operation is a no-op (or "not
// available") until the mediation logic lands, and tests plug in subclasses.
#include <string>

#include "engine/core/Engine.h"
#include "game/ads/AdTypes.h"

namespace game {

class AdController : public engine::Behaviour {
public:
    using AdType = game::AdType;
    using BannerAdTypes = game::BannerAdTypes;

    // The single controller; absent until one is created, and again once it is destroyed.
    inline static engine::Ref<AdController> instance;
    // `instance`, with an error line when it is absent.
    static engine::Ref<AdController> Instance();

    virtual void ShowAd(AdType type, const std::string& adPlacement, RewardAction rewardAction);
    virtual void ShowBannerAd(BannerAdTypes type, const std::string& adPlacement);
    virtual void HideBannerAd(BannerAdTypes type);
    virtual void DestroyBannerAd(BannerAdTypes type);
    virtual bool IsInterstitialAdAvailable();
    virtual bool IsRewardedAdAvailable();
    virtual void PromptRateMenu(bool ratePopUp);

    // The first controller becomes `instance`; a later one leaves it alone.
    void Awake() override;
};

}  // namespace game
