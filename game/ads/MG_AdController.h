#pragma once
// MG_AdController: the shell's per-scene ad and analytics component, bound to
// buttons of the gameplay and menu scenes: the banner and MREC pair, named
// analytics events, the store rating prompt and interstitial requests.
#include <string>

#include "engine/core/Engine.h"
#include "game/ads/AdTypes.h"

namespace game {

class MG_AdController : public engine::Behaviour {
public:
    // The most recently enabled component; kept (absent once destroyed) when that one goes away.
    inline static engine::Ref<MG_AdController> Instance;
    // Kept for the shell's callers; nothing reads it.
    inline static RewardAction rewardAction;

    void ShowAds(const std::string& placement);
    // Keeps (or brings back) the banner and hides only the MREC.
    void HideAds();
    void ShowAnalytics(const std::string& placement);
    void ShowRateUs();
    // Only when an interstitial is already available.
    void ShowInterAd(const std::string& placement);

    void OnEnable() override;
};

}  // namespace game
