#pragma once
// ZuAnalysisManager: the analytics manager that sends the game's named
// events. Ads and menus reach it through the static `Instance` (absent when
// the scene has none) or through `instance()`, which also reports the absence.
//
// So far it keeps the events it was given in `sentEvents` and logs them; the
// analytics service behind it comes later and may override CustomEvent.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/sdk/MaxSdk.h"
#include "game/ads/AdTypes.h"

namespace game {

class ZuAnalysisManager : public engine::Behaviour {
public:
    // The single manager; absent until one is created.
    inline static engine::Ref<ZuAnalysisManager> Instance;
    // `Instance`, with an error line when it is absent.
    static engine::Ref<ZuAnalysisManager> instance();

    // Sends one named event without parameters; the name is sent unchanged.
    virtual void CustomEvent(std::string eventName);

    // Every event name CustomEvent received, oldest first.
    std::vector<std::string> sentEvents;

    // A second manager destroys its own object and leaves `Instance` alone.
    void Awake() override;

    // Raised once the analytics start-up ended, successful or not; the ad
    // controller of this object starts on it.
    engine::Event<> OnFirebaseInitialized;
    // For now the start-up ends at once.
    void Start() override;
    // The ad controller's reports: an ad starts or a banner loads; an ad earned revenue.
    virtual void AdAnalysis(AdType adType);
    virtual void AdAnalysis(BannerAdTypes adType);
    virtual void PaidAdAnalytics(const std::string& adString, const engine::sdk::MaxAdInfo& info);
};

}  // namespace game
