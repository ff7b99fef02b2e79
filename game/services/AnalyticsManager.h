#pragma once
// AnalyticsManager: the catalogue of game analytics hooks. This build sends
// nothing through it; every hook is accepted and ignored, so callers can be
// wired without a back end. One instance, kept across scene loads.
#include <string>

#include "engine/core/Engine.h"

namespace game {

class AnalyticsManager : public engine::Behaviour {
public:
    enum class rewardedstate { FREE_COINS, EXTRA_LIFE, POWER_INCREASE, HEALTH_INCREASE, UNLOCK_LEVEL, NO_VIDEO, UNLOCK_PLAYER, DOUBLE_COINS };
    enum class levelState { LEVEL_STARTED, LEVEL_ENDED, HIGH_LEVEL_STARTED, HIGH_LEVEL_ENDED, OTHER_MODES };

    // The stored instance, else one found in the loaded scenes, else a new
    // object named "AnalyticsManager" that survives scene loads.
    static AnalyticsManager& Instance();

    bool TimeSpentAnalytics = true;

    void MoreGamesQuit() {}
    void MoreGamesCancel() {}
    void MoreGamesMore() {}
    void PrivacyPolicyConsentYes() {}
    void PrivacyPolicyConsentNo() {}
    void PrivacyPolicyDocumentReading() {}
    void HouseAdsNameEvent(const std::string&) {}
    void HouseAds_SpecificGameEvent_Click(const std::string&, const std::string&) {}
    void otherads(int) {}
    void adsServed(const std::string&) {}
    void currentVersion() {}
    void GameStartStatus() {}
    void InternetConnection(bool) {}
    void characterUnlock(int) {}
    void characterDeath(int, int) {}
    void miniEvents(const std::string&, const std::string&) {}
    void userTimeSpent() {}
    void rewarded_watch(rewardedstate, int, int) {}
    void LevelStatus(levelState, int) {}
    void rateus() {}
    void moregames() {}
    void AdsLoadStatus(const std::string&) {}
    void InHouseLoadStatus(const std::string&) {}
    void languageSelect(const std::string&) {}
    void inAppPurchaseAnalytics(const std::string&, bool) {}
    void AutoFire(const std::string&, bool) {}
    void MatchesWon() {}
    void MatchesLoss() {}
    void NeverAskAgainForRemoveAds() {}
    void crossPromotionAnalysis(const std::string&) {}

    // A later duplicate removes its own object.
    void Awake() override;

private:
    inline static engine::Ref<AnalyticsManager> instance_;
};

}  // namespace game
