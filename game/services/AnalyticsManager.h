#pragma once
// AnalyticsManager: the catalogue of game analytics hooks. This build sends
// nothing through it; every hook is accepted and ignored, so callers can be
// wired without a back end. One instance, kept across scene loads.
#include <string>

#include "game/ads/GenericSingletonClass.h"

namespace game {

class AnalyticsManager : public GenericSingletonClass<AnalyticsManager> {
public:
    static constexpr const char* kTypeName = "AnalyticsManager";

    enum class rewardedstate { FREE_COINS, EXTRA_LIFE, POWER_INCREASE, HEALTH_INCREASE, UNLOCK_LEVEL, NO_VIDEO, UNLOCK_PLAYER, DOUBLE_COINS };
    enum class levelState { LEVEL_STARTED, LEVEL_ENDED, HIGH_LEVEL_STARTED, HIGH_LEVEL_ENDED, OTHER_MODES };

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
};

}  // namespace game
